// Saving a 512 MiB body into a folder, against cp of the same bytes on the
// same disk. Prints both times and their ratio.
#include "main/salvar_arquivo.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path base = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  fs::path raiz = base / ("ponte-bench-salvar-" + std::to_string(::getpid()));
  fs::create_directories(raiz / "origem");
  std::vector<std::uint8_t> corpo(pirela::sistema::LIMITE_DO_ARQUIVO);
  for (std::size_t i = 0; i < corpo.size(); ++i) corpo[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  {
    std::ofstream f(raiz / "origem" / "dados.bin", std::ios::binary);
    f.write(reinterpret_cast<const char*>(corpo.data()), static_cast<std::streamsize>(corpo.size()));
  }
  using relogio = std::chrono::steady_clock;
  auto ms = [](relogio::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };

  // Alternating rounds, medians: the page cache's write-back makes single runs noisy.
  constexpr int kRodadas = 5;
  std::vector<double> salvar, copiar;
  fs::create_directories(raiz / "copia");
  std::string cp = "cp '" + (raiz / "origem" / "dados.bin").string() + "' '" + (raiz / "copia").string() + "/'";
  for (int i = 0; i < kRodadas; ++i) {
    auto t0 = relogio::now();
    auto r = pirela::sistema::salvar_bytes(corpo, "dados.bin", [&] { return std::optional(raiz / "salvo"); });
    auto t1 = relogio::now();
    if (!r.ok()) {
      std::fprintf(stderr, "salvar_bytes: %s\n", r.erro().codigo.c_str());
      fs::remove_all(raiz);
      return 1;
    }
    int codigo = std::system(cp.c_str());
    auto t2 = relogio::now();
    if (codigo != 0) {
      fs::remove_all(raiz);
      return 1;
    }
    salvar.push_back(ms(t1 - t0));
    copiar.push_back(ms(t2 - t1));
    fs::remove_all(raiz / "salvo");
    fs::remove(raiz / "copia" / "dados.bin");
  }
  fs::remove_all(raiz);
  auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  double a = mediana(salvar), b = mediana(copiar);
  std::printf("salvar_arquivo 512 MiB (median of %d): %.1f ms\n", kRodadas, a);
  std::printf("cp 512 MiB (median of %d):             %.1f ms\n", kRodadas, b);
  std::printf("salvar_arquivo / cp:                   %.2f\n", a / b);
  return 0;
}
