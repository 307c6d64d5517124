// The opener hands a URL to the shell's handler for its scheme; a fixture
// handler, put in place of the prefix's https handler for the test (Wine reads
// handlers from the classes root only), records what it was given.
#include "abridor/abridor.hpp"
#include "apoio.hpp"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class AbridorWindows : public testing::Test {
 protected:
  void SetUp() override {
    registro_ = pasta_.caminho() / "registro.txt";
    SetEnvironmentVariableW(L"PIRELA_TESTE_REGISTRO", registro_.c_str());
    const std::wstring comando =
        L"\"" + (pirela::testes::pasta_dos_programas() / "windows_registrador.exe").wstring() + L"\" \"%1\"";
    wchar_t anterior[1024];
    DWORD tamanho = sizeof anterior;
    if (RegGetValueW(HKEY_CLASSES_ROOT, kComando, nullptr, RRF_RT_REG_SZ, nullptr, anterior, &tamanho) == ERROR_SUCCESS)
      anterior_ = anterior;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, kComando, nullptr, REG_SZ, comando.c_str(),
                              static_cast<DWORD>((comando.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegSetKeyValueW(HKEY_CLASSES_ROOT, kComando, nullptr, REG_SZ, anterior_.c_str(),
                    static_cast<DWORD>((anterior_.size() + 1) * sizeof(wchar_t)));
  }

  static constexpr const wchar_t* kComando = L"https\\shell\\open\\command";
  std::wstring anterior_;
  pirela::testes::PastaTemporaria pasta_;
  fs::path registro_;
};

TEST_F(AbridorWindows, EntregaAUrlAoManipuladorDoEsquema) {
  const std::string url = "https://exemplo.com.br/caminho?q=a b&ç=1#fim";
  ASSERT_TRUE(pirela::plataforma::abrir_url(url));
  auto registro = pirela::testes::esperar_arquivo(registro_);
  ASSERT_TRUE(registro) << "the handler was not started";
  EXPECT_NE(registro->find("\n" + url + "\n"), std::string::npos) << *registro;
}

class Recusados : public testing::TestWithParam<const char*> {};

// Only what a page's link may open reaches the shell: never a file or a program.
TEST_P(Recusados, NaoChegamAoShell) { EXPECT_FALSE(pirela::plataforma::abrir_url(GetParam())); }

INSTANTIATE_TEST_SUITE_P(Casos, Recusados,
                         testing::Values("", "C:\\Windows\\notepad.exe", "notepad.exe", "file:///C:/Windows/notepad.exe",
                                         "javascript:alert(1)", "-https://exemplo.com.br", "https\xFF://x"));

}  // namespace
