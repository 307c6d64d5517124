// The outgoing queue: one post in flight per channel, in order, retried with
// back-off on the retryable codes, paused by a sign-in problem.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "apoio.hpp"

namespace {

using namespace teste;
using tuq::gateway::Situacao;

const std::string N1 = "000000015deece66-1";  // seed 1: prefix rotl(1, 32) ^ 0x5DEECE66
const std::string N2 = "000000015deece66-2";
const std::string N3 = "000000015deece66-3";

std::string enfileirar(const char* canal, const char* conteudo = "oi") {
  return std::string(R"({"op":"enfileirar","dados":{"canal":")") + canal + R"(","conteudo":")" + conteudo + "\"}}";
}
std::string confirmado(const std::string& nonce, const char* mensagem = "900") {
  return R"({"op":"confirmado","dados":{"nonce":")" + nonce + R"(","mensagem":")" + mensagem + "\"}}";
}
std::string recusado(const std::string& nonce, const char* codigo, const char* espera = "null") {
  return R"({"op":"recusado","dados":{"nonce":")" + nonce + R"(","codigo":)" + (codigo ? "\"" + std::string(codigo) + "\"" : "null") +
         R"(,"espera_ms":)" + espera + "}}";
}
std::string com_nonce(const char* op, const std::string& nonce) {
  return std::string(R"({"op":")") + op + R"(","dados":{"nonce":")" + nonce + "\"}}";
}
std::string tique_da_fila(std::uint64_t ms) {
  return R"({"op":"tique_da_fila","dados":{"decorrido_ms":)" + std::to_string(ms) + "}}";
}

// The nonces posted by these outputs, in order.
std::vector<std::string> postados(const Json& saidas) {
  std::vector<std::string> r;
  for (const auto& s : saidas)
    if (s["op"] == "fila" && s["dados"]["tipo"] == "enviar") r.push_back(s["dados"]["dados"]["nonce"]);
  return r;
}

int contar(const Json& saidas, const char* tipo) {
  int n = 0;
  for (const auto& s : saidas)
    if (s["op"] == "fila" && s["dados"]["tipo"] == tipo) ++n;
  return n;
}

TEST(Fila, FirstMessageIsQueuedAndPostedAtOnce) {
  Maquina m(1);
  const Json s = dar(m, R"({"op":"enfileirar","dados":{"canal":"10","conteudo":"olá \"mundo\"","responde_a":"0042","anexos":["5","6"]}})");
  EXPECT_EQ(s, Json::parse(R"([
    {"op":"enfileirado","dados":{"nonce":"000000015deece66-1"}},
    {"op":"fila","dados":{"tipo":"mudou","dados":{"nonce":"000000015deece66-1","situacao":{"tipo":"pendente"}}}},
    {"op":"fila","dados":{"tipo":"mudou","dados":{"nonce":"000000015deece66-1","situacao":{"tipo":"enviando"}}}},
    {"op":"fila","dados":{"tipo":"enviar","dados":{"nonce":"000000015deece66-1","canal":"10","conteudo":"olá \"mundo\"","responde_a":"42","anexos":["5","6"]}}}
  ])")) << s.dump();
  // Without reply or attachments: responde_a null, no anexos.
  const Json b = dar(m, enfileirar("11"));
  EXPECT_EQ(b.back(), Json::parse(R"({"op":"fila","dados":{"tipo":"enviar","dados":{"nonce":"000000015deece66-2","canal":"11","conteudo":"oi","responde_a":null}}})"));
}

TEST(Fila, OneChannelInOrderOthersTogether) {
  Maquina m(1);
  EXPECT_EQ(postados(dar(m, enfileirar("10", "a"))), std::vector<std::string>{N1});
  EXPECT_TRUE(postados(dar(m, enfileirar("10", "b"))).empty());
  EXPECT_EQ(postados(dar(m, enfileirar("20", "c"))), std::vector<std::string>{N3});
  const Json s = dar(m, confirmado(N1, "901"));
  EXPECT_EQ(s[0], Json::parse(R"({"op":"fila","dados":{"tipo":"confirmada","dados":{"nonce":"000000015deece66-1","mensagem":"901"}}})"));
  EXPECT_EQ(postados(s), std::vector<std::string>{N2});
}

TEST(Fila, FailedOrDiscardedHeadLetsTheNextGo) {
  Maquina m(1);
  dar_todos(m, {enfileirar("10"), enfileirar("10"), enfileirar("10")});
  EXPECT_EQ(postados(dar(m, recusado(N1, "MISSING_PERMISSIONS"))), std::vector<std::string>{N2});
  const Json d = dar(m, com_nonce("descartar", N2));
  EXPECT_EQ(postados(d), std::vector<std::string>{N3});
  EXPECT_EQ(contar(d, "mudou"), 1) << "a discarded message is not reported, only the next one's post";
}

