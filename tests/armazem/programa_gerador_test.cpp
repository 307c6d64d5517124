// The build step as a program: same output for the same folder, and no
// store without its start page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

int gerar(const std::string& entrada, const fs::path& saida) {
  std::string comando = "'" + std::string(GERADOR) + "' --entrada '" + entrada + "' --saida '" + saida.string() +
                        "' --nome exemplo --qualidade 5 > /dev/null 2>&1";
  int estado = std::system(comando.c_str());
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

class ProgramaGerador : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("armazem-gerador-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
  }
  void TearDown() override { fs::remove_all(pasta_); }
  fs::path pasta_;
};

TEST_F(ProgramaGerador, DuasGeracoesDaMesmaPastaSaoIguais) {
  ASSERT_EQ(gerar(PASTA_DE_EXEMPLO, pasta_ / "a"), 0);
  ASSERT_EQ(gerar(PASTA_DE_EXEMPLO, pasta_ / "b"), 0);
  EXPECT_EQ(ler(pasta_ / "a" / "exemplo.bin"), ler(pasta_ / "b" / "exemplo.bin"));
  EXPECT_EQ(ler(pasta_ / "a" / "armazem" / "exemplo.hpp"), ler(pasta_ / "b" / "armazem" / "exemplo.hpp"));
  // The source names its own blob; apart from that path it is the same.
  std::string a = ler(pasta_ / "a" / "exemplo.cpp"), b = ler(pasta_ / "b" / "exemplo.cpp");
  std::string de = (pasta_ / "a").string(), para = (pasta_ / "b").string();
  for (std::size_t p = a.find(de); p != std::string::npos; p = a.find(de, p + para.size())) a.replace(p, de.size(), para);
  EXPECT_EQ(a, b);
}

TEST_F(ProgramaGerador, PastaSemPaginaDeEntradaFalha) {
  EXPECT_NE(gerar(PASTA_SEM_ENTRADA, pasta_), 0);
  EXPECT_FALSE(fs::exists(pasta_ / "exemplo.cpp"));
}

TEST_F(ProgramaGerador, PastaAusenteFalha) {
  EXPECT_NE(gerar((pasta_ / "nao-existe").string(), pasta_ / "saida"), 0);
}

}  // namespace
