// The session half of the gateway state machine: each state with the inputs
// that matter to it, the back-off delays and the close reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoio.hpp"

namespace {

using namespace teste;
using tuq::gateway::Estado;
using tuq::gateway::nome_do_estado;
using tuq::gateway::proximo_atraso;

TEST(Recuo, PinnedSequenceForSeedOne) {
  std::uint64_t x = 1;
  std::uint32_t n = 0;
  std::vector<std::uint64_t> atrasos;
  for (int i = 0; i < 8; ++i) atrasos.push_back(proximo_atraso(x, n));
  EXPECT_EQ(atrasos, (std::vector<std::uint64_t>{542, 1328, 2846, 4376, 11182, 23119, 27673, 18918}));
  EXPECT_EQ(n, 8u);
}

TEST(Recuo, EachAttemptStaysInItsBandAndTheCounterSaturates) {
  struct Faixa {
    std::uint64_t de, ate;
  };
  const Faixa faixas[] = {{500, 1000}, {1000, 2000}, {2000, 4000}, {4000, 8000}, {8000, 16000}, {15000, 30000}};
  for (std::uint64_t semente : {1ull, 0x2545F4914F6CDD1Dull, 0xFFFFFFFFFFFFFFFFull, 123456789ull}) {
    std::uint64_t x = semente;
    std::uint32_t n = 0;
    for (int i = 0; i < 200; ++i) {
      const auto d = proximo_atraso(x, n);
      const auto& f = faixas[std::min(i, 5)];
      EXPECT_GE(d, f.de) << "seed " << semente << " attempt " << i;
      EXPECT_LE(d, f.ate) << "seed " << semente << " attempt " << i;
    }
  }
  std::uint64_t x = 7;
  std::uint32_t n = 0xFFFFFFFFu;
  const auto d = proximo_atraso(x, n);
  EXPECT_EQ(n, 0xFFFFFFFFu);
  EXPECT_GE(d, 15000u);
}

TEST(Recuo, SeedZeroUsesTheFallbackGenerator) {
  const std::vector<std::string> queda = {conectar, fechou(nullptr), tique, fechou(nullptr), tique, fechou(nullptr)};
  Maquina zero(0), reserva(0x2545F4914F6CDD1Dull);
  std::vector<std::uint64_t> a, b;
  for (const auto& t : queda) {
    for (auto d : esperas(dar(zero, t), "sessao")) a.push_back(d);
    for (auto d : esperas(dar(reserva, t), "sessao")) b.push_back(d);
  }
  ASSERT_EQ(a.size(), 3u);
  EXPECT_EQ(a, b);
}

struct Transicao {
  const char* nome;
  std::vector<std::string> antes;
  std::string entrada;
  const char* saidas;  // "atraso" stands for a first-attempt back-off delay (500-1000 ms)
  Estado depois;
};

void PrintTo(const Transicao& t, std::ostream* os) { *os << t.nome; }

class Sessao : public ::testing::TestWithParam<Transicao> {};

TEST_P(Sessao, Transicao) {
  const auto& c = GetParam();
  Maquina m(1);
  dar_todos(m, c.antes);
  const Json obtido = sem_atrasos(dar(m, c.entrada), 500, 1000);
  EXPECT_EQ(obtido, Json::parse(c.saidas)) << obtido.dump();
  EXPECT_EQ(nome_do_estado(m.estado()), nome_do_estado(c.depois));
}

#define ESTADO(n) R"({"op":"sessao","dados":{"tipo":"entregar","dados":{"tipo":"estado","dados":")" n R"("}}})"
#define FECHAR R"({"op":"sessao","dados":{"tipo":"fechar"}})"
#define ABRIR R"({"op":"sessao","dados":{"tipo":"abrir"}})"
#define RECUO R"({"op":"sessao","dados":{"tipo":"aguardar","dados":"atraso"}})"
#define PRECISA_LOGIN R"({"op":"sessao","dados":{"tipo":"entregar","dados":{"tipo":"precisa_login"}}})"
#define IDENTIFY R"({"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"identify","token":"tk1","intents":61}}})"

const std::vector<std::string> pronto = {conectar, abriu, hello, ready};
const std::vector<std::string> caiu_com_evento = {conectar, abriu, hello, ready, evento(7), fechou(nullptr), tique};

INSTANTIATE_TEST_SUITE_P(
    Gateway, Sessao,
    ::testing::Values(
        Transicao{"conectar_from_ocioso", {}, conectar, "[" ESTADO("conectando") "," ABRIR "]", Estado::conectando},
        Transicao{"conectar_from_recusado", {conectar, abriu, R"({"op":"quadro","dados":{"op":"invalid_session","reconectavel":false}})"},
                  conectar, "[" ESTADO("conectando") "," ABRIR "]", Estado::conectando},
        Transicao{"abriu_identifies_with_token_and_intents", {conectar}, abriu, "[" IDENTIFY "," ESTADO("identificando") "]",
                  Estado::identificando},
        Transicao{"abriu_resumes_with_session_seq_and_token", caiu_com_evento, abriu,
                  R"([{"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"resume","sessao":"s1","seq":7,"token":"tk1"}}},)" ESTADO(
                      "identificando") "]",
                  Estado::identificando},
        Transicao{"drop_before_first_event_identifies_again", {conectar, abriu, hello, ready, fechou(nullptr), tique}, abriu,
                  "[" IDENTIFY "," ESTADO("identificando") "]", Estado::identificando},
        Transicao{"abriu_without_token_closes", {R"({"op":"sessao","dados":{"tipo":"conectar","dados":{"token":null}}})"},
                  abriu, "[" ESTADO("ocioso") "," FECHAR "]", Estado::ocioso},
        Transicao{"hello_arms_heartbeat", {conectar, abriu}, hello, R"([{"op":"sessao","dados":{"tipo":"aguardar","dados":41250}}])",
                  Estado::identificando},
        Transicao{"hello_of_resumed_connection_keeps_session_id",
                  {conectar, abriu, hello, ready, evento(3), fechou(nullptr), tique, abriu,
                   R"({"op":"quadro","dados":{"op":"hello","intervalo_ms":1000,"sessao":"outra"}})", fechou(nullptr), tique},
                  abriu,
                  R"([{"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"resume","sessao":"s1","seq":3,"token":"tk1"}}},)" ESTADO(
                      "identificando") "]",
                  Estado::identificando},
        Transicao{"ready_delivers_account", {conectar, abriu, hello}, ready,
                  "[" ESTADO("pronto") R"(,{"op":"sessao","dados":{"tipo":"entregar","dados":{"tipo":"pronta","dados":{"conta":"77"}}}}])",
                  Estado::pronto},
        Transicao{"resumed", {conectar, abriu}, R"({"op":"quadro","dados":{"op":"resumed","reenviados":4}})",
                  "[" ESTADO("pronto") "]", Estado::pronto},
        Transicao{"evento_is_delivered", pronto, evento(9),
                  R"([{"op":"sessao","dados":{"tipo":"entregar","dados":{"tipo":"evento","dados":{"evento":"message.created","dados":{"id":"1"}}}}}])",
                  Estado::pronto},
        Transicao{"invalid_session_not_resumable_refuses", pronto,
                  R"({"op":"quadro","dados":{"op":"invalid_session","reconectavel":false}})",
                  "[" ESTADO("recusado") "," FECHAR "," PRECISA_LOGIN "]", Estado::recusado},
        Transicao{"invalid_session_resumable_backs_off", pronto,
                  R"({"op":"quadro","dados":{"op":"invalid_session","reconectavel":true}})", "[" ESTADO("esperando") "," RECUO "]",
                  Estado::esperando},
        Transicao{"invalid_session_forgets_session_so_next_open_identifies",
                  {conectar, abriu, hello, ready, evento(2), R"({"op":"quadro","dados":{"op":"invalid_session","reconectavel":true}})", tique},
                  abriu, "[" IDENTIFY "," ESTADO("identificando") "]", Estado::identificando},
        Transicao{"first_heartbeat_carries_zero", {conectar, abriu, hello}, tique,
                  R"([{"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"heartbeat","seq":0}}},{"op":"sessao","dados":{"tipo":"aguardar","dados":41250}}])",
                  Estado::identificando},
        Transicao{"heartbeat_carries_last_seq", {conectar, abriu, hello, ready, evento(5), tique, ack, evento(6)}, tique,
                  R"([{"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"heartbeat","seq":6}}},{"op":"sessao","dados":{"tipo":"aguardar","dados":41250}}])",
                  Estado::pronto},
        Transicao{"missing_ack_closes_and_backs_off", {conectar, abriu, hello, ready, tique}, tique,
                  "[" FECHAR "," ESTADO("esperando") "," RECUO "]", Estado::esperando},
        Transicao{"tique_in_esperando_reopens", {conectar, abriu, fechou(nullptr)}, tique, "[" ESTADO("conectando") "," ABRIR "]",
                  Estado::conectando},
        Transicao{"tique_in_ocioso_does_nothing", {}, tique, "[]", Estado::ocioso},
        Transicao{"tique_in_conectando_does_nothing", {conectar}, tique, "[]", Estado::conectando},
        Transicao{"tique_in_recusado_does_nothing", {conectar, abriu, fechou("credencial_invalida")}, tique, "[]", Estado::recusado},
        Transicao{"presenca_in_pronto_is_sent", pronto, R"({"op":"sessao","dados":{"tipo":"presenca","dados":{"status":"ausente"}}})",
                  R"([{"op":"sessao","dados":{"tipo":"enviar","dados":{"op":"presenca","status":"ausente"}}}])", Estado::pronto},
        Transicao{"presenca_outside_pronto_is_dropped", {conectar, abriu},
                  R"({"op":"sessao","dados":{"tipo":"presenca","dados":{"status":"ausente"}}})", "[]", Estado::identificando},
        Transicao{"desconectar_from_pronto", pronto, R"({"op":"sessao","dados":{"tipo":"desconectar"}})",
                  "[" ESTADO("ocioso") "," FECHAR "]", Estado::ocioso},
        Transicao{"error_then_close_on_failed_open_second_ignored", {conectar, fechou(nullptr)}, fechou(nullptr), "[]",
                  Estado::esperando},
        Transicao{"close_in_recusado_ignored", {conectar, abriu, fechou("credencial_invalida")}, fechou(nullptr), "[]",
                  Estado::recusado},
        Transicao{"close_in_ocioso_ignored", {conectar, R"({"op":"sessao","dados":{"tipo":"desconectar"}})"}, fechou(nullptr), "[]",
                  Estado::ocioso}));