struct Recusa {
  const char* nome;
  const char* codigo;
  const char* situacao;  // the message's state after the refusal
  bool pede_login;
};

void PrintTo(const Recusa& r, std::ostream* os) { *os << r.nome; }

class RecusaDaFila : public ::testing::TestWithParam<Recusa> {};

TEST_P(RecusaDaFila, ByCode) {
  const auto& c = GetParam();
  Maquina m(1);
  dar(m, enfileirar("10"));
  const Json s = dar(m, recusado(N1, c.codigo));
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0]["dados"]["dados"]["situacao"], Json::parse(c.situacao)) << s.dump();
  EXPECT_EQ(contar(s, "pedir_login"), c.pede_login ? 1 : 0);
  EXPECT_EQ(m.fila_pausada(), c.pede_login);
}

INSTANTIATE_TEST_SUITE_P(
    Gateway, RecusaDaFila,
    ::testing::Values(Recusa{"unauthorized", "UNAUTHORIZED", R"({"tipo":"pendente"})", true},
                      Recusa{"email_not_verified", "EMAIL_NOT_VERIFIED", R"({"tipo":"pendente"})", true},
                      Recusa{"session_invalid", "SESSION_INVALID", R"({"tipo":"pendente"})", true},
                      Recusa{"revoked", "SESSION_REVOKED_FOR_SECURITY", R"({"tipo":"pendente"})", true},
                      Recusa{"mfa", "MFA_REQUIRED", R"({"tipo":"pendente"})", true},
                      Recusa{"rate_limited", "RATE_LIMITED", R"({"tipo":"recuando"})", false},
                      Recusa{"internal", "INTERNAL", R"({"tipo":"recuando"})", false},
                      Recusa{"unavailable", "UNAVAILABLE", R"({"tipo":"recuando"})", false},
                      Recusa{"missing_permissions", "MISSING_PERMISSIONS",
                             R"({"tipo":"falhou","dados":{"tipo":"recusada","dados":"MISSING_PERMISSIONS"}})", false},
                      Recusa{"automod", "AUTOMOD_BLOCKED", R"({"tipo":"falhou","dados":{"tipo":"recusada","dados":"AUTOMOD_BLOCKED"}})",
                             false},
                      Recusa{"unknown_code", "NOT_A_CODE", R"({"tipo":"falhou","dados":{"tipo":"desconhecida"}})", false},
                      Recusa{"no_code", nullptr, R"({"tipo":"falhou","dados":{"tipo":"desconhecida"}})", false}));

TEST(Fila, RetryAfterWaitsForThatChannelOnly) {
  Maquina m(1);
  dar_todos(m, {enfileirar("10"), enfileirar("10"), enfileirar("20")});
  const Json s = dar(m, recusado(N1, "RATE_LIMITED", "5000"));
  EXPECT_EQ(s, Json::parse(R"([
    {"op":"fila","dados":{"tipo":"mudou","dados":{"nonce":"000000015deece66-1","situacao":{"tipo":"recuando"}}}},
    {"op":"fila","dados":{"tipo":"aguardar","dados":5000}}])"));
  // The other channel goes on meanwhile.
  EXPECT_EQ(postados(dar(m, confirmado(N3))), std::vector<std::string>{});
  EXPECT_TRUE(postados(dar(m, tique_da_fila(4999))).empty());
  const Json t = dar(m, tique_da_fila(1));
  EXPECT_EQ(postados(t), std::vector<std::string>{N1});
  EXPECT_EQ(m.envios()[0].tentativas, 2u);
}

TEST(Fila, RetryWithoutWaitUsesTheChannelBackOff) {
  Maquina m(1);
  dar(m, enfileirar("10"));
  const auto primeiro = esperas(dar(m, com_nonce("falhou_rede", N1)), "fila");
  ASSERT_EQ(primeiro.size(), 1u);
  // The channel's generator starts at the nonce prefix 0x15DEECE66.
  EXPECT_EQ(primeiro[0], 585u);
}

