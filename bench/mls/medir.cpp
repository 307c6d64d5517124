// Prints, as one JSON line, microseconds per operation of the library's main paths,
// and beside the key package and the 1 KB message the same run's time for the bare
// primitives each calls (the `_primitivas` keys) and the ratio of the two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "cliente.hpp"
#include "primitivas.hpp"
#include "suite.hpp"

namespace {

using mls::Bytes;
constexpr std::uint64_t agora = 1'800'000'000;

template <class T>
T certo(mls::Resultado<T> r) {
  if (!r.ok()) {
    std::fprintf(stderr, "falhou: %s\n", r.erro().texto.c_str());
    std::exit(1);
  }
  return std::move(r).valor();
}

// Median-free and simple: total time over `n` runs of `f`, per run.
double micros_por_vez(int n, const std::function<void()>& f) {
  auto inicio = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) f();
  std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - inicio;
  return d.count() / n;
}

// The best of `rodadas` rounds of `n` runs each, so a loaded machine skews less;
// `a` and `b` alternate, so both see the same load.
std::pair<double, double> lado_a_lado(int rodadas, int n, const std::function<void()>& a,
                                      const std::function<void()>& b) {
  double ma = 1e300, mb = 1e300;
  for (int i = 0; i < rodadas; ++i) {
    ma = std::min(ma, micros_por_vez(n, a));
    mb = std::min(mb, micros_por_vez(n, b));
  }
  return {ma, mb};
}

struct Membro {
  mls::Armazem armazem;
  mls::Cliente cliente;
  Membro(const mls::Provedor& p, const std::string& nome) : cliente(certo(mls::Cliente::novo(p, armazem, mls::bytes_de(nome)))) {}
};

}  // namespace

int main() {
  auto p = mls::provedor_padrao();
  Membro a(*p, "a");
  const auto par = mls::Suite(*p).par_de_assinatura();
  auto [pacote, pacote_primitivas] =
      lado_a_lado(5, 100, [&] { certo(a.cliente.novo_pacote(agora)); }, bench::PrimitivasDoPacote{*p, par});

  int grupos = 0;
  auto criar10 = micros_por_vez(20, [&] {
    Membro dono(*p, "dono");
    std::vector<std::unique_ptr<Membro>> outros;
    std::vector<Bytes> pacotes;
    for (int i = 0; i < 9; ++i) {
      outros.push_back(std::make_unique<Membro>(*p, "m" + std::to_string(i)));
      pacotes.push_back(certo(outros.back()->cliente.novo_pacote(agora)));
    }
    auto id = mls::bytes_de("g" + std::to_string(grupos++));
    certo(dono.cliente.criar_grupo(id, agora));
    certo(dono.cliente.adicionar(id, pacotes, agora));
    certo(dono.cliente.confirmar(id));
  });

  // A 10-member group; b processes commits from a, each adding one member.
  Membro dono(*p, "dono");
  Membro b(*p, "b");
  std::vector<std::unique_ptr<Membro>> outros;
  std::vector<Bytes> pacotes{certo(b.cliente.novo_pacote(agora))};
  for (int i = 0; i < 8; ++i) {
    outros.push_back(std::make_unique<Membro>(*p, "o" + std::to_string(i)));
    pacotes.push_back(certo(outros.back()->cliente.novo_pacote(agora)));
  }
  auto id = mls::bytes_de("grupo");
  certo(dono.cliente.criar_grupo(id, agora));
  auto w = certo(dono.cliente.adicionar(id, pacotes, agora));
  certo(dono.cliente.confirmar(id));
  certo(b.cliente.entrar(w.boas_vindas));
  std::vector<Bytes> commits;
  for (int i = 0; i < 20; ++i) {
    Membro extra(*p, "x" + std::to_string(i));
    commits.push_back(certo(dono.cliente.adicionar(id, {certo(extra.cliente.novo_pacote(agora))}, agora)).commit);
    certo(dono.cliente.confirmar(id));
  }
  std::size_t k = 0;
  auto commit = micros_por_vez(20, [&] { certo(b.cliente.receber(id, commits[k++], agora)); });

  Bytes kb(1024, 'x');
  auto [mensagem, mensagem_primitivas] = lado_a_lado(
      5, 100,
      [&] {
        auto m = certo(dono.cliente.cifrar(id, kb));
        certo(b.cliente.receber(id, m, agora));
      },
      bench::PrimitivasDaMensagem{*p, par});
  std::printf(
      "{\"pacote\":%.1f,\"grupo10\":%.1f,\"commit\":%.1f,\"mensagem1k\":%.1f,"
      "\"pacote_primitivas\":%.1f,\"pacote_razao\":%.2f,\"mensagem1k_primitivas\":%.1f,\"mensagem1k_razao\":%.2f}\n",
      pacote, criar10, commit, mensagem, pacote_primitivas, pacote / pacote_primitivas, mensagem_primitivas,
      mensagem / mensagem_primitivas);
  return 0;
}
