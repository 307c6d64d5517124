#include "jogos/jogo_aberto.hpp"

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace pirela::jogos {
namespace {

using processos::Processo;

std::vector<Processo> tabela(std::vector<std::string> nomes) {
  std::vector<Processo> t;
  std::uint32_t n = 100;
  for (auto& nome : nomes) t.push_back({n++, std::move(nome)});
  return t;
}

std::vector<std::string> repetido(std::size_t vezes, const std::string& nome) {
  return std::vector<std::string>(vezes, nome);
}

std::vector<std::string> juntar(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Caso {
  const char* nome;
  std::vector<std::string> executaveis;
  std::vector<std::string> processos;
  Json esperado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class Correspondencia : public ::testing::TestWithParam<Caso> {};

TEST_P(Correspondencia, AnswersTheSmallestLowerCasedRunningName) {
  const auto& c = GetParam();
  auto r = jogo_aberto(c.executaveis, [&] { return tabela(c.processos); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), c.esperado);
}

std::vector<std::string> seiscentos_com_o_501o() {
  std::vector<std::string> v;
  for (int i = 0; i < 600; ++i) v.push_back("jogo" + std::to_string(i) + ".exe");
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Correspondencia,
    ::testing::Values(
        Caso{"upper_list_mixed_process", {"GAME.EXE"}, {"init", "Game.exe"}, "game.exe"},
        Caso{"two_processes_one_game", {"game.exe"}, {"game.exe", "Game.exe"}, "game.exe"},
        Caso{"non_ascii_letters", {"JOGÃO.EXE"}, {"jogão.exe"}, "jogão.exe"},
        Caso{"ascii_only_would_miss", {"jogão.exe"}, {"JOGÃO.EXE"}, "jogão.exe"},
        // Σ is final sigma after a letter with no letter after it; the dot is
        // case-ignorable, so before ".EXE" it is small sigma.
        Caso{"sigma_before_extension_is_small", {"ΟΔΟΣ.EXE"}, {"οδοσ.exe"}, "οδοσ.exe"},
        Caso{"final_sigma_at_word_end", {"ΟΔΟΣ"}, {"οδος"}, "οδος"},
        Caso{"final_sigma_not_small_sigma", {"ΟΔΟΣ"}, {"οδοσ"}, nullptr},
        Caso{"sigma_alone_is_small", {"Σ.exe"}, {"σ.exe"}, "σ.exe"},
        // İ lower-cases to i + combining dot, not to i (that would be folding or a locale).
        Caso{"dotted_capital_i_one_to_many", {"İ.exe"}, {"i\u0307.exe"}, "i\u0307.exe"},
        Caso{"dotted_capital_i_not_plain_i", {"İ.exe"}, {"i.exe"}, nullptr},
        Caso{"no_case_folding", {"straße.exe"}, {"STRASSE.EXE"}, nullptr},
        Caso{"smallest_whatever_the_order", {"b.exe", "a.exe"}, {"b.exe", "a.exe"}, "a.exe"},
        Caso{"smallest_other_order", {"a.exe", "b.exe"}, {"a.exe", "b.exe"}, "a.exe"},
        Caso{"prefix_sorts_first", {"game.exe2", "game.exe"}, {"game.exe2", "game.exe"}, "game.exe"},
        Caso{"bytewise_not_by_code_point_order_of_letters", {"é.exe", "z.exe"}, {"é.exe", "z.exe"}, "z.exe"},
        Caso{"missing_extension", {"game"}, {"game.exe"}, nullptr},
        Caso{"space_around", {" game.exe", "game.exe "}, {"game.exe"}, nullptr},
        Caso{"folder_in_front", {"C:\\Jogos\\game.exe", "/opt/game.exe"}, {"game.exe"}, nullptr},
        Caso{"only_empty_strings_no_empty_process", {"", ""}, {"game.exe"}, nullptr},
        Caso{"empty_string_matches_empty_name", {""}, {"game.exe", ""}, ""},
        Caso{"invalid_utf8_process_never_matches", {"\xed\xa0\x80.exe"}, {"\xed\xa0\x80.exe"}, nullptr},
        Caso{"limit_ignores_the_501st", seiscentos_com_o_501o(), {"jogo500.exe"}, nullptr},
        Caso{"limit_keeps_the_500th", seiscentos_com_o_501o(), {"jogo499.exe"}, "jogo499.exe"},
        Caso{"repeats_use_up_places", juntar(repetido(500, "fora.exe"), {"game.exe"}), {"game.exe"}, nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

// Turkish would map I to dotless ı; the mapping must not follow the locale.
TEST(JogoAberto, LowerCasingIgnoresTheLocale) {
  UErrorCode erro = U_ZERO_ERROR;
  const std::string antes = uloc_getDefault();
  uloc_setDefault("tr_TR", &erro);
  ASSERT_TRUE(U_SUCCESS(erro));
  EXPECT_EQ(minusculas("INSTALADOR.EXE"), "instalador.exe");
  EXPECT_EQ(minusculas("İ"), "i\u0307");
  uloc_setDefault(antes.c_str(), &erro);
}

TEST(JogoAberto, EmptyListTakesNoSnapshot) {
  int leituras = 0;
  auto r = jogo_aberto({}, [&] {
    ++leituras;
    return tabela({"game.exe"});
  });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), Json(nullptr));
  EXPECT_EQ(leituras, 0);
}

TEST(JogoAberto, OneSnapshotPerCall) {
  int leituras = 0;
  auto ler = [&] {
    ++leituras;
    return tabela({"a.exe"});
  };
  EXPECT_EQ(jogo_aberto({"a.exe", "b.exe"}, ler).valor(), "a.exe");
  EXPECT_EQ(jogo_aberto({""}, ler).valor(), Json(nullptr));
  EXPECT_EQ(leituras, 2);
}

TEST(JogoAberto, AnswerIsWrittenWithoutEscapingNonAscii) {
  auto r = jogo_aberto({"JOGÃO.EXE"}, [] { return tabela({"Jogão.exe"}); });
  EXPECT_EQ(r.valor().dump(), "\"jogão.exe\"");
}

// A started copy of a small program, found through the real /proc.
class ProcessoReal : public ::testing::Test {
 protected:
  void SetUp() override {
    pasta_ = std::filesystem::temp_directory_path() / ("jogos-" + std::to_string(getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(pasta_);
  }
  void TearDown() override {
    if (filho_ > 0) {
      kill(filho_, SIGKILL);
      waitpid(filho_, nullptr, 0);
    }
    std::filesystem::remove_all(pasta_);
  }
  void iniciar(const std::string& arquivo, std::vector<std::string> argumentos) {
    auto destino = pasta_ / arquivo;
    std::filesystem::copy_file(PROCESSO_PARADO, destino);
    std::filesystem::permissions(destino, std::filesystem::perms::owner_all);
    std::vector<char*> argv;
    std::string programa = destino.string();
    argv.push_back(programa.data());
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn returns once the new image runs, so /proc already shows it.
    ASSERT_EQ(posix_spawn(&filho_, programa.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  }
  std::filesystem::path pasta_;
  pid_t filho_ = -1;
};

TEST_F(ProcessoReal, NativeProgramIsNamedByItsFile) {
  iniciar("Jogão-Nativo.bin", {});
  EXPECT_EQ(jogo_aberto({"JOGÃO-NATIVO.BIN"}).valor(), "jogão-nativo.bin");
  EXPECT_EQ(jogo_aberto({"jogão-nativo"}).valor(), Json(nullptr));
}

TEST_F(ProcessoReal, ProgramUnderLoaderIsNamedByItsWindowsFile) {
  iniciar("wine64-preloader", {"C:\\Jogos\\Caça-Teste.EXE", "--janela"});
  EXPECT_EQ(jogo_aberto({"caça-teste.exe"}).valor(), "caça-teste.exe");
  EXPECT_EQ(jogo_aberto({"c:\\jogos\\caça-teste.exe", "caça-teste"}).valor(), Json(nullptr));
  bool achou = false;
  for (const auto& p : processos::instantaneo())
    if (static_cast<pid_t>(p.numero) == filho_) achou = p.nome == "Caça-Teste.EXE";
  EXPECT_TRUE(achou);
}

}  // namespace
}  // namespace pirela::jogos
