#include "atualizador/atualizador.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace pirela::atualizacao {
namespace {

TEST(Servico, CheckerNeedsOneHttpsEndpointAndAReadableVersion) {
  struct Caso {
    std::vector<std::string> enderecos;
    std::string versao;
    std::optional<Falha> falha;
  } casos[] = {
      {{"https://pirela.com.br/downloads/atualizacao.json"}, "0.3.4", std::nullopt},
      {{"HTTPS://pirela.com.br/downloads/atualizacao.json"}, "0.3.4", std::nullopt},
      {{"http://pirela.com.br/downloads/atualizacao.json"}, "0.3.4", Falha::endereco_inseguro},
      {{"ftp://pirela.com.br/downloads/atualizacao.json"}, "0.3.4", Falha::endereco_inseguro},
      {{"https:/pirela.com.br/x"}, "0.3.4", Falha::endereco_inseguro},
      {{"pirela.com.br/downloads/atualizacao.json"}, "0.3.4", Falha::endereco_inseguro},
      {{""}, "0.3.4", Falha::endereco_ausente},
      {{}, "0.3.4", Falha::endereco_ausente},
      {{"https://pirela.com.br/downloads/atualizacao.json"}, "zero", Falha::programa_desconhecido},
  };
  for (const auto& c : casos) {
    AjustesDoAtualizador a;
    a.enderecos = c.enderecos;
    a.versao_em_execucao = c.versao;
    ServicoDeAtualizacao servico(std::move(a));
    auto v = servico.fazer_verificador();
    EXPECT_EQ(v.ok() ? std::nullopt : std::optional<Falha>(v.falha()), c.falha)
        << (c.enderecos.empty() ? "(none)" : c.enderecos[0]);
  }
  EXPECT_STREQ(texto(Falha::endereco_inseguro), "The configured updater endpoint must use a secure protocol like `https`.");
}

TEST(Servico, BuildSettingsNameOneHttpsEndpointAndTheKey) {
  auto a = ajustes_de_compilacao();
  ASSERT_EQ(a.enderecos.size(), 1u);
  EXPECT_TRUE(a.enderecos[0].starts_with("https://"));
  EXPECT_TRUE(a.enderecos[0].ends_with("/downloads/atualizacao.json"));
  EXPECT_EQ(a.chave_publica.size(), 152u);
  EXPECT_EQ(a.modo_de_instalacao, "passive");
  EXPECT_FALSE(a.versao_em_execucao.empty());  // which one: tests/janela/contexto_test.cpp
}

}  // namespace
}  // namespace pirela::atualizacao
