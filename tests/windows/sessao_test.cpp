// The session commands, unchanged, on the Windows backends: the REST API
// through WinHTTP (the stand-in API the runner started) and the renewal token
// in the Windows credential store.
#include "apoio.hpp"
#include "cofre/cofre.hpp"
#include "sessao/cofre_de_sessao.hpp"
#include "sessao/sessao.hpp"

#include <gtest/gtest.h>
#include <wincred.h>

#include <random>

namespace pirela::sessao {
namespace {

using nlohmann::json;

const json SESSAO = {{"conta", "77"},
                     {"expira_em", "2027-01-30T00:00:00Z"},
                     {"acesso_expira_em", "2026-12-31T01:15:00Z"},
                     {"acesso", "ac-1"},
                     {"refresh", "rf-1"}};

class SessaoNoWindows : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api.existe()) << "run through scripts/windows/testar";
    api.limpar();
    ambiente.base_da_api = api.base();
    ambiente.ca_extra = api.ca();
    ambiente.servico_do_cofre = "br.com.pirela.app.teste." + std::to_string(GetCurrentProcessId()) + "." +
                                std::to_string(std::random_device{}());
    auto e = entrada_do_cofre(ambiente);
    ASSERT_TRUE(e);
    entrada = *e;
  }
  void TearDown() override { (void)cofre::apagar(entrada); }

  testes::ApiDeTeste api{"PIRELA_TESTE_API", "PIRELA_TESTE_CA"};
  Ambiente ambiente;
  cofre::Entrada entrada;
};

TEST_F(SessaoNoWindows, EntrarGuardaOTokenNoCofreDoWindowsERenovarOUsa) {
  api.roteiro(json::array({{{"metodo", "POST"}, {"caminho", "/auth/login"}, {"status", 200}, {"corpo", SESSAO}},
                           {{"metodo", "POST"}, {"caminho", "/auth/refresh"}, {"status", 200}, {"corpo", SESSAO}}}));
  auto entrou = sessao_entrar(ambiente, "ana@exemplo.com", "s3nha", std::nullopt);
  ASSERT_TRUE(entrou.ok()) << entrou.erro().codigo;
  EXPECT_EQ(entrou.valor()["acesso"], "ac-1");
  EXPECT_FALSE(entrou.valor().contains("refresh")) << "the token never reaches the page";

  // Stored as the credential store's own generic credential "refresh.<service>".
  const std::string alvo = "refresh." + ambiente.servico_do_cofre;
  CREDENTIALW* c = nullptr;
  ASSERT_TRUE(CredReadW(std::wstring(alvo.begin(), alvo.end()).c_str(), CRED_TYPE_GENERIC, 0, &c));
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(c->CredentialBlob), c->CredentialBlobSize / 2), L"rf-1");
  CredFree(c);

  auto renovou = sessao_renovar(ambiente);
  ASSERT_TRUE(renovou.ok()) << renovou.erro().codigo;
  const auto reqs = api.requisicoes();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0]["corpo"], R"({"codigo_mfa":null,"email":"ana@exemplo.com","plataforma":"windows","senha":"s3nha"})");
  EXPECT_EQ(json::parse(reqs[1]["corpo"].get<std::string>())["refresh"], "rf-1");
  for (const auto& r : reqs) {
    for (const auto& par : r["cabecalhos"]) EXPECT_NE(par[0], "User-Agent") << "no user agent of the client's own";
  }
}

TEST_F(SessaoNoWindows, RecusaCom401ApagaOToken) {
  ASSERT_TRUE(cofre::guardar(entrada, "antigo"));
  api.roteiro(json::array({{{"metodo", "POST"}, {"caminho", "/auth/login"}, {"status", 401},
                            {"corpo", {{"code", "CREDENCIAIS"}, {"message", "não"}}}}}));
  auto r = sessao_entrar(ambiente, "a", "b", std::nullopt);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, "CREDENCIAIS");
  EXPECT_FALSE(cofre::ler(entrada));
  auto sem = sessao_renovar(ambiente);
  ASSERT_FALSE(sem.ok());
  EXPECT_EQ(sem.erro().codigo, "SEM_SESSAO");
}

}  // namespace
}  // namespace pirela::sessao
