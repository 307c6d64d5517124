// Native figures of the client core, as one JSON line:
//   bench_nucleo <nonces> <file with the markup mix> <rounds>
// nonces per second of the proof search (a difficulty nothing passes, so
// the whole window is hashed) and markup parse throughput in MB/s.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "marcacao.hpp"
#include "prova.hpp"

namespace {
double agora() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <nonces> <markup-file> <rounds>\n", argv[0]);
    return 2;
  }
  const auto nonces = static_cast<std::uint32_t>(std::strtoul(argv[1], nullptr, 10));
  std::ifstream f(argv[2], std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string mistura = ss.str();
  const int rodadas = std::atoi(argv[3]);

  double t0 = agora();
  const auto achado = tuq::procurar_prova("desafio-de-referencia-0123456789", 255, 0, nonces);
  const double prova = nonces / (agora() - t0);

  std::size_t total = 0;
  t0 = agora();
  for (int r = 0; r < rodadas; ++r) total += tuq::marcacao(mistura).size();
  const double mb = static_cast<double>(mistura.size()) * rodadas / 1e6 / (agora() - t0);

  std::printf("{\"nonces_por_s\":%.0f,\"marcacao_mb_s\":%.2f,\"saida\":%zu,\"achou\":%s}\n", prova, mb, total / rodadas,
              achado ? "true" : "false");
  return 0;
}
