// Events per second through the gateway state machine natively: from the
// input's JSON text to the outputs' JSON text (the page's path), and on an
// already parsed input. Prints one JSON object.
// Usage: bench_gateway <events> <frame file, one event frame as JSON text>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

#include "cliente.hpp"
#include "gateway/gateway.hpp"

namespace {

template <class F>
double segundos(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char* const preparo[] = {
    R"({"op":"sessao","dados":{"tipo":"conectar","dados":{"token":"t","intents":61}}})",
    R"({"op":"abriu"})",
    R"({"op":"quadro","dados":{"op":"hello","intervalo_ms":41250,"sessao":"s"}})",
    R"({"op":"quadro","dados":{"op":"ready","conta":"1"}})",
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <events> <frame file>\n", argv[0]);
    return 2;
  }
  const long n = std::strtol(argv[1], nullptr, 10);
  std::ifstream f(argv[2]);
  std::stringstream ss;
  ss << f.rdbuf();
  const std::string quadro = ss.str();
  const std::string entrada = R"({"op":"quadro","dados":)" + quadro + "}";

  tuq::Cliente c(7);
  for (const char* p : preparo) (void)c.despachar(p);
  std::size_t bytes = 0;
  const double texto = segundos([&] {
    for (long i = 0; i < n; ++i) {
      auto r = c.despachar(entrada);
      bytes += std::get<std::string>(r).size();
    }
  });

  tuq::gateway::Maquina m(7);
  for (const char* p : preparo) (void)m.despachar(tuq::gateway::Json::parse(p));
  const auto ja_lida = tuq::gateway::Json::parse(entrada);
  std::size_t saidas = 0;
  const double json = segundos([&] {
    for (long i = 0; i < n; ++i) saidas += std::get<tuq::gateway::Json>(m.despachar(ja_lida)).size();
  });

  std::printf("{\"eventos\":%ld,\"segundos_texto\":%.6f,\"segundos_json\":%.6f,\"bytes\":%zu,\"saidas\":%zu}\n", n, texto,
              json, bytes, saidas);
  return 0;
}
