// Prints, as one JSON line, microseconds per operation of the library's main paths.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "cliente.hpp"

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

struct Membro {
  mls::Armazem armazem;
  mls::Cliente cliente;
  Membro(const mls::Provedor& p, const std::string& nome) : cliente(certo(mls::Cliente::novo(p, armazem, mls::bytes_de(nome)))) {}
};

}  // namespace

int main() {
  auto p = mls::provedor_padrao();
  Membro a(*p, "a");
  auto pacote = micros_por_vez(200, [&] { certo(a.cliente.novo_pacote(agora)); });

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
  auto mensagem = micros_por_vez(500, [&] {
    auto m = certo(dono.cliente.cifrar(id, kb));
    certo(b.cliente.receber(id, m, agora));
  });
  std::printf("{\"pacote\":%.1f,\"grupo10\":%.1f,\"commit\":%.1f,\"mensagem1k\":%.1f}\n", pacote, criar10, commit, mensagem);
  return 0;
}
