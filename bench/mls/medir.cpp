// Prints, as one JSON line, microseconds per operation of the library's main paths,
// and beside the key package and the 1 KB message the same run's time for the bare
// primitives each calls (the `_primitivas` keys) and the ratio of the two.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "cliente.hpp"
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

// What a key package costs in primitives: two HPKE key pairs (random seed,
// DeriveKeyPair's extract and expand, X25519 base point), two signatures
// (leaf node, key package) and the reference hash.
struct PrimitivasDoPacote {
  const mls::Provedor& p;
  mls::ParDeChaves assinatura;
  Bytes folha = Bytes(180, 'f'), pacote = Bytes(260, 'k');
  void operator()() const {
    for (int i = 0; i < 2; ++i) {
      auto semente = p.aleatorio(32);
      auto prk = p.hkdf_extrair({}, semente);
      auto privada = p.hkdf_expandir(prk, Bytes(20, 's'), 32);
      (void)p.x25519_publica(privada);
    }
    (void)p.ed25519_assinar(assinatura.privada, assinatura.publica, folha);
    (void)p.ed25519_assinar(assinatura.privada, assinatura.publica, pacote);
    (void)p.hash(pacote);
  }
};

// What a 1 KB application message costs in primitives, sent and received: the
// signature and its check over the framed content, the ratchet step's key,
// nonce and next secret on each side, the content AEAD each way, and the
// sender-data key, nonce and AEAD each way.
struct PrimitivasDaMensagem {
  const mls::Provedor& p;
  mls::ParDeChaves assinatura;
  Bytes chave = Bytes(16, 'c'), nonce = Bytes(12, 'n'), segredo = Bytes(32, 's'), rotulo = Bytes(24, 'r');
  Bytes conteudo = Bytes(1024 + 70, 'x'), assinado = Bytes(1024 + 120, 'x'), aad = Bytes(24, 'a');
  Bytes remetente = Bytes(12, 'd');
  void operator()() const {
    auto assinatura_feita = p.ed25519_assinar(assinatura.privada, assinatura.publica, assinado);
    for (int lado = 0; lado < 2; ++lado)
      for (int i = 0; i < 3; ++i) (void)p.hkdf_expandir(segredo, rotulo, i == 2 ? 32 : 16);
    auto cifrado = p.aead_cifrar(chave, nonce, aad, conteudo);
    for (int lado = 0; lado < 2; ++lado)
      for (int i = 0; i < 2; ++i) (void)p.hkdf_expandir(segredo, rotulo, 16);
    auto remetente_cifrado = p.aead_cifrar(chave, nonce, aad, remetente);
    if (!p.aead_decifrar(chave, nonce, aad, remetente_cifrado) || !p.aead_decifrar(chave, nonce, aad, cifrado) ||
        !p.ed25519_verificar(assinatura.publica, assinado, assinatura_feita))
      std::exit(1);
  }
};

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
      lado_a_lado(5, 100, [&] { certo(a.cliente.novo_pacote(agora)); }, PrimitivasDoPacote{*p, par});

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
      PrimitivasDaMensagem{*p, par});
  std::printf(
      "{\"pacote\":%.1f,\"grupo10\":%.1f,\"commit\":%.1f,\"mensagem1k\":%.1f,"
      "\"pacote_primitivas\":%.1f,\"pacote_razao\":%.2f,\"mensagem1k_primitivas\":%.1f,\"mensagem1k_razao\":%.2f}\n",
      pacote, criar10, commit, mensagem, pacote_primitivas, pacote / pacote_primitivas, mensagem_primitivas,
      mensagem / mensagem_primitivas);
  return 0;
}
