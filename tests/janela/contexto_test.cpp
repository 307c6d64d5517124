// The build-time context and its literals.
#include "armazem/janela_arquivos.hpp"
#include "atualizador/atualizador.hpp"
#include "atualizador/versao.hpp"
#include "context/atualizador.hpp"
#include "context/contexto.hpp"

#include <gtest/gtest.h>

namespace {

using pirela::contexto::analisar_versao;
using pirela::contexto::VersaoSemantica;

TEST(Contexto, LiteraisDoBuild) {
  auto montado = pirela::contexto::montar_contexto(pirela::armazem::janela_arquivos());
  ASSERT_TRUE(montado);
  const auto& c = montado.valor();
  EXPECT_EQ(c.configuracao.nome_do_produto, "Pirela");
  EXPECT_EQ(c.configuracao.capacidades, std::vector<std::string>{"janela"});
  EXPECT_EQ(c.configuracao.pasta_da_web, "../../web/out");
  EXPECT_EQ(c.configuracao.icones_do_instalador, (std::vector<std::string>{"icons/icon.ico", "icons/icon.png"}));
  EXPECT_TRUE(c.configuracao.servicos.contains("updater"));
  EXPECT_EQ(c.pacote.nome, "Pirela");
  EXPECT_EQ(c.pacote.autores, "");
  EXPECT_EQ(c.pacote.descricao, "O app desktop do Pirela: a web embutida numa janela nativa, sem código remoto.");
  EXPECT_EQ(c.pacote.nome_curto, "pirela");
  ASSERT_TRUE(c.arquivos);
  EXPECT_TRUE(c.arquivos->contem("/index.html"));
  EXPECT_NE(c.tabelas_de_acesso.manifesto_do_app, nullptr);
  EXPECT_FALSE(c.tabelas_de_acesso.tabela_resolvida.empty());
}

TEST(Contexto, IconePadraoTem32PixelsRgba) {
  auto icone = pirela::contexto::icone_padrao();
  ASSERT_TRUE(icone);
  EXPECT_EQ(icone->largura, 32);
  EXPECT_EQ(icone->altura, 32);
  ASSERT_EQ(icone->rgba.size(), 32u * 32u * 4u);
  // The corners of the rounded square are transparent, its middle is not.
  EXPECT_EQ(icone->rgba[3], 0);
  EXPECT_EQ(icone->rgba[(16 * 32 + 4) * 4 + 3], 255);
}

TEST(Contexto, PngInvalidoNaoDaIcone) {
  const std::uint8_t lixo[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  EXPECT_FALSE(pirela::contexto::decodificar_png(lixo));
  EXPECT_FALSE(pirela::contexto::decodificar_png({}));
}

// Every place that carries a build setting carries the value the build defined,
// so a new version or address is set once, in CMake.
TEST(Contexto, AjustesDoBuildSaoOsDoCMake) {
  auto montado = pirela::contexto::montar_contexto(pirela::armazem::janela_arquivos());
  ASSERT_TRUE(montado);
  const auto& c = montado.valor();
  const auto servicos = pirela::atualizador::configuracao_dos_servicos();
  const auto& atualizador = servicos.at("updater");
  const auto ajustes = pirela::atualizacao::ajustes_de_compilacao();
  ASSERT_EQ(atualizador.at("endpoints").size(), 1u);
  ASSERT_EQ(ajustes.enderecos.size(), 1u);
  const auto versao = analisar_versao(PIRELA_VERSAO);
  ASSERT_TRUE(versao);
  const auto& v = c.pacote.versao;
  struct {
    const char* onde;
    std::string valor;
    std::string esperado;
  } casos[] = {
      {"versão da configuração", c.configuracao.versao, PIRELA_VERSAO},
      {"versão do pacote",
       std::to_string(v.maior) + "." + std::to_string(v.menor) + "." + std::to_string(v.correcao) +
           (v.pre_lancamento.empty() ? "" : "-" + v.pre_lancamento),
       PIRELA_VERSAO},
      {"versão em execução do atualizador", ajustes.versao_em_execucao, PIRELA_VERSAO},
      {"identificador", c.configuracao.identificador, PIRELA_IDENTIFICADOR},
      {"endereço nos serviços", atualizador.at("endpoints")[0].get<std::string>(), PIRELA_ENDERECO_DE_ATUALIZACAO},
      {"endereço do atualizador", ajustes.enderecos[0], PIRELA_ENDERECO_DE_ATUALIZACAO},
      {"chave nos serviços", atualizador.at("pubkey").get<std::string>(), PIRELA_CHAVE_DE_ATUALIZACAO},
      {"chave do atualizador", ajustes.chave_publica, PIRELA_CHAVE_DE_ATUALIZACAO},
      {"modo de instalação nos serviços", atualizador.at("windows").at("installMode").get<std::string>(), "passive"},
      {"modo de instalação do atualizador", ajustes.modo_de_instalacao, "passive"},
  };
  for (const auto& caso : casos) EXPECT_EQ(caso.valor, caso.esperado) << caso.onde;
  EXPECT_EQ(c.pacote.versao, *versao);
}

// The program's version parser and the updater's follow one set of rules.
TEST(Versao, OsDoisLeitoresSeguemAsMesmasRegras) {
  struct {
    const char* texto;
    std::optional<VersaoSemantica> esperado;
  } casos[] = {
      {"0.3.4", VersaoSemantica{0, 3, 4, "", ""}},
      {"10.20.30", VersaoSemantica{10, 20, 30, "", ""}},
      {"1.0.0-beta.2+build.7", VersaoSemantica{1, 0, 0, "beta.2", "build.7"}},
      {"1.0.0-0.a-b.x", VersaoSemantica{1, 0, 0, "0.a-b.x", ""}},
      {"1.0.0+01.x", VersaoSemantica{1, 0, 0, "", "01.x"}},
      {"", std::nullopt},
      {"0.3", std::nullopt},
      {"0.3.4.5", std::nullopt},
      {"01.3.4", std::nullopt},
      {"0.03.0", std::nullopt},
      {"0.3.04", std::nullopt},
      {"v0.3.4", std::nullopt},
      {"1.0.0-01", std::nullopt},
      {"1.0.0-", std::nullopt},
      {"1.0.0-a..b", std::nullopt},
      {"1.0.0+", std::nullopt},
      {"1.0.0+a..b", std::nullopt},
      {"1.0.0-é", std::nullopt},
      {"1.0.0-rc_1", std::nullopt},
      {" 0.3.4", std::nullopt},
      {"0.3.4 ", std::nullopt},
      {"a.b.c", std::nullopt},
      {"-1.0.0", std::nullopt},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(analisar_versao(caso.texto), caso.esperado) << '"' << caso.texto << '"';
    const auto lida = pirela::atualizacao::ler_versao(caso.texto);
    ASSERT_EQ(lida.has_value(), caso.esperado.has_value()) << '"' << caso.texto << '"';
    if (!lida) continue;
    const auto& e = *caso.esperado;
    std::string pre;
    for (const auto& p : lida->pre) pre += (pre.empty() ? "" : ".") + p;
    EXPECT_EQ((std::vector<std::string>{lida->maior, lida->menor, lida->correcao, pre}),
              (std::vector<std::string>{std::to_string(e.maior), std::to_string(e.menor), std::to_string(e.correcao),
                                        e.pre_lancamento}))
        << caso.texto;
  }
}

}  // namespace
