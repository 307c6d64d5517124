// The XDG autostart entry: enable, is-enabled, disable.
#include "autoinicio/autoinicio.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class AutoInicioXdg : public testing::Test {
 protected:
  void SetUp() override {
    char modelo[] = "/tmp/janela-autoinicio-XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta_ = modelo;
    // GLib reads XDG_CONFIG_HOME once per process: every test shares this one.
    static const std::string config = (fs::path(pasta_) / "config").string();
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    config_ = fs::path(g_get_user_config_dir());
    fs::remove_all(config_ / "autostart");
  }
  void TearDown() override { fs::remove_all(pasta_); }
  fs::path pasta_;
  fs::path config_;
};

TEST_F(AutoInicioXdg, LigaVerificaEDesliga) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, "br.com.pirela.app", "Pirela", "/opt/pirela/pirela");
  const fs::path entrada = config_ / "autostart" / "br.com.pirela.app.desktop";
  EXPECT_EQ(servico.caminho_da_entrada(), entrada.string());

  auto antes = servico.ativo();
  ASSERT_TRUE(antes);
  EXPECT_FALSE(antes.valor());

  ASSERT_TRUE(servico.ativar());
  const std::string texto = ler(entrada);
  EXPECT_NE(texto.find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(texto.find("Type=Application\n"), std::string::npos);
  EXPECT_NE(texto.find("Exec=\"/opt/pirela/pirela\" \"--oculto\"\n"), std::string::npos) << texto;
  EXPECT_TRUE(servico.ativo().valor());
  // Turning it on twice is still one entry.
  ASSERT_TRUE(servico.ativar());
  EXPECT_TRUE(servico.ativo().valor());

  ASSERT_TRUE(servico.desativar());
  EXPECT_FALSE(fs::exists(entrada));
  EXPECT_FALSE(servico.ativo().valor());
  // Turning off what is off is not a failure.
  EXPECT_TRUE(servico.desativar());
}

TEST_F(AutoInicioXdg, CaminhoComCaracteresReservadosFicaCitado) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, "br.com.pirela.app", "Pirela", "/opt/meu \"app\"/$x%/pirela");
  ASSERT_TRUE(servico.ativar());
  const std::string texto = ler(config_ / "autostart" / "br.com.pirela.app.desktop");
  // Quoted, with " and $ escaped (backslash doubled as a string value) and % doubled.
  EXPECT_NE(texto.find(R"(Exec="/opt/meu \\"app\\"/\\$x%%/pirela" "--oculto")"), std::string::npos) << texto;
}

TEST_F(AutoInicioXdg, EntradaDesligadaPeloDesktopNaoContaComoLigada) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, "br.com.pirela.app", "Pirela", "/opt/pirela/pirela");
  const fs::path entrada = config_ / "autostart" / "br.com.pirela.app.desktop";
  for (const char* desligada : {"Hidden=true\n", "X-GNOME-Autostart-enabled=false\n"}) {
    fs::create_directories(entrada.parent_path());
    std::ofstream(entrada) << "[Desktop Entry]\nType=Application\nExec=/opt/pirela/pirela\n" << desligada;
    EXPECT_FALSE(servico.ativo().valor()) << desligada;
    // Turning it on writes a fresh entry.
    ASSERT_TRUE(servico.ativar());
    EXPECT_TRUE(servico.ativo().valor());
  }
  ASSERT_TRUE(servico.desativar());
}

TEST_F(AutoInicioXdg, QuebraDeLinhaNaoViraOutraChave) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, "br.com.pirela.app", "Pirela", "/opt/x\nExec=/bin/mal");
  EXPECT_FALSE(servico.ativar());
  EXPECT_FALSE(fs::exists(config_ / "autostart" / "br.com.pirela.app.desktop"));
}

TEST_F(AutoInicioXdg, PastaQueNaoPodeSerCriadaFalha) {
  // A file where the autostart folder should be.
  fs::create_directories(config_);
  std::ofstream(config_ / "autostart") << "x";
  pirela::plataforma::AutoInicio servico({"--oculto"}, "br.com.pirela.app", "Pirela", "/opt/pirela/pirela");
  EXPECT_FALSE(servico.ativar());
  fs::remove(config_ / "autostart");
}

TEST(AutoInicioSemConfiguracao, FalhaSemIdentificador) {
  pirela::plataforma::AutoInicio servico({"--oculto"});
  EXPECT_FALSE(servico.ativar());
  EXPECT_FALSE(servico.desativar());
  EXPECT_FALSE(servico.ativo());
}

}  // namespace
