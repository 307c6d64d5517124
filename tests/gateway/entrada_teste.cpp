// Inputs the state machine refuses: the reader's or the library's message,
// and nothing changed inside `cliente`.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "apoio.hpp"
#include "cliente.hpp"

namespace {

using namespace teste;

struct Invalida {
  const char* nome;
  std::string texto;
  const char* mensagem;  // a part of the message
};

void PrintTo(const Invalida& c, std::ostream* os) { *os << c.nome; }

// An event whose payload is `niveis` nested arrays: the input nests two levels more.
std::string evento_aninhado(std::size_t niveis) {
  return R"({"op":"quadro","dados":{"op":"evento","evento":"x","seq":5,"dados":)" + std::string(niveis, '[') +
         std::string(niveis, ']') + "}}";
}

std::string fila_com_canal(const std::string& canal) {
  return R"({"op":"enfileirar","dados":{"canal":)" + canal + R"(,"conteudo":"oi"}})";
}

const std::vector<std::string> preparo = {conectar, abriu, hello, ready, evento(4),
                                          R"({"op":"enfileirar","dados":{"canal":"10","conteudo":"a"}})"};
const std::vector<std::string> depois = {R"({"op":"enfileirar","dados":{"canal":"10","conteudo":"b"}})",
                                         R"({"op":"confirmado","dados":{"nonce":"000000015deece66-1","mensagem":"3"}})",
                                         tique, fechou(nullptr), tique, abriu};

std::string saidas_de(tuq::Cliente& c, const std::string& t) {
  auto r = c.despachar(t);
  if (auto* s = std::get_if<std::string>(&r)) return *s;
  ADD_FAILURE() << "refused: " << t << ": " << std::get<tuq::ErroDeEntrada>(r).mensagem;
  return {};
}

class EntradaInvalida : public ::testing::TestWithParam<Invalida> {};

TEST_P(EntradaInvalida, IsRefusedAndChangesNothing) {
  const auto& c = GetParam();
  tuq::Cliente com(1), sem(1);
  for (const auto& t : preparo) {
    saidas_de(com, t);
    saidas_de(sem, t);
  }
  auto r = com.despachar(c.texto);
  ASSERT_TRUE(std::holds_alternative<tuq::ErroDeEntrada>(r)) << std::get<std::string>(r);
  EXPECT_NE(std::get<tuq::ErroDeEntrada>(r).mensagem.find(c.mensagem), std::string::npos)
      << std::get<tuq::ErroDeEntrada>(r).mensagem;
  for (const auto& t : depois) EXPECT_EQ(saidas_de(com, t), saidas_de(sem, t)) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Gateway, EntradaInvalida,
    ::testing::Values(
        Invalida{"not_json", "{op:", "parse error"}, Invalida{"array", "[1,2]", "esperava um objeto"},
        Invalida{"no_op", R"({"sem":"op"})", "'op'"}, Invalida{"unknown_op", R"({"op":"voar"})", "op desconhecido: voar"},
        Invalida{"unknown_sessao", R"({"op":"sessao","dados":{"tipo":"voar"}})", "sessao desconhecida: voar"},
        Invalida{"unknown_frame", R"({"op":"quadro","dados":{"op":"dispatch","t":1}})", "quadro desconhecido: dispatch"},
        Invalida{"frame_not_object", R"({"op":"quadro","dados":"hello"})", "esperava um objeto"},
        Invalida{"hello_interval_text", R"({"op":"quadro","dados":{"op":"hello","intervalo_ms":"30","sessao":"s"}})", "number"},
        Invalida{"ready_without_account", R"({"op":"quadro","dados":{"op":"ready"}})", "'conta'"},
        Invalida{"negative_seq", R"({"op":"quadro","dados":{"op":"evento","evento":"x","seq":-1,"dados":{}}})", "\"seq\" negativo"},
        Invalida{"reconectavel_text", R"({"op":"quadro","dados":{"op":"invalid_session","reconectavel":"sim"}})", "boolean"},
        Invalida{"intents_over_32_bits", R"({"op":"sessao","dados":{"tipo":"conectar","dados":{"token":"t","intents":4294967296}}})",
                 "fora de 32 bits"},
        Invalida{"channel_letters", fila_com_canal("\"12a\""), "snowflake inválido"},
        Invalida{"channel_empty", fila_com_canal("\"\""), "snowflake inválido"},
        Invalida{"channel_number", fila_com_canal("10"), "snowflake inválido"},
        Invalida{"channel_signed", fila_com_canal("\"-5\""), "snowflake inválido"},
        Invalida{"channel_2_pow_63", fila_com_canal("\"9223372036854775808\""), "snowflake fora de 63 bits"},
        Invalida{"channel_past_64_bits", fila_com_canal("\"184467440737095516160\""), "snowflake fora de 63 bits"},
        Invalida{"bad_attachment", R"({"op":"enfileirar","dados":{"canal":"1","conteudo":"x","anexos":["2","x"]}})", "snowflake inválido"},
        Invalida{"attachments_not_list", R"({"op":"enfileirar","dados":{"canal":"1","conteudo":"x","anexos":"2"}})", "não é uma lista"},
        Invalida{"bad_reply", R"({"op":"enfileirar","dados":{"canal":"1","conteudo":"x","responde_a":"1e3"}})", "snowflake inválido"},
        Invalida{"message_id_fraction", R"({"op":"confirmado","dados":{"nonce":"000000015deece66-1","mensagem":"1.5"}})",
                 "snowflake inválido"},
        Invalida{"content_number", R"({"op":"enfileirar","dados":{"canal":"1","conteudo":5}})", "string"},
        Invalida{"negative_wait", R"({"op":"recusado","dados":{"nonce":"000000015deece66-1","codigo":"INTERNAL","espera_ms":-1}})",
                 "\"espera_ms\" negativo"},
        Invalida{"tique_without_elapsed", R"({"op":"tique_da_fila","dados":{}})", "'decorrido_ms'"},
        Invalida{"one_level_past_the_limit", evento_aninhado(511), "aninhada além de 512 níveis"},
        Invalida{"nested_100000_deep", evento_aninhado(100000), "aninhada além de 512 níveis"}));

TEST(Entrada, DepthAtTheLimitIsReadAndPassedOn) {
  tuq::Cliente c(1);
  for (const auto& t : {conectar, abriu, hello, ready}) saidas_de(c, t);
  // The whole input at 512 levels, the payload at 510.
  const Json s = Json::parse(saidas_de(c, evento_aninhado(510)));
  ASSERT_EQ(s.size(), 1u);
  const Json* v = &s[0]["dados"]["dados"]["dados"]["dados"];
  std::size_t niveis = 0;
  while (v->is_array() && !v->empty()) {
    ++niveis;
    v = &(*v)[0];
  }
  EXPECT_EQ(niveis + 1, 510u);
  // Brackets inside a text are no nesting.
  const std::string colchetes(100000, '[');
  const Json f = Json::parse(saidas_de(c, R"({"op":"enfileirar","dados":{"canal":"1","conteudo":")" + colchetes + R"("}})"));
  EXPECT_EQ(f.back()["dados"]["dados"]["conteudo"], colchetes);
}

TEST(Entrada, MessagesQuoteABoundedPartOfTheInput) {
  const std::string longo(100000, 'x');
  for (const std::string& t : {R"({"op":")" + longo + R"("})", R"({"op":"quadro","dados":{"op":")" + longo + R"("}})",
                               R"({"op":"sessao","dados":{"tipo":")" + longo + R"("}})", "\"" + longo + "\x01\""}) {
    tuq::Cliente c(1);
    auto r = c.despachar(t);
    ASSERT_TRUE(std::holds_alternative<tuq::ErroDeEntrada>(r));
    const auto& m = std::get<tuq::ErroDeEntrada>(r).mensagem;
    EXPECT_LE(m.size(), 400u) << m.substr(0, 100);
    EXPECT_NE(m.find("xxxxxxxx"), std::string::npos) << m;
  }
}

TEST(Entrada, LargestSnowflakeIsAccepted) {
  Maquina m(1);
  const Json s = dar(m, fila_com_canal("\"9223372036854775807\""));
  EXPECT_EQ(s.back()["dados"]["dados"]["canal"], "9223372036854775807");
}

TEST(Entrada, LargeEventPassesThroughIntact) {
  tuq::Cliente c(1);
  for (const auto& t : {conectar, abriu, hello, ready}) saidas_de(c, t);
  const std::string grande(1 << 20, 'x');
  const Json s = Json::parse(saidas_de(c, evento(1).replace(evento(1).find(R"({"id":"1"})"), 10, "\"" + grande + "\"")));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["dados"]["dados"]["dados"]["dados"].get<std::string>().size(), grande.size());
}

TEST(Entrada, BackwardsSequenceIsTakenAsGiven) {
  // The server's numbering is authoritative: a heartbeat after an older
  // event carries that event's sequence.
  Maquina m(1);
  dar_todos(m, {conectar, abriu, hello, ready, evento(10), evento(4)});
  const Json s = dar(m, tique);
  EXPECT_EQ(s[0]["dados"]["dados"]["seq"], 4);
}

}  // namespace
