// The WinHTTP client against the stand-in REST API the runner started
// (scripts/windows/testar): its CA trusted as the extra bundle, and a second
// API under a CA nobody trusts.
#include "apoio.hpp"
#include "rede/rede.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace pirela::rede {
namespace {

using Json = nlohmann::json;

class Rede : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api.existe() && estranha.existe()) << "run through scripts/windows/testar";
    base = api.raiz();
    ca = api.ca();
  }

  Troca trocar(const std::string& raiz, Requisicao req, std::optional<std::chrono::milliseconds> prazo = std::nullopt,
               const std::string& extra = "") {
    auto cliente = Cliente::criar({prazo, extra.empty() ? ca : extra});
    if (!cliente) return FalhaDeRede::sem_resposta;
    req.url = raiz + req.url;
    return cliente->enviar(req);
  }
  void regras(const Json& lista) { api.roteiro(lista); }
  Json requisicoes() { return api.requisicoes(); }

  testes::ApiDeTeste api{"PIRELA_TESTE_API", "PIRELA_TESTE_CA"};
  testes::ApiDeTeste estranha{"PIRELA_TESTE_API_ESTRANHA", "PIRELA_TESTE_CA_ESTRANHA"};
  std::string base, ca;
};

TEST_F(Rede, PostLevaCabecalhosECorpoETrazStatusECorpo) {
  regras(Json::array({{{"metodo", "POST"}, {"caminho", "/eco"}, {"status", 201}, {"corpo", "feito \xC3\xA7"}}}));
  auto t = trocar(base, {"POST", "/api/v1/eco", {{"X-Teste", "valor com espaço"}, {"Content-Type", "application/json"}},
                         std::string("{\"a\":1}")});
  auto* r = std::get_if<Resposta>(&t);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 201);
  EXPECT_EQ(r->corpo, "feito \xC3\xA7");
  auto reqs = requisicoes();
  ASSERT_FALSE(reqs.empty());
  const auto& ultima = reqs.back();
  EXPECT_EQ(ultima["caminho"], "/eco");
  EXPECT_EQ(ultima["corpo"], "{\"a\":1}");
  EXPECT_NE(ultima["cabeca"].get<std::string>().find("X-Teste: valor com espaço\r\n"), std::string::npos)
      << ultima["cabeca"];
}

TEST_F(Rede, PostSemCorpoNaoLevaTipoEStatusDeErroEhResposta) {
  regras(Json::array({{{"caminho", "/nada"}, {"status", 503}, {"corpo", "fora"}}}));
  auto t = trocar(base, {"POST", "/api/v1/nada", {}, std::nullopt});
  auto* r = std::get_if<Resposta>(&t);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 503);
  const std::string cabeca = requisicoes().back()["cabeca"];
  EXPECT_EQ(cabeca.find("Content-Type"), std::string::npos) << cabeca;
}

TEST_F(Rede, SemLerOCorpoSoOStatus) {
  regras(Json::array({{{"caminho", "/grande"}, {"status", 200}, {"corpo", std::string(100000, 'x')}}}));
  Requisicao req{"GET", "/api/v1/grande", {}, std::nullopt};
  req.ler_corpo = false;
  auto t = trocar(base, req);
  auto* r = std::get_if<Resposta>(&t);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_TRUE(r->corpo.empty());
}

TEST_F(Rede, CabecalhoComControleNaoSaiNada) {
  api.limpar();
  auto t = trocar(base, {"GET", "/api/v1/x", {{"X-Mal", "a\r\nInjetado: 1"}}, std::nullopt});
  ASSERT_TRUE(std::holds_alternative<FalhaDeRede>(t));
  EXPECT_EQ(std::get<FalhaDeRede>(t), FalhaDeRede::cabecalho_invalido);
  EXPECT_TRUE(requisicoes().empty());
}

TEST_F(Rede, SemRespostaQuandoOServidorCalaCortaOuPassaDoPrazo) {
  regras(Json::array({{{"caminho", "/calado"}, {"acao", "silencio"}},
                      {{"caminho", "/fechado"}, {"acao", "fechar"}},
                      {{"caminho", "/cortado"}, {"acao", "cortar"}, {"corpo", std::string(5000, 'y')}},
                      {{"caminho", "/lento"}, {"atraso_ms", 3000}, {"corpo", "tarde"}}}));
  for (const char* caminho : {"/calado", "/fechado", "/cortado", "/lento"}) {
    const auto inicio = std::chrono::steady_clock::now();
    auto t = trocar(base, {"GET", std::string("/api/v1") + caminho, {}, std::nullopt}, std::chrono::milliseconds(1000));
    EXPECT_TRUE(std::holds_alternative<FalhaDeRede>(t)) << caminho;
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10)) << caminho;
  }
}

TEST_F(Rede, SoHttpsESoUmaRequisicaoPorCliente) {
  const std::string http = "http" + base.substr(5);
  auto cliente = Cliente::criar({std::nullopt, ca});
  ASSERT_TRUE(cliente);
  EXPECT_TRUE(std::holds_alternative<FalhaDeRede>(cliente->enviar({"GET", http + "/api/v1/x", {}, std::nullopt})));
  auto outro = Cliente::criar({std::nullopt, ca});
  ASSERT_TRUE(outro);
  EXPECT_TRUE(std::holds_alternative<Resposta>(outro->enviar({"POST", base + "/api/v1/auth/logout", {}, std::nullopt})));
  EXPECT_TRUE(std::holds_alternative<FalhaDeRede>(outro->enviar({"POST", base + "/api/v1/auth/logout", {}, std::nullopt})));
}

// The extra CA is trusted besides the system's roots; a server of another CA
// is refused. (Windows ends the request in the check, before it is written;
// Wine's WinHTTP writes it all the same, so what the server recorded is not
// looked at here.)
TEST_F(Rede, VerificacaoSempreLigadaComOCaExtra) {
  auto t = trocar(estranha.raiz(), {"POST", "/api/v1/auth/logout", {{"Authorization", "Bearer segredo"}}, std::nullopt});
  EXPECT_TRUE(std::holds_alternative<FalhaDeRede>(t));
  auto pelo_seu =
      trocar(estranha.raiz(), {"POST", "/api/v1/auth/logout", {}, std::nullopt}, std::nullopt, estranha.ca());
  EXPECT_TRUE(std::holds_alternative<Resposta>(pelo_seu)) << "the same server, trusted through its own CA";
  // Without the extra bundle the test CA is nobody's either.
  auto cliente = Cliente::criar({std::nullopt, ""});
  ASSERT_TRUE(cliente);
  EXPECT_TRUE(std::holds_alternative<FalhaDeRede>(cliente->enviar({"POST", base + "/api/v1/auth/logout", {}, std::nullopt})));
  EXPECT_FALSE(Cliente::criar({std::nullopt, "C:\\nao-existe.pem"})) << "an unreadable bundle builds no client";
}

}  // namespace
}  // namespace pirela::rede
