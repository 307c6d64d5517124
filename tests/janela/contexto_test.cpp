// The build-time context and its literals.
#include "armazem/janela_arquivos.hpp"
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
  EXPECT_EQ(c.configuracao.versao, "0.3.4");
  EXPECT_EQ(c.configuracao.identificador, "br.com.pirela.app");
  EXPECT_EQ(c.configuracao.capacidades, std::vector<std::string>{"janela"});
  EXPECT_EQ(c.configuracao.pasta_da_web, "../../web/out");
  EXPECT_EQ(c.configuracao.icones_do_instalador, (std::vector<std::string>{"icons/icon.ico", "icons/icon.png"}));
  EXPECT_TRUE(c.configuracao.servicos.contains("updater"));
  EXPECT_EQ(c.pacote.nome, "Pirela");
  EXPECT_EQ(c.pacote.versao, (VersaoSemantica{0, 3, 4, "", ""}));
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

struct CasoDeVersao {
  const char* texto;
  std::optional<VersaoSemantica> esperado;
};

class Versao : public testing::TestWithParam<CasoDeVersao> {};

TEST_P(Versao, Analisa) {
  EXPECT_EQ(analisar_versao(GetParam().texto), GetParam().esperado) << GetParam().texto;
}

INSTANTIATE_TEST_SUITE_P(Casos, Versao,
                         testing::Values(CasoDeVersao{"0.3.4", VersaoSemantica{0, 3, 4, "", ""}},
                                         CasoDeVersao{"10.20.30", VersaoSemantica{10, 20, 30, "", ""}},
                                         CasoDeVersao{"1.0.0-beta.2+build.7", VersaoSemantica{1, 0, 0, "beta.2", "build.7"}},
                                         CasoDeVersao{"0.3", std::nullopt}, CasoDeVersao{"0.3.4.5", std::nullopt},
                                         CasoDeVersao{"01.3.4", std::nullopt}, CasoDeVersao{"v0.3.4", std::nullopt},
                                         CasoDeVersao{"1.0.0-01", std::nullopt}, CasoDeVersao{"1.0.0-", std::nullopt},
                                         CasoDeVersao{"", std::nullopt}));

}  // namespace
