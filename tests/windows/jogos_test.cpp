// Game detection on Windows: ICU's lower-casing as cross-built, and a started
// child found through the Toolhelp process list.
#include "apoio.hpp"
#include "jogos/jogo_aberto.hpp"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

namespace pirela::jogos {
namespace {

namespace fs = std::filesystem;

std::vector<processos::Processo> tabela(const std::vector<std::string>& nomes) {
  std::vector<processos::Processo> t;
  std::uint32_t n = 100;
  for (const auto& nome : nomes) t.push_back({n++, nome});
  return t;
}

struct Caso {
  const char* nome;
  std::string executavel;
  std::string processo;
  Json esperado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

// The cases that hang on full default lower-casing, which the library brings,
// all under a Turkish default locale that the mapping must not follow.
class Minusculas : public testing::TestWithParam<Caso> {
 protected:
  void SetUp() override {
    UErrorCode erro = U_ZERO_ERROR;
    uloc_setDefault("tr_TR", &erro);
    ASSERT_TRUE(U_SUCCESS(erro));
  }
  void TearDown() override {
    UErrorCode erro = U_ZERO_ERROR;
    uloc_setDefault(antes_.c_str(), &erro);
  }
  std::string antes_ = uloc_getDefault();
};

TEST_P(Minusculas, ComparaOsNomesEmMinusculas) {
  const auto& c = GetParam();
  auto r = jogo_aberto({c.executavel}, [&] { return tabela({"System", c.processo}); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Minusculas,
    testing::Values(Caso{"ascii", "GAME.EXE", "Game.exe", "game.exe"},
                    Caso{"capital_i_not_dotless", "INSTALADOR.EXE", "instalador.exe", "instalador.exe"},
                    Caso{"non_ascii_letters", "JOGÃO.EXE", "jogão.exe", "jogão.exe"},
                    Caso{"sigma_before_extension_is_small", "ΟΔΟΣ.EXE", "οδοσ.exe", "οδοσ.exe"},
                    Caso{"final_sigma_at_word_end", "ΟΔΟΣ", "οδος", "οδος"},
                    Caso{"final_sigma_not_small_sigma", "ΟΔΟΣ", "οδοσ", nullptr},
                    Caso{"dotted_capital_i_one_to_many", "İ.exe", "i\u0307.exe", "i\u0307.exe"},
                    Caso{"dotted_capital_i_not_plain_i", "İ.exe", "i.exe", nullptr},
                    Caso{"no_case_folding", "straße.exe", "STRASSE.EXE", nullptr},
                    Caso{"invalid_utf8_never_matches", "\xed\xa0\x80.exe", "\xed\xa0\x80.exe", nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(JogoAberto, FilhoIniciadoEEncontradoPeloNomeDaImagem) {
  testes::PastaTemporaria pasta;
  const std::string nome = "Jogão-ΟΔΟΣ.EXE";
  const fs::path programa = pasta.caminho() / fs::path(std::u8string(nome.begin(), nome.end()));
  fs::copy_file(testes::pasta_dos_programas() / "windows_processo_parado.exe", programa);
  {
    testes::Filho filho(programa);
    ASSERT_TRUE(filho.iniciou());
    EXPECT_EQ(jogo_aberto({"JOGÃO-ΟΔΟΣ.EXE", "outro.exe"}).valor(), "jogão-οδοσ.exe");
    EXPECT_EQ(jogo_aberto({"jogão-οδος.exe"}).valor(), Json(nullptr));
  }
  // Wine takes an ended process off its list a moment after the wait returns.
  auto depois = jogo_aberto({"JOGÃO-ΟΔΟΣ.EXE"}).valor();
  for (int i = 0; i < 100 && depois != Json(nullptr); ++i) {
    Sleep(50);
    depois = jogo_aberto({"JOGÃO-ΟΔΟΣ.EXE"}).valor();
  }
  EXPECT_EQ(depois, Json(nullptr));
}

}  // namespace
}  // namespace pirela::jogos
