// minisign verification of a 100 MiB package by the update service against
// the minisign tool's own -V on the same file, in one run.
#include "atualizador/minisign.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using Relogio = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string ler(const fs::path& p) {
  std::ifstream e(p, std::ios::binary);
  std::ostringstream s;
  s << e.rdbuf();
  return s.str();
}

std::string base64(const std::string& b) {
  static constexpr char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  std::size_t i = 0;
  for (; i + 2 < b.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(b[i]) << 16 | static_cast<unsigned char>(b[i + 1]) << 8 |
                 static_cast<unsigned char>(b[i + 2]);
    s += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i + 1 == b.size()) {
    unsigned v = static_cast<unsigned char>(b[i]) << 16;
    s += {k[v >> 18], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == b.size()) {
    unsigned v = static_cast<unsigned char>(b[i]) << 16 | static_cast<unsigned char>(b[i + 1]) << 8;
    s += {k[v >> 18], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return s;
}

int sistema(const std::string& comando) {
  int r = std::system(comando.c_str());
  return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
}

}  // namespace

int main() {
  std::string modelo = (fs::temp_directory_path() / "pirela-bench-atualizacao-XXXXXX").string();
  if (!mkdtemp(modelo.data())) return 1;
  const fs::path pasta = modelo;
  const auto pacote = pasta / "pacote";
  {
    std::mt19937_64 g(7);
    std::string bytes(100u << 20, '\0');
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
      auto v = g();
      std::memcpy(bytes.data() + i, &v, 8);
    }
    std::ofstream(pacote, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string p = pasta.string();
  if (sistema("minisign -G -W -p '" + p + "/chave.pub' -s '" + p + "/chave.sec' >/dev/null") != 0 ||
      sistema("minisign -S -s '" + p + "/chave.sec' -m '" + p + "/pacote' -t bench >/dev/null") != 0) {
    std::fprintf(stderr, "minisign is needed\n");
    return 1;
  }
  const std::string chave = base64(ler(pasta / "chave.pub"));
  const std::string assinatura = ler(pasta / "pacote.minisig");

  // The service verifies the package it already holds in memory; the tool
  // reads the file as part of its run.
  const std::string bytes = ler(pacote);
  double nosso = 1e300, ferramenta = 1e300;
  for (int rodada = 0; rodada < 3; ++rodada) {
    auto a = Relogio::now();
    auto falha = pirela::atualizacao::verificar_assinatura(bytes, assinatura, chave);
    nosso = std::min(nosso, std::chrono::duration<double, std::milli>(Relogio::now() - a).count());
    if (falha) {
      std::fprintf(stderr, "verification failed\n");
      return 1;
    }
    a = Relogio::now();
    if (sistema("minisign -V -q -p '" + p + "/chave.pub' -m '" + p + "/pacote'") != 0) return 1;
    ferramenta = std::min(ferramenta, std::chrono::duration<double, std::milli>(Relogio::now() - a).count());
  }
  std::printf("100 MiB package, best of 3\n");
  std::printf("service, package in memory: %.1f ms\n", nosso);
  std::printf("minisign -V, file on disk (process start included): %.1f ms\n", ferramenta);
  std::printf("ratio service/minisign: %.2f\n", nosso / ferramenta);
  std::error_code ec;
  fs::remove_all(pasta, ec);
}
