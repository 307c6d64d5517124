// The Run-key entry: enable, is-enabled, disable, and the command line it holds.
#include "autoinicio/autoinicio.hpp"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <random>

namespace {

constexpr const wchar_t* kRun = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kAprovados = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Each test gets its own identifier: tests of this program run side by side.
std::string identificador_novo() {
  return "br.com.pirela.teste" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(std::random_device{}());
}

std::wstring largo(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::optional<std::wstring> valor_run(const std::string& identificador) {
  wchar_t dados[2048];
  DWORD tamanho = sizeof dados;
  if (RegGetValueW(HKEY_CURRENT_USER, kRun, largo(identificador).c_str(), RRF_RT_REG_SZ, nullptr, dados, &tamanho) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(dados);
}

std::vector<std::wstring> separar(const std::wstring& linha) {
  int n = 0;
  LPWSTR* lista = CommandLineToArgvW(linha.c_str(), &n);
  std::vector<std::wstring> partes(lista, lista + n);
  LocalFree(lista);
  return partes;
}

class AutoInicioWindows : public testing::Test {
 protected:
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kRun, largo(id).c_str());
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kAprovados, largo(id).c_str());
  }
  std::string id = identificador_novo();
};

TEST_F(AutoInicioWindows, LigaVerificaEDesliga) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, id, "Pirela", "C:\\Program Files\\Pirela\\pirela.exe");
  EXPECT_EQ(servico.caminho_da_entrada(), "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\" + id);
  auto antes = servico.ativo();
  ASSERT_TRUE(antes);
  EXPECT_FALSE(antes.valor());

  ASSERT_TRUE(servico.ativar());
  EXPECT_EQ(valor_run(id), L"\"C:\\Program Files\\Pirela\\pirela.exe\" \"--oculto\"");
  EXPECT_TRUE(servico.ativo().valor());
  ASSERT_TRUE(servico.ativar()) << "turning it on twice is still one entry";
  EXPECT_TRUE(servico.ativo().valor());

  ASSERT_TRUE(servico.desativar());
  EXPECT_FALSE(valor_run(id));
  EXPECT_FALSE(servico.ativo().valor());
  EXPECT_TRUE(servico.desativar()) << "turning off what is off is not a failure";
}

TEST_F(AutoInicioWindows, SemConfiguracaoFalha) {
  pirela::plataforma::AutoInicio servico({"--oculto"});
  EXPECT_FALSE(servico.ativar());
  EXPECT_FALSE(servico.desativar());
  EXPECT_FALSE(servico.ativo());
}

struct CasoDeLinha {
  const char* nome;
  std::string executavel;
  std::vector<std::string> argumentos;
};

class LinhaDeComando : public AutoInicioWindows, public testing::WithParamInterface<CasoDeLinha> {};

// What the system starts at logon splits back into the same program and arguments.
TEST_P(LinhaDeComando, VoltaAosMesmosArgumentos) {
  const auto& c = GetParam();
  pirela::plataforma::AutoInicio servico(c.argumentos, id, "Pirela", c.executavel);
  ASSERT_TRUE(servico.ativar());
  auto linha = valor_run(id);
  ASSERT_TRUE(linha);
  std::vector<std::wstring> esperado;
  esperado.push_back(largo(c.executavel));
  for (const auto& a : c.argumentos) esperado.push_back(largo(a));
  EXPECT_EQ(separar(*linha), esperado) << std::string(linha->begin(), linha->end());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LinhaDeComando,
    testing::Values(CasoDeLinha{"oculto", "C:\\Pirela\\pirela.exe", {"--oculto"}},
                    CasoDeLinha{"espacos", "C:\\Program Files (x86)\\Meu Pirela\\pirela.exe", {"--oculto", "a b"}},
                    CasoDeLinha{"aspas_e_barras", "C:\\p\\pirela.exe", {"x\"y", "fim\\", "c:\\a\\\"b"}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(AutoInicioWindows, DesligadaNasConfiguracoesDeInicioNaoContaComoLigada) {
  pirela::plataforma::AutoInicio servico({"--oculto"}, id, "Pirela", "C:\\Pirela\\pirela.exe");
  ASSERT_TRUE(servico.ativar());
  const BYTE desligada[12] = {0x03};
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kAprovados, largo(id).c_str(), REG_BINARY, desligada, sizeof desligada),
            ERROR_SUCCESS);
  EXPECT_FALSE(servico.ativo().valor());
  // Turning it on through the service turns it on for the system as well.
  ASSERT_TRUE(servico.ativar());
  EXPECT_TRUE(servico.ativo().valor());
}

}  // namespace
