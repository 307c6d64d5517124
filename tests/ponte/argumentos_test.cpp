#include "chamadas.hpp"
#include "main/argumentos.hpp"
#include "main/despachar_comando.hpp"
#include "nome_do_caso.hpp"

#include <gtest/gtest.h>

namespace {

using pirela::teste::nome_do_caso;

using pirela::Json;
using namespace ponte_teste;

TEST(Argumentos, TextoBooleanoELista) {
  Json args = {{"a", "x"}, {"b", true}, {"c", {"p", "q"}}, {"extra", 1}};
  auto t = pirela::argumentos::puxar_texto("cmd", "a", args);
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.valor(), "x");
  auto b = pirela::argumentos::puxar_booleano("cmd", "b", args);
  ASSERT_TRUE(b.ok());
  EXPECT_TRUE(b.valor());
  auto l = pirela::argumentos::puxar_lista_de_textos("cmd", "c", args);
  ASSERT_TRUE(l.ok());
  EXPECT_EQ(l.valor(), (std::vector<std::string>{"p", "q"}));
}

TEST(Argumentos, OsErrosNomeiamComandoEArgumento) {
  auto faltando = pirela::argumentos::puxar_texto("notificar_nativo", "url", Json{{"titulo", "t"}});
  ASSERT_FALSE(faltando.ok());
  EXPECT_NE(faltando.erro().find("notificar_nativo"), std::string::npos);
  EXPECT_NE(faltando.erro().find("url"), std::string::npos);
  auto bytes = pirela::argumentos::puxar_texto("sessao_sair", "acesso", pirela::ipc::Bytes{1, 2});
  ASSERT_FALSE(bytes.ok());
  EXPECT_NE(bytes.erro().find("bytes"), std::string::npos);
  auto nao_objeto = pirela::argumentos::puxar_texto("sessao_sair", "acesso", Json::array({"acesso"}));
  EXPECT_FALSE(nao_objeto.ok());
}

struct CasoMfa {
  const char* json;
  bool ok;
  std::optional<std::uint32_t> valor;
};

void PrintTo(const CasoMfa& c, std::ostream* os) { *os << (*c.json ? nome_do_caso(c.json) : "ausente"); }


class CodigoMfa : public testing::TestWithParam<CasoMfa> {};

TEST_P(CodigoMfa, SoInteirosDe32BitsSemSinalOuNada) {
  const auto& c = GetParam();
  Json args = Json::parse(std::string(R"({"email":"e","senha":"s")") + (*c.json ? std::string(",\"codigoMfa\":") + c.json : "") + "}");
  auto r = pirela::argumentos::puxar_u32_opcional("sessao_entrar", "codigoMfa", args);
  ASSERT_EQ(r.ok(), c.ok) << c.json;
  if (c.ok) {
    EXPECT_EQ(r.valor(), c.valor) << c.json;
  }
}

INSTANTIATE_TEST_SUITE_P(Tabela, CodigoMfa,
                         testing::Values(CasoMfa{"", true, std::nullopt}, CasoMfa{"null", true, std::nullopt},
                                         CasoMfa{"0", true, 0u}, CasoMfa{"123456", true, 123456u},
                                         CasoMfa{"4294967295", true, 4294967295u}, CasoMfa{"1e3", true, 1000u},
                                         CasoMfa{"4294967296", false, {}}, CasoMfa{"-1", false, {}},
                                         CasoMfa{"1.5", false, {}}, CasoMfa{"\"123\"", false, {}},
                                         CasoMfa{"true", false, {}}, CasoMfa{"[1]", false, {}}));

// Through the dispatcher: a failed pull answers the shell's text and the body never runs.
struct CasoDeDespacho {
  std::string comando;
  const char* argumentos;  // JSON, or "BYTES" for a raw body
};

void PrintTo(const CasoDeDespacho& c, std::ostream* os) { *os << nome_do_caso(c.comando) << "," << nome_do_caso(c.argumentos); }


class PuxadaNoDespacho : public testing::TestWithParam<CasoDeDespacho> {};

