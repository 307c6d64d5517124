// The process list from Toolhelp: a started child is found by its image name.
#include "apoio.hpp"
#include "processos/processos.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pirela::processos {
namespace {

namespace fs = std::filesystem;

bool listado(const std::vector<Processo>& tabela, DWORD numero, const std::string& nome) {
  return std::any_of(tabela.begin(), tabela.end(),
                     [&](const Processo& p) { return p.numero == numero && p.nome == nome; });
}

class NomeDeImagem : public testing::TestWithParam<const char*> {};

// The file name with its extension and without its folder, as UTF-8.
TEST_P(NomeDeImagem, FilhoIniciadoApareceComONomeDoArquivo) {
  testes::PastaTemporaria pasta;
  const std::string nome = GetParam();
  const fs::path programa = pasta.caminho() / fs::path(std::u8string(nome.begin(), nome.end()));
  fs::copy_file(testes::pasta_dos_programas() / "windows_processo_parado.exe", programa);
  DWORD numero = 0;
  {
    testes::Filho filho(programa);
    ASSERT_TRUE(filho.iniciou());
    numero = filho.numero();
    EXPECT_TRUE(listado(instantaneo(), numero, nome));
  }
  // Each call is a fresh snapshot: the ended child is gone.
  EXPECT_FALSE(listado(instantaneo(), numero, nome));
}

INSTANTIATE_TEST_SUITE_P(Casos, NomeDeImagem, testing::Values("Parado.exe", "jogão-ΟΔΟΣ.EXE", "😀 jogo.exe"));

TEST(Processos, OProprioProcessoEstaNaLista) {
  const auto tabela = instantaneo();
  EXPECT_TRUE(listado(tabela, GetCurrentProcessId(), "windows_processos.exe"));
}

}  // namespace
}  // namespace pirela::processos
