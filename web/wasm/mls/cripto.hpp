// The primitives the cipher suite needs, behind one small interface so the
// library can sit on whichever crypto library the build links.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "bytes.hpp"

namespace mls {

class Provedor {
 public:
  virtual ~Provedor() = default;
  // SHA-256
  virtual Bytes hash(Vista dados) const = 0;
  // HMAC-SHA256
  virtual Bytes hmac(Vista chave, Vista dados) const = 0;
  virtual Bytes hkdf_extrair(Vista sal, Vista material) const = 0;
  virtual Bytes hkdf_expandir(Vista prk, Vista info, std::size_t tamanho) const = 0;
  // AES-128-GCM with the 16-byte tag appended.
  virtual Bytes aead_cifrar(Vista chave, Vista nonce, Vista aad, Vista claro) const = 0;
  virtual std::optional<Bytes> aead_decifrar(Vista chave, Vista nonce, Vista aad, Vista cifrado) const = 0;
  virtual Bytes x25519_publica(Vista privada) const = 0;
  // Empty on an all-zero shared secret or a malformed key.
  virtual std::optional<Bytes> x25519(Vista privada, Vista publica) const = 0;
  virtual Bytes ed25519_publica(Vista privada) const = 0;
  virtual Bytes ed25519_assinar(Vista privada, Vista mensagem) const = 0;
  // The same with the key pair's public half at hand, which spares deriving it.
  virtual Bytes ed25519_assinar(Vista privada, Vista publica, Vista mensagem) const {
    (void)publica;
    return ed25519_assinar(privada, mensagem);
  }
  virtual bool ed25519_verificar(Vista publica, Vista mensagem, Vista assinatura) const = 0;
  virtual Bytes aleatorio(std::size_t tamanho) const = 0;
};

// The provider of the linked crypto library, with the platform's random source.
std::unique_ptr<Provedor> provedor_padrao();

}  // namespace mls
