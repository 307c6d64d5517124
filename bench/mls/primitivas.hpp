// The bare primitives a library path calls, as the benchmarks time them beside
// the path itself (natively in medir.cpp, in WebAssembly in wasm/medir.cpp).
#pragma once

#include <cstdlib>

#include "cripto.hpp"
#include "suite.hpp"

namespace bench {

using mls::Bytes;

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

// What an application message of `tamanho` bytes costs in primitives, sent and received: the
// signature and its check over the framed content, the ratchet step's key,
// nonce and next secret on each side, the content AEAD each way, and the
// sender-data key, nonce and AEAD each way.
struct PrimitivasDaMensagem {
  const mls::Provedor& p;
  mls::ParDeChaves assinatura;
  std::size_t tamanho = 1024;
  Bytes chave = Bytes(16, 'c'), nonce = Bytes(12, 'n'), segredo = Bytes(32, 's'), rotulo = Bytes(24, 'r');
  // The framed content around the application data: signature and length
  // prefixes inside the AEAD; group context and header under the signature.
  Bytes conteudo = Bytes(tamanho + 70, 'x'), assinado = Bytes(tamanho + 120, 'x'), aad = Bytes(24, 'a');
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

}  // namespace bench