TEST(Fila, FifthFailedPostEndsAsSemRespostaAndReenviarStartsOver) {
  Maquina m(3);
  dar(m, enfileirar("10"));
  const std::string n = m.envios()[0].nonce;
  std::vector<std::uint64_t> atrasos;
  for (int post = 1; post <= 4; ++post) {
    for (auto d : esperas(dar(m, com_nonce("falhou_rede", n)), "fila")) atrasos.push_back(d);
    EXPECT_EQ(postados(dar(m, tique_da_fila(atrasos.back()))), std::vector<std::string>{n});
  }
  ASSERT_EQ(atrasos.size(), 4u);
  EXPECT_LE(atrasos[0], 1000u);
  EXPECT_GE(atrasos[3], 4000u);
  const Json fim = dar(m, com_nonce("falhou_rede", n));
  EXPECT_EQ(fim, Json::parse(R"([{"op":"fila","dados":{"tipo":"mudou","dados":{"nonce":")" + n +
                             R"(","situacao":{"tipo":"falhou","dados":{"tipo":"sem_resposta"}}}}}])"));
  const Json de_novo = dar(m, com_nonce("reenviar", n));
  EXPECT_EQ(postados(de_novo), std::vector<std::string>{n});
  EXPECT_EQ(m.envios()[0].tentativas, 1u);
  const auto fresco = esperas(dar(m, com_nonce("falhou_rede", n)), "fila");
  ASSERT_EQ(fresco.size(), 1u);
  EXPECT_EQ(fresco[0], atrasos[0]) << "a fresh channel back-off starts from the prefix again";
}

TEST(Fila, SignInProblemPausesOnceAndReadyResumes) {
  Maquina m(1);
  dar_todos(m, {conectar, abriu, hello, ready, enfileirar("10"), enfileirar("20")});
  Json s = dar(m, recusado(N1, "UNAUTHORIZED"));
  EXPECT_EQ(contar(s, "pedir_login"), 1);
  s = dar(m, recusado(N2, "SESSION_INVALID"));
  EXPECT_EQ(contar(s, "pedir_login"), 0) << s.dump();
  EXPECT_TRUE(postados(dar(m, enfileirar("30"))).empty()) << "paused: nothing goes out";
  EXPECT_TRUE(postados(dar(m, tique_da_fila(100000))).empty());
  dar_todos(m, {fechou(nullptr), tique, abriu});
  const Json r = dar(m, ready);
  EXPECT_EQ(postados(r), (std::vector<std::string>{N1, N2, N3}));
  EXPECT_FALSE(m.fila_pausada());
}

TEST(Fila, RenewedAccessResumesOnALiveSocketOncePerToken) {
  Maquina m(1);
  dar_todos(m, {conectar, abriu, hello, ready, enfileirar("10")});
  dar(m, recusado(N1, "UNAUTHORIZED"));
  // Handing the token the queue already posts with changes nothing.
  EXPECT_EQ(dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk1"}})"), Json::array());
  EXPECT_TRUE(m.fila_pausada());
  const Json s = dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk2"}})");
  EXPECT_EQ(postados(s), std::vector<std::string>{N1});
  EXPECT_FALSE(m.fila_pausada());
  // Refused again with the same token: paused until yet another token.
  EXPECT_EQ(contar(dar(m, recusado(N1, "UNAUTHORIZED")), "pedir_login"), 1);
  EXPECT_EQ(dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk2"}})"), Json::array());
  EXPECT_EQ(postados(dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk3"}})")), std::vector<std::string>{N1});
  // On a queue that is not paused it only records the token.
  EXPECT_EQ(dar(m, R"({"op":"acesso_renovado","dados":{"token":"tk4"}})"), Json::array());
}

TEST(Fila, LongerRetryReplacesTheTimerAndAllRunOutWaitsGoTogether) {
  Maquina m(1);
  dar_todos(m, {enfileirar("10"), enfileirar("20")});
  EXPECT_EQ(esperas(dar(m, recusado(N1, "RATE_LIMITED", "1000")), "fila"), std::vector<std::uint64_t>{1000});
  EXPECT_EQ(esperas(dar(m, recusado(N2, "UNAVAILABLE", "5000")), "fila"), std::vector<std::uint64_t>{5000});
  const Json s = dar(m, tique_da_fila(5000));
  EXPECT_EQ(postados(s), (std::vector<std::string>{N1, N2}));
  EXPECT_TRUE(esperas(s, "fila").empty());
}

TEST(Fila, PumpArmsTheSmallestRemainingWait) {
  Maquina m(1);
  dar_todos(m, {enfileirar("10"), enfileirar("20"), enfileirar("30")});
  dar(m, recusado(N1, "RATE_LIMITED", "3000"));
  dar(m, recusado(N2, "RATE_LIMITED", "8000"));
  const Json s = dar(m, confirmado(N3));
  EXPECT_EQ(esperas(s, "fila"), std::vector<std::uint64_t>{3000});
  EXPECT_EQ(esperas(dar(m, tique_da_fila(1000)), "fila"), std::vector<std::uint64_t>{2000});
}

