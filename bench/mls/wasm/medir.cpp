// The library's primitives compiled for WebAssembly, timed for comparar.mjs and
// for the page benchmark (bench/e2ee/medir.mjs). Prints one JSON line.
//   medir primitivas          operations a second: Ed25519 sign and verify, X25519
//   medir mensagens N BYTES   milliseconds for N messages' worth of bare primitives
#include <chrono>
#include <cstdio>
#include <string>

#include "../primitivas.hpp"

namespace {

double segundos(int n, auto&& f) {
  auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

}  // namespace

int main(int argc, char** argv) {
  auto p = mls::provedor_padrao();
  const auto par = mls::Suite(*p).par_de_assinatura();
  const std::string modo = argc > 1 ? argv[1] : "primitivas";
  if (modo == "mensagens" && argc > 3) {
    const int n = std::stoi(argv[2]);
    const bench::PrimitivasDaMensagem m{*p, par, static_cast<std::size_t>(std::stoul(argv[3]))};
    std::printf("{\"ms\":%.1f}\n", 1000 * segundos(n, m));
    return 0;
  }
  const mls::Bytes mensagem(100, 'm');
  const auto assinatura = p->ed25519_assinar(par.privada, par.publica, mensagem);
  const auto outra = mls::Suite(*p).novo_par_hpke();
  constexpr int vezes = 2000;
  const double assinar = vezes / segundos(vezes, [&] { (void)p->ed25519_assinar(par.privada, par.publica, mensagem); });
  const double verificar = vezes / segundos(vezes, [&] {
    if (!p->ed25519_verificar(par.publica, mensagem, assinatura)) std::exit(1);
  });
  const double x25519 = vezes / segundos(vezes, [&] {
    if (!p->x25519(outra.privada, outra.publica)) std::exit(1);
  });
  std::printf("{\"assinar\":%.0f,\"verificar\":%.0f,\"x25519\":%.0f}\n", assinar, verificar, x25519);
  return 0;
}
