// The hidden start and the first-run marker of the setup hook.
#include "main/preparar_app.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct CasoOculto {
  std::vector<std::string> argumentos;
  bool oculto;
};

class InicioOculto : public testing::TestWithParam<CasoOculto> {};

TEST_P(InicioOculto, SoOArgumentoExato) {
  EXPECT_EQ(pirela::iniciar_oculto(GetParam().argumentos), GetParam().oculto);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, InicioOculto,
    testing::Values(CasoOculto{{"/usr/bin/pirela"}, false}, CasoOculto{{"/usr/bin/pirela", "--oculto"}, true},
                    CasoOculto{{"/usr/bin/pirela", "a", "--oculto", "b"}, true}, CasoOculto{{"--oculto"}, true},
                    CasoOculto{{"/usr/bin/pirela", "--OCULTO"}, false},
                    CasoOculto{{"/usr/bin/pirela", "--oculto=1"}, false},
                    CasoOculto{{"/usr/bin/pirela", "-oculto"}, false},
                    CasoOculto{{"/usr/bin/pirela", " --oculto"}, false},
                    CasoOculto{{"/usr/bin/pirela", "--oculto\xff"}, false}, CasoOculto{{}, false}));

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// GLib reads XDG_CONFIG_HOME once per process: one throw-away folder for all tests.
void config_do_processo() {
  static const std::string pasta = [] {
    char modelo[] = "/tmp/janela-preparo-config-XXXXXX";
    std::string p = mkdtemp(modelo);
    setenv("XDG_CONFIG_HOME", p.c_str(), 1);
    return p;
  }();
  (void)pasta;
}

class PrimeiraExecucao : public testing::Test {
 protected:
  void SetUp() override {
    config_do_processo();
    char modelo[] = "/tmp/janela-preparo-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    raiz_ = modelo;
    dados_ = raiz_ / "dados" / "br.com.pirela.app";
  }
  void TearDown() override { fs::remove_all(raiz_); }
  pirela::plataforma::AutoInicio autoinicio(const std::string& executavel = "/opt/pirela/pirela") {
    // The test's own config folder is where the entry would go.
    return pirela::plataforma::AutoInicio({"--oculto"}, "br.com.pirela.app", "Pirela", executavel);
  }
  fs::path raiz_;
  fs::path dados_;
};

TEST_F(PrimeiraExecucao, LigaUmaVezEDeixaOMarcador) {
  auto servico = autoinicio();
  pirela::primeira_execucao(dados_, &servico);
  EXPECT_EQ(ler(dados_ / "abrir-com-o-sistema-padrao"), "1");
  ASSERT_FALSE(servico.caminho_da_entrada().empty());
  const fs::path entrada = servico.caminho_da_entrada();
  EXPECT_TRUE(fs::exists(entrada));

  // The user turns it off: later starts leave it off.
  ASSERT_TRUE(servico.desativar());
  pirela::primeira_execucao(dados_, &servico);
  EXPECT_FALSE(fs::exists(entrada));

  // The marker removed by hand: the next start turns it on again.
  fs::remove(dados_ / "abrir-com-o-sistema-padrao");
  pirela::primeira_execucao(dados_, &servico);
  EXPECT_TRUE(fs::exists(entrada));
  EXPECT_EQ(ler(dados_ / "abrir-com-o-sistema-padrao"), "1");
  ASSERT_TRUE(servico.desativar());
}

TEST_F(PrimeiraExecucao, FalhaAoLigarAindaGravaOMarcador) {
  pirela::plataforma::AutoInicio sem_configuracao({"--oculto"});
  pirela::primeira_execucao(dados_, &sem_configuracao);
  EXPECT_EQ(ler(dados_ / "abrir-com-o-sistema-padrao"), "1");
}

TEST_F(PrimeiraExecucao, UmaPastaComONomeDoMarcadorContaComoMarcador) {
  fs::create_directories(dados_ / "abrir-com-o-sistema-padrao");
  auto servico = autoinicio();
  pirela::primeira_execucao(dados_, &servico);
  EXPECT_TRUE(fs::is_directory(dados_ / "abrir-com-o-sistema-padrao"));
  EXPECT_FALSE(fs::exists(servico.caminho_da_entrada()));
}

}  // namespace
