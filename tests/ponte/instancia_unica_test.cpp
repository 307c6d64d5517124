#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class InstanciaUnica : public testing::Test {
 protected:
  void SetUp() override {
    pasta_ = fs::temp_directory_path() / ("ponte-instancia-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pasta_);
    fs::create_directories(pasta_ / "run");
    fs::permissions(pasta_ / "run", fs::perms::owner_all);
    saida_ = pasta_ / "saida.txt";
  }
  void TearDown() override { fs::remove_all(pasta_); }

  pid_t lancar(std::vector<std::string> argumentos, const fs::path& onde) {
    std::vector<std::string> ambiente = {"XDG_RUNTIME_DIR=" + (pasta_ / "run").string(),
                                         "PONTE_SAIDA=" + saida_.string()};
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (!v.starts_with("XDG_RUNTIME_DIR=") && !v.starts_with("PONTE_SAIDA=")) ambiente.push_back(v);
    }
    argumentos.insert(argumentos.begin(), AJUDANTE);
    std::vector<char*> argv, envp;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : ambiente) envp.push_back(e.data());
    envp.push_back(nullptr);
    auto antes = fs::current_path();
    fs::current_path(onde);
    pid_t pid = -1;
    posix_spawn(&pid, AJUDANTE, nullptr, nullptr, argv.data(), envp.data());
    fs::current_path(antes);
    return pid;
  }

  static int esperar_fim(pid_t pid) {
    for (int i = 0; i < 3000; ++i) {
      int estado = 0;
      if (::waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -2;
  }

  static bool esperar_arquivo(const fs::path& p) {
    for (int i = 0; i < 3000 && !fs::exists(p); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(p);
  }

  fs::path pasta_, saida_;
};

TEST_F(InstanciaUnica, ASegundaEntregaArgumentosEPastaESaiComZero) {
  fs::create_directories(pasta_ / "trabalho com espaço");
  pid_t primeira = lancar({}, pasta_);
  ASSERT_GT(primeira, 0);
  ASSERT_TRUE(esperar_arquivo(saida_.string() + ".pronta"));

  pid_t segunda = lancar({"--oculto", "a b", ""}, pasta_ / "trabalho com espaço");
  EXPECT_EQ(esperar_fim(segunda), 0);
  EXPECT_EQ(esperar_fim(primeira), 0) << "the first hears the second and ends its loop";

  std::ifstream f(saida_);
  std::vector<std::string> linhas;
  for (std::string l; std::getline(f, l);) linhas.push_back(l);
  ASSERT_EQ(linhas.size(), 5u);
  EXPECT_EQ(linhas[0], (pasta_ / "trabalho com espaço").string());
  EXPECT_EQ(linhas[1], AJUDANTE);
  EXPECT_EQ(linhas[2], "--oculto");
  EXPECT_EQ(linhas[3], "a b");
  EXPECT_EQ(linhas[4], "");
}

TEST_F(InstanciaUnica, RestosDeUmaInstanciaQueMorreuNaoAtrapalham) {
  // A socket file left behind, and a lock file nobody holds.
  std::ofstream(pasta_ / "run" / "br.com.pirela.ponte-teste.sock") << "";
  std::ofstream(pasta_ / "run" / "br.com.pirela.ponte-teste.trava") << "";
  pid_t primeira = lancar({}, pasta_);
  ASSERT_TRUE(esperar_arquivo(saida_.string() + ".pronta"));
  pid_t segunda = lancar({"x"}, pasta_);
  EXPECT_EQ(esperar_fim(segunda), 0);
  EXPECT_EQ(esperar_fim(primeira), 0);
  EXPECT_TRUE(fs::exists(saida_));
}

}  // namespace
