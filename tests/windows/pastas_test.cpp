// The known folders as the shell gives them: roaming application data and Downloads.
#include "pastas/pastas.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

fs::path variavel(const wchar_t* nome) {
  const wchar_t* valor = _wgetenv(nome);
  return valor ? fs::path(valor) : fs::path();
}

TEST(Pastas, DadosDoAppFicamNaPastaDeDadosRoaming) {
  const fs::path roaming = variavel(L"APPDATA");
  ASSERT_FALSE(roaming.empty());
  auto pasta = pirela::plataforma::pasta_de_dados_do_app("br.com.pirela.app");
  ASSERT_TRUE(pasta);
  EXPECT_TRUE(fs::equivalent(pasta.valor().parent_path(), roaming));
  EXPECT_EQ(pasta.valor().filename(), "br.com.pirela.app");
  // The identifier is UTF-8; the path holds the same characters.
  auto acentuada = pirela::plataforma::pasta_de_dados_do_app("br.com.piréla");
  ASSERT_TRUE(acentuada);
  EXPECT_EQ(acentuada.valor().filename().wstring(), L"br.com.pir\u00e9la");
  EXPECT_FALSE(pirela::plataforma::pasta_de_dados_do_app(""));
}

TEST(Pastas, DownloadsFicaNaPastaDoUsuario) {
  const fs::path perfil = variavel(L"USERPROFILE");
  ASSERT_FALSE(perfil.empty());
  auto baixados = pirela::plataforma::pasta_de_downloads();
  ASSERT_TRUE(baixados);
  EXPECT_TRUE(baixados.valor().is_absolute());
  EXPECT_EQ(baixados.valor().parent_path().wstring().find(perfil.wstring()), 0u) << baixados.valor();
}

}  // namespace
