// The credential vault against the real keyring (run inside scripts/com-servicos).
#include "cofre/cofre.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

namespace pirela::cofre {
namespace {

// Each run gets its own service name, so parallel runs never share an entry.
std::string servico_desta_execucao() {
  return "br.com.pirela.app.teste." + std::to_string(getpid()) + "." + std::to_string(std::random_device{}());
}

class Cofre : public testing::Test {
 protected:
  void SetUp() override {
    auto e = abrir_entrada(servico_desta_execucao(), "refresh");
    ASSERT_TRUE(e);
    entrada = *e;
  }
  void TearDown() override { (void)apagar(entrada); }
  Entrada entrada;
};

TEST(AbrirEntrada, RecusaNomesQueOArmazemNaoGuarda) {
  EXPECT_TRUE(abrir_entrada("br.com.pirela.app", "refresh"));
  EXPECT_FALSE(abrir_entrada("", "refresh"));
  EXPECT_FALSE(abrir_entrada(std::string("a\0b", 3), "refresh"));
  EXPECT_FALSE(abrir_entrada("a\xFF", "refresh"));
}

TEST_F(Cofre, GuardaSubstituiLeEApaga) {
  EXPECT_FALSE(ler(entrada));
  EXPECT_FALSE(apagar(entrada)) << "nothing stored is a failure the callers drop";
  ASSERT_TRUE(guardar(entrada, "primeiro"));
  ASSERT_TRUE(guardar(entrada, "segundo"));
  EXPECT_EQ(ler(entrada), "segundo");
  EXPECT_TRUE(apagar(entrada));
  EXPECT_FALSE(ler(entrada));
}

TEST_F(Cofre, EntradasDeOutroUsuarioOuServicoNaoSeMisturam) {
  auto outro_usuario = abrir_entrada(entrada.servico, "outro");
  auto outro_servico = abrir_entrada(entrada.servico + ".b", "refresh");
  ASSERT_TRUE(outro_usuario && outro_servico);
  ASSERT_TRUE(guardar(entrada, "meu"));
  EXPECT_FALSE(ler(*outro_usuario));
  EXPECT_FALSE(ler(*outro_servico));
}

struct CasoDeSegredo {
  const char* nome;
  std::string segredo;
  bool aceito;
};

class SegredosGuardados : public Cofre, public testing::WithParamInterface<CasoDeSegredo> {};

TEST_P(SegredosGuardados, VoltamIguaisOuSaoRecusados) {
  ASSERT_TRUE(guardar(entrada, "anterior"));
  EXPECT_EQ(guardar(entrada, GetParam().segredo), GetParam().aceito);
  if (GetParam().aceito) {
    EXPECT_EQ(ler(entrada), GetParam().segredo);
  }
}

// 1280 UTF-16 code units is the most the store takes; a character outside the
// Basic Multilingual Plane takes two of them.
INSTANTIATE_TEST_SUITE_P(
    Casos, SegredosGuardados,
    testing::Values(CasoDeSegredo{"vazio", "", true}, CasoDeSegredo{"com_nulo", std::string("a\0b", 3), true},
                    CasoDeSegredo{"nao_ascii", "ç€😀", true}, CasoDeSegredo{"no_limite", std::string(1280, 'x'), true},
                    CasoDeSegredo{"acima_do_limite", std::string(1281, 'x'), false},
                    CasoDeSegredo{"limite_com_par_substituto", std::string(1278, 'x') + "😀", true},
                    CasoDeSegredo{"par_substituto_passa_do_limite", std::string(1279, 'x') + "😀", false},
                    CasoDeSegredo{"multibyte_conta_por_unidade", [] {
                                    std::string s;
                                    for (int i = 0; i < 1280; ++i) s += "ç";
                                    return s;
                                  }(), true},
                    CasoDeSegredo{"nao_utf8", "a\xFF", false}),
    [](const auto& info) { return std::string(info.param.nome); });

// The stored form, as any Secret Service tool sees it: attributes service and
// username, the secret's bytes as given.
std::string secret_tool(const std::string& argumentos, const std::string& entrada = "") {
  const std::string comando = (entrada.empty() ? "" : "printf '" + entrada + "' | ") + "secret-tool " + argumentos;
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) saida.append(buf, n);
    pclose(p);
  }
  return saida;
}

TEST_F(Cofre, FormaGuardadaVistaDeFora) {
  ASSERT_TRUE(guardar(entrada, "tok\xC3\xA7"));
  EXPECT_EQ(secret_tool("lookup service " + entrada.servico + " username refresh"), "tok\xC3\xA7");
  secret_tool("store --label=fora service " + entrada.servico + " username refresh", "de-fora");
  EXPECT_EQ(ler(entrada), "de-fora");
}

TEST_F(Cofre, SegredoQueNaoETextoLeComoNada) {
  // Another writer may have left bytes that are not UTF-8 under our names.
  secret_tool("store --label=fora service " + entrada.servico + " username refresh", "\\303\\050\\377");
  ASSERT_FALSE(secret_tool("lookup service " + entrada.servico + " username refresh").empty());
  EXPECT_FALSE(ler(entrada));
}

}  // namespace
}  // namespace pirela::cofre
