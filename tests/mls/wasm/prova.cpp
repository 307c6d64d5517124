// The library compiled for WebAssembly: a group, a Welcome and one message, end to end.
#include <cstdio>

#include "cliente.hpp"

int main() {
  constexpr std::uint64_t agora = 1'800'000'000;
  auto p = mls::provedor_padrao();
  mls::Armazem a, b;
  auto ca = mls::Cliente::novo(*p, a, mls::bytes_de("a"));
  auto cb = mls::Cliente::novo(*p, b, mls::bytes_de("b"));
  if (!ca.ok() || !cb.ok()) return 1;
  auto id = mls::bytes_de("g");
  if (!ca.valor().criar_grupo(id, agora).ok()) return 2;
  auto kp = cb.valor().novo_pacote(agora);
  if (!kp.ok()) return 3;
  auto c = ca.valor().adicionar(id, {kp.valor()}, agora);
  if (!c.ok() || !ca.valor().confirmar(id).ok()) return 4;
  if (!cb.valor().entrar(c.valor().boas_vindas).ok()) return 5;
  auto m = ca.valor().cifrar(id, mls::bytes_de("oi"));
  if (!m.ok()) return 6;
  auto r = cb.valor().receber(id, m.valor(), agora);
  if (!r.ok() || r.valor().dados != mls::bytes_de("oi")) return 7;
  // A refusal crosses the boundary as a value under WebAssembly exceptions too.
  if (cb.valor().receber(id, m.valor(), agora).ok()) return 8;
  std::puts("ok");
  return 0;
}