TEST_P(PuxadaNoDespacho, FalhaComTextoDoShell) {
  const auto& c = GetParam();
  auto caixa = std::make_shared<Caixa>();
  pirela::ipc::Carga carga = std::string_view(c.argumentos) == "BYTES" ? pirela::ipc::Carga(pirela::ipc::Bytes{1, 2, 3})
                                                                      : pirela::ipc::Carga(Json::parse(c.argumentos));
  ASSERT_TRUE(pirela::despachar_comando(chamada(c.comando, std::move(carga), caixa)));
  auto r = caixa->esperar();
  ASSERT_TRUE(r) << c.comando;
  EXPECT_TRUE(texto_do_shell(*r)) << c.comando << " " << r->valor.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PuxadaNoDespacho,
    testing::Values(CasoDeDespacho{"sessao_entrar", R"({"email":"e","senha":"s","codigoMfa":4294967296})"},
                    CasoDeDespacho{"sessao_entrar", R"({"email":"e","senha":"s","codigoMfa":-1})"},
                    CasoDeDespacho{"sessao_entrar", R"({"email":"e","senha":"s","codigoMfa":1.5})"},
                    CasoDeDespacho{"sessao_entrar", R"({"email":"e","senha":"s","codigoMfa":"123"})"},
                    CasoDeDespacho{"sessao_entrar", R"({"senha":"s"})"},
                    CasoDeDespacho{"sessao_sair", R"({"acesso":null})"},
                    CasoDeDespacho{"sessao_sair", "BYTES"},
                    CasoDeDespacho{"pareamento_criar", R"({"dispositivo":"d","lembrar":"true"})"},
                    CasoDeDespacho{"pareamento_desfecho", R"({})"},
                    CasoDeDespacho{"jogo_aberto", R"({"executaveis":["a.exe",1]})"},
                    CasoDeDespacho{"definir_abrir_com_o_sistema", R"({"ligar":"true"})"},
                    CasoDeDespacho{"definir_abrir_com_o_sistema", R"({"ligar":1})"},
                    CasoDeDespacho{"notificar_nativo", R"({"titulo":"t","corpo":"c"})"},
                    CasoDeDespacho{"notificar_nativo", "BYTES"}));

TEST(Despacho, NomesDesconhecidosNaoSaoDoDispatcher) {
  for (const char* nome : {"Sessao_sair", "sessao_sair ", "sessao_sai", "plugin:opener|open_url", ""}) {
    auto caixa = std::make_shared<Caixa>();
    EXPECT_FALSE(pirela::despachar_comando(chamada(nome, Json::object(), caixa))) << nome;
    EXPECT_EQ(caixa->vezes(), 0) << nome;
  }
}

TEST(Despacho, SalvarArquivoComJsonRespondeFormato) {
  auto caixa = std::make_shared<Caixa>();
  ASSERT_TRUE(pirela::despachar_comando(chamada("salvar_arquivo", Json{{"x", 1}}, caixa)));
  auto r = caixa->esperar();
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->sucesso);
  EXPECT_EQ(r->valor, Json({{"codigo", "FORMATO"}}));
}

TEST(Despacho, TarefasSemEstadoRespondemPeloCorpo) {
  // No application: no pending update, and the game list is empty.
  struct {
    const char* nome;
    Json argumentos;
    bool sucesso;
    Json valor;
  } casos[] = {
      {"atualizacao_instalar", Json::object(), false, Json{{"codigo", "SEM_ATUALIZACAO"}}},
      {"atualizacao_verificar", Json::object(), true, nullptr},
      {"jogo_aberto", Json{{"executaveis", Json::array()}, {"ignorado", 1}}, true, nullptr},
      {"pareamento_desfecho", Json{{"codigo", "curto"}}, false, Json{{"codigo", "VENCIDO"}}},
  };
  for (auto& c : casos) {
    auto caixa = std::make_shared<Caixa>();
    ASSERT_TRUE(pirela::despachar_comando(chamada(c.nome, c.argumentos, caixa)));
    auto r = caixa->esperar();
    ASSERT_TRUE(r) << c.nome;
    EXPECT_EQ(r->sucesso, c.sucesso) << c.nome;
    EXPECT_EQ(r->valor, c.valor) << c.nome;
  }
}

TEST(Despacho, MilTarefasSimultaneasRespondemUmaVezCada) {
  constexpr int kChamadas = 1000;
  std::vector<std::shared_ptr<Caixa>> caixas;
  for (int i = 0; i < kChamadas; ++i) {
    caixas.push_back(std::make_shared<Caixa>());
    ASSERT_TRUE(pirela::despachar_comando(
        chamada("jogo_aberto", Json{{"executaveis", {"nao-existe-" + std::to_string(i) + ".exe"}}}, caixas.back())));
  }
  for (auto& c : caixas) {
    auto r = c->esperar(std::chrono::seconds(60));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->sucesso);
  }
  for (auto& c : caixas) EXPECT_EQ(c->vezes(), 1);
}

}  // namespace
