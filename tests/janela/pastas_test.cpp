// The known folders from the XDG settings.
#include "pastas/pastas.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A throw-away home and config folder for the whole process, before GLib
// reads (and caches) them.
const fs::path CASA = [] {
  char modelo[] = "/tmp/janela-pastas-XXXXXX";
  fs::path p = mkdtemp(modelo);
  setenv("HOME", p.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (p / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (p / "dados").c_str(), 1);
  return p;
}();

struct Limpeza : testing::Environment {
  void TearDown() override { fs::remove_all(CASA); }
};
const auto* const LIMPEZA = testing::AddGlobalTestEnvironment(new Limpeza);

TEST(Pastas, DadosDoAppFicamNaPastaDeDadosDoUsuario) {
  auto pasta = pirela::plataforma::pasta_de_dados_do_app("br.com.pirela.app");
  ASSERT_TRUE(pasta);
  EXPECT_EQ(pasta.valor(), CASA / "dados" / "br.com.pirela.app");
  EXPECT_FALSE(pirela::plataforma::pasta_de_dados_do_app(""));
}

TEST(Pastas, DownloadsVemDosDiretoriosDoUsuarioOuFalta) {
  // GLib reads the user's folders from the config folder it settled on.
  const fs::path config = CASA / "config";
  ASSERT_EQ(fs::path(g_get_user_config_dir()), config);
  fs::create_directories(config);
  const fs::path arquivo = config / "user-dirs.dirs";
  const bool existia = fs::exists(arquivo);
  ASSERT_FALSE(existia) << "the test needs a throw-away config folder, found " << arquivo;

  // No Downloads entry: a failure, not a made-up folder.
  std::ofstream(arquivo) << "XDG_DESKTOP_DIR=\"$HOME/Mesa\"\n";
  g_reload_user_special_dirs_cache();
  EXPECT_FALSE(pirela::plataforma::pasta_de_downloads());

  std::ofstream(arquivo, std::ios::trunc) << "XDG_DOWNLOAD_DIR=\"$HOME/Baixados\"\n";
  g_reload_user_special_dirs_cache();
  auto baixados = pirela::plataforma::pasta_de_downloads();
  ASSERT_TRUE(baixados);
  EXPECT_EQ(baixados.valor(), CASA / "Baixados");
  fs::remove(arquivo);
}

}  // namespace