TEST(Fila, ReenviarWhileAnotherMessageOfTheChannelBacksOffLeavesNoneStuck) {
  Maquina m(1);
  dar_todos(m, {enfileirar("10"), enfileirar("10")});
  dar(m, recusado(N1, "MISSING_PERMISSIONS"));     // N1 failed, N2 posted
  dar(m, recusado(N2, "RATE_LIMITED", "60000"));   // N2 backs off
  const Json s = dar(m, com_nonce("reenviar", N1));
  EXPECT_EQ(postados(s), std::vector<std::string>{N1});
  const Json c = dar(m, confirmado(N1));
  EXPECT_EQ(postados(c), std::vector<std::string>{N2}) << "N2 must not wait for a back-off entry that no longer exists";
}

class NonceDesconhecido : public ::testing::TestWithParam<const char*> {};

TEST_P(NonceDesconhecido, YieldsNothing) {
  Maquina m(1);
  dar(m, enfileirar("10"));
  const std::string op = GetParam();
  const std::string e = op == "confirmado" ? confirmado("x-9") : op == "recusado" ? recusado("x-9", "INTERNAL") : com_nonce(GetParam(), "x-9");
  EXPECT_EQ(dar(m, e), Json::array());
  EXPECT_EQ(m.envios().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Gateway, NonceDesconhecido,
                         ::testing::Values("confirmado", "recusado", "falhou_rede", "reenviar", "descartar"));

// Random results, retries and discards over three channels: the queue's
// invariants hold after every input.
TEST(Fila, RandomWalkKeepsOneInFlightPerChannelAndNeverConfirmsTwice) {
  std::mt19937_64 rng(20260101);
  Maquina m(rng());
  std::set<std::string> confirmados;
  std::map<std::string, int> posts;
  const char* canais[] = {"1", "2", "3"};
  int enfileirados = 0, descartados = 0;
  for (int passo = 0; passo < 5000; ++passo) {
    const auto& envios = m.envios();
    std::string e;
    const auto r = rng() % 10;
    if (r < 3 || envios.empty()) {
      e = enfileirar(canais[rng() % 3]);
      ++enfileirados;
    } else {
      const auto& alvo = envios[rng() % envios.size()];
      // Post results come only for messages the queue posted, as from the shell.
      if (r >= 3 && r <= 6 && alvo.situacao.tipo != Situacao::Tipo::enviando) {
        --passo;
        continue;
      }
      switch (r) {
        case 3: e = confirmado(alvo.nonce, "5"); break;
        case 4: e = recusado(alvo.nonce, "RATE_LIMITED", "10"); break;
        case 5: e = com_nonce("falhou_rede", alvo.nonce); break;
        case 6: e = recusado(alvo.nonce, rng() % 2 ? "MISSING_PERMISSIONS" : "UNAUTHORIZED"); break;
        case 7: e = com_nonce("reenviar", alvo.nonce); break;
        case 8:
          e = com_nonce("descartar", alvo.nonce);
          ++descartados;
          break;
        default: e = rng() % 2 ? tique_da_fila(rng() % 3000) : std::string(R"({"op":"acesso_renovado","dados":{"token":"t)") + std::to_string(passo) + "\"}}";
      }
    }
    const Json s = dar(m, e);
    for (const auto& x : s) {
      if (x["op"] != "fila") continue;
      if (x["dados"]["tipo"] == "confirmada") {
        const std::string n = x["dados"]["dados"]["nonce"];
        ASSERT_TRUE(confirmados.insert(n).second) << "confirmed twice: " << n;
      }
      if (x["dados"]["tipo"] == "enviar") ++posts[x["dados"]["dados"]["nonce"].get<std::string>()];
    }
    std::map<tuq::gateway::Snowflake, int> ocupados;
    for (const auto& v : m.envios())
      if (v.situacao.tipo == Situacao::Tipo::enviando || v.situacao.tipo == Situacao::Tipo::recuando) ++ocupados[v.canal];
    for (const auto& [canal, n] : ocupados) ASSERT_LE(n, 1) << "channel " << canal << " after " << e;
  }
  EXPECT_EQ(static_cast<int>(m.envios().size() + confirmados.size()), enfileirados - descartados);
  EXPECT_FALSE(posts.empty());
}

}  // namespace
