// The first-run step over the Run-key entry, its marker in the roaming
// application data of the identifier.
#include "main/primeira_execucao.hpp"
#include "pastas/pastas.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring largo(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool valor_run_existe(const std::string& identificador) {
  return RegGetValueW(HKEY_CURRENT_USER, kRun, largo(identificador).c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                      nullptr) == ERROR_SUCCESS;
}

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

fs::path appdata_roaming() {
  wchar_t pasta[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", pasta, MAX_PATH);
  return n > 0 && n < MAX_PATH ? fs::path(pasta) : fs::path();
}

class PrimeiraExecucaoWindows : public testing::Test {
 protected:
  void SetUp() override {
    auto pasta = pirela::plataforma::pasta_de_dados_do_app(id);
    ASSERT_TRUE(pasta);
    dados = pasta.valor();
  }
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, largo(id).c_str());
    std::error_code erro;
    fs::remove_all(dados, erro);
  }
  // Each test its own identifier: the tests of this program run side by side.
  std::string id = "br.com.pirela.teste" + std::to_string(GetCurrentProcessId()) + "x" +
                   std::to_string(std::random_device{}());
  fs::path dados;
};

TEST_F(PrimeiraExecucaoWindows, LigaNaPrimeiraVezEDeixaOMarcadorNosDadosDoApp) {
  EXPECT_EQ(dados, appdata_roaming() / id);
  pirela::plataforma::AutoInicio servico({"--oculto"}, id, "Pirela", "C:\\Program Files\\Pirela\\pirela.exe");
  ASSERT_FALSE(valor_run_existe(id));

  pirela::primeira_execucao(dados, &servico);
  EXPECT_TRUE(valor_run_existe(id));
  EXPECT_TRUE(servico.ativo().valor());
  EXPECT_EQ(ler(dados / "abrir-com-o-sistema-padrao"), "1");

  // A second run does nothing: the entry the user removed stays removed.
  ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, largo(id).c_str()), ERROR_SUCCESS);
  pirela::primeira_execucao(dados, &servico);
  EXPECT_FALSE(valor_run_existe(id));
  EXPECT_FALSE(servico.ativo().valor());
  EXPECT_EQ(ler(dados / "abrir-com-o-sistema-padrao"), "1");
}

}  // namespace