// Close reasons from each live state: only a refused credential stops.
struct Fechamento {
  const char* motivo;
  bool recusa;
};

std::string nome_do_fechamento(const ::testing::TestParamInfo<std::tuple<Fechamento, int>>& info) {
  const Fechamento f = std::get<0>(info.param);
  const int vivos = std::get<1>(info.param);
  const char* de = vivos == 1 ? "conectando" : vivos == 2 ? "identificando" : "pronto";
  return std::string(f.motivo ? f.motivo : "null") + "_from_" + de;
}

class Fechou : public ::testing::TestWithParam<std::tuple<Fechamento, int>> {};

TEST_P(Fechou, FromEachLiveState) {
  const auto [f, vivos] = GetParam();
  Maquina m(99);
  const std::vector<std::string> preparo = {conectar, abriu, hello, ready};
  dar_todos(m, std::vector<std::string>(preparo.begin(), preparo.begin() + vivos));
  const Json obtido = sem_atrasos(dar(m, fechou(f.motivo)), 500, 1000);
  if (f.recusa) {
    EXPECT_EQ(obtido, Json::parse("[" ESTADO("recusado") "," FECHAR "," PRECISA_LOGIN "]")) << obtido.dump();
    EXPECT_EQ(m.estado(), Estado::recusado);
  } else {
    EXPECT_EQ(obtido, Json::parse("[" ESTADO("esperando") "," RECUO "]")) << obtido.dump();
    EXPECT_EQ(m.estado(), Estado::esperando);
  }
}

