// Cold start to the main page's load-finished: the program against a bare
// WebKitGTK window, alternating runs, each in a throw-away home. Needs a
// display and a session bus (run it inside scripts/com-servicos).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall time from spawn to the child's "carregado" line, in ms; negative on failure.
double uma_partida(const std::string& programa) {
  char modelo[] = "/tmp/bench-inicio-XXXXXX";
  const std::string casa = mkdtemp(modelo);
  const std::string run = casa + "/run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  std::vector<std::string> ambiente{"HOME=" + casa, "XDG_CONFIG_HOME=" + casa + "/config",
                                    "XDG_DATA_HOME=" + casa + "/data", "XDG_RUNTIME_DIR=" + run};
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("HOME=", 0) && v.rfind("XDG_CONFIG_HOME=", 0) && v.rfind("XDG_DATA_HOME=", 0) &&
        v.rfind("XDG_RUNTIME_DIR=", 0))
      ambiente.push_back(v);
  }
  std::vector<char*> envp;
  for (auto& v : ambiente) envp.push_back(v.data());
  envp.push_back(nullptr);

  int canos[2];
  if (pipe(canos) != 0) return -1;
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, canos[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acoes, canos[0]);
  std::string caminho = programa;
  char* argv[] = {caminho.data(), nullptr};
  pid_t pid = 0;
  const auto inicio = std::chrono::steady_clock::now();
  const int erro = posix_spawn(&pid, caminho.c_str(), &acoes, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&acoes);
  close(canos[1]);
  double ms = -1;
  if (erro == 0) {
    std::string saida;
    char bloco[256];
    ssize_t n;
    while ((n = read(canos[0], bloco, sizeof bloco)) > 0) {
      saida.append(bloco, static_cast<std::size_t>(n));
      if (saida.find("carregado") != std::string::npos) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        break;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(canos[0]);
  std::filesystem::remove_all(casa);
  return ms;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string pasta = std::filesystem::path(argv[0]).parent_path().string();
  const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> nua, programa;
  for (int i = 0; i < rodadas; ++i) {
    const double a = uma_partida(pasta + "/bench_inicio_nua");
    const double b = uma_partida(pasta + "/bench_inicio_pirela");
    if (a < 0 || b < 0) {
      std::fprintf(stderr, "a run did not reach load-finished (display and session bus needed)\n");
      return 1;
    }
    nua.push_back(a);
    programa.push_back(b);
  }
  const double mn = mediana(nua), mp = mediana(programa);
  std::printf("rodadas: %d\n", rodadas);
  std::printf("janela nua (esquema próprio, uma página): mediana %.1f ms\n", mn);
  std::printf("pirela (início completo até a página inicial): mediana %.1f ms\n", mp);
  std::printf("razão pirela / nua: %.2f\n", mp / mn);
}
