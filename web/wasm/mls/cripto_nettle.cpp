// The suite's primitives on nettle (libnettle + libhogweed); random bytes from getentropy().
#include <nettle/curve25519.h>
#include <nettle/eddsa.h>
#include <nettle/gcm.h>
#include <nettle/hkdf.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sys/random.h>

#include <algorithm>

#include "cripto.hpp"

namespace mls {

namespace {

const std::uint8_t vazio_[1] = {0};
const std::uint8_t* dados(Vista v) { return v.empty() ? vazio_ : v.data(); }

class ProvedorNettle final : public Provedor {
 public:
  Bytes hash(Vista v) const override {
    sha256_ctx c;
    sha256_init(&c);
    sha256_update(&c, v.size(), dados(v));
    Bytes r(SHA256_DIGEST_SIZE);
    sha256_digest(&c, r.size(), r.data());
    return r;
  }

  Bytes hmac(Vista chave, Vista v) const override {
    hmac_sha256_ctx c;
    hmac_sha256_set_key(&c, chave.size(), dados(chave));
    hmac_sha256_update(&c, v.size(), dados(v));
    Bytes r(SHA256_DIGEST_SIZE);
    hmac_sha256_digest(&c, r.size(), r.data());
    return r;
  }

  Bytes hkdf_extrair(Vista sal, Vista material) const override { return hmac(sal, material); }

  Bytes hkdf_expandir(Vista prk, Vista info, std::size_t n) const override {
    exigir(n <= 255 * SHA256_DIGEST_SIZE, "HKDF longo demais");
    hmac_sha256_ctx c;
    hmac_sha256_set_key(&c, prk.size(), dados(prk));
    Bytes r(n);
    if (n > 0)
      hkdf_expand(&c, reinterpret_cast<nettle_hash_update_func*>(&hmac_sha256_update),
                  reinterpret_cast<nettle_hash_digest_func*>(&hmac_sha256_digest), SHA256_DIGEST_SIZE, info.size(),
                  dados(info), n, r.data());
    return r;
  }

  Bytes aead_cifrar(Vista chave, Vista nonce, Vista aad, Vista claro) const override {
    exigir(chave.size() == AES128_KEY_SIZE && nonce.size() == GCM_IV_SIZE, "chave ou nonce AEAD inválidos");
    gcm_aes128_ctx c;
    gcm_aes128_set_key(&c, chave.data());
    gcm_aes128_set_iv(&c, nonce.size(), nonce.data());
    gcm_aes128_update(&c, aad.size(), dados(aad));
    Bytes r(claro.size() + GCM_DIGEST_SIZE);
    if (!claro.empty()) gcm_aes128_encrypt(&c, claro.size(), r.data(), claro.data());
    gcm_aes128_digest(&c, GCM_DIGEST_SIZE, r.data() + claro.size());
    return r;
  }

  std::optional<Bytes> aead_decifrar(Vista chave, Vista nonce, Vista aad, Vista cifrado) const override {
    if (chave.size() != AES128_KEY_SIZE || nonce.size() != GCM_IV_SIZE || cifrado.size() < GCM_DIGEST_SIZE)
      return std::nullopt;
    gcm_aes128_ctx c;
    gcm_aes128_set_key(&c, chave.data());
    gcm_aes128_set_iv(&c, nonce.size(), nonce.data());
    gcm_aes128_update(&c, aad.size(), dados(aad));
    std::size_t n = cifrado.size() - GCM_DIGEST_SIZE;
    Bytes r(n);
    if (n > 0) gcm_aes128_decrypt(&c, n, r.data(), cifrado.data());
    std::uint8_t etiqueta[GCM_DIGEST_SIZE];
    gcm_aes128_digest(&c, GCM_DIGEST_SIZE, etiqueta);
    if (!memeql_sec(etiqueta, cifrado.data() + n, GCM_DIGEST_SIZE)) return std::nullopt;
    return r;
  }

  Bytes x25519_publica(Vista privada) const override {
    exigir(privada.size() == CURVE25519_SIZE, "chave privada X25519 inválida");
    Bytes r(CURVE25519_SIZE);
    curve25519_mul_g(r.data(), privada.data());
    return r;
  }

  std::optional<Bytes> x25519(Vista privada, Vista publica) const override {
    if (privada.size() != CURVE25519_SIZE || publica.size() != CURVE25519_SIZE) return std::nullopt;
    Bytes r(CURVE25519_SIZE);
    curve25519_mul(r.data(), privada.data(), publica.data());
    if (std::all_of(r.begin(), r.end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
    return r;
  }

  Bytes ed25519_publica(Vista privada) const override {
    exigir(privada.size() == ED25519_KEY_SIZE, "chave privada Ed25519 inválida");
    Bytes r(ED25519_KEY_SIZE);
    ed25519_sha512_public_key(r.data(), privada.data());
    return r;
  }

  Bytes ed25519_assinar(Vista privada, Vista mensagem) const override {
    auto publica = ed25519_publica(privada);
    Bytes r(ED25519_SIGNATURE_SIZE);
    ed25519_sha512_sign(publica.data(), privada.data(), mensagem.size(), dados(mensagem), r.data());
    return r;
  }

  bool ed25519_verificar(Vista publica, Vista mensagem, Vista assinatura) const override {
    if (publica.size() != ED25519_KEY_SIZE || assinatura.size() != ED25519_SIGNATURE_SIZE) return false;
    return ed25519_sha512_verify(publica.data(), mensagem.size(), dados(mensagem), assinatura.data()) == 1;
  }

  Bytes aleatorio(std::size_t n) const override {
    Bytes r(n);
    for (std::size_t feito = 0; feito < n;) {
      std::size_t parte = std::min<std::size_t>(256, n - feito);
      exigir(getentropy(r.data() + feito, parte) == 0, "fonte aleatória indisponível");
      feito += parte;
    }
    return r;
  }
};

}  // namespace

std::unique_ptr<Provedor> provedor_padrao() { return std::make_unique<ProvedorNettle>(); }

}  // namespace mls