INSTANTIATE_TEST_SUITE_P(Gateway, Fechou,
                         ::testing::Combine(::testing::Values(Fechamento{"identify_demorou", false},
                                                              Fechamento{"credencial_invalida", true},
                                                              Fechamento{"sem_heartbeat", false}, Fechamento{"lento_demais", false},
                                                              Fechamento{"desligando", false}, Fechamento{"rapido_demais", false},
                                                              Fechamento{"qualquer_outro", false}, Fechamento{nullptr, false}),
                                            // 1: conectando, 2: identificando, 4: pronto
                                            ::testing::Values(1, 2, 4)),
                         nome_do_fechamento);

TEST(SessaoDoGateway, BackOffGrowsAcrossFailedAttemptsAndReadyResetsIt) {
  Maquina m(5);
  dar(m, conectar);
  std::vector<std::uint64_t> atrasos;
  for (int i = 0; i < 7; ++i) {
    for (auto d : esperas(dar(m, fechou("desligando")), "sessao")) atrasos.push_back(d);
    dar(m, tique);
  }
  ASSERT_EQ(atrasos.size(), 7u);
  EXPECT_LE(atrasos[0], 1000u);
  EXPECT_GE(atrasos[5], 15000u);
  EXPECT_GE(atrasos[6], 15000u);
  dar_todos(m, {abriu, hello, ready});
  const auto depois = esperas(dar(m, fechou(nullptr)), "sessao");
  ASSERT_EQ(depois.size(), 1u);
  EXPECT_LE(depois[0], 1000u);
}

TEST(SessaoDoGateway, ResumedResetsAttemptsToo) {
  Maquina m(5);
  dar_todos(m, {conectar, abriu, hello, ready, evento(1)});
  for (int i = 0; i < 4; ++i) dar_todos(m, {fechou(nullptr), tique});
  dar_todos(m, {abriu, R"({"op":"quadro","dados":{"op":"resumed","reenviados":0}})"});
  const auto d = esperas(dar(m, fechou(nullptr)), "sessao");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_LE(d[0], 1000u);
}

TEST(SessaoDoGateway, ReconnectsUseTheTokenGivenAtConnect) {
  Maquina m(5);
  dar_todos(m, {conectar, abriu, hello, ready});
  dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk2"}})");
  dar_todos(m, {fechou(nullptr), tique});
  const Json s = dar(m, abriu);
  EXPECT_EQ(s[0]["dados"]["dados"]["token"], "tk1");
}

TEST(SessaoDoGateway, ReconnectStormAlwaysBacksOff) {
  // A server that accepts the socket and drops it at once, a thousand times:
  // every drop waits at least the first band, and nothing else is emitted.
  Maquina m(42);
  dar(m, conectar);
  for (int i = 0; i < 1000; ++i) {
    dar(m, abriu);
    const Json s = dar(m, fechou(i % 2 ? "rapido_demais" : nullptr));
    const auto d = esperas(s, "sessao");
    ASSERT_EQ(d.size(), 1u);
    ASSERT_GE(d[0], i >= 5 ? 15000u : 500u);
    ASSERT_EQ(m.estado(), Estado::esperando);
    dar(m, tique);
  }
}

}  // namespace
