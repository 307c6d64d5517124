// The suite's primitives: SHA-256, HMAC, HKDF and AES-128-GCM on nettle; the
// curves (X25519, Ed25519) on libsodium, whose fixed-size field code stays fast
// in WebAssembly (nettle's curves need a multi-precision library there); random
// bytes from getentropy().
#include <nettle/gcm.h>
#include <nettle/hkdf.h>
#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sodium/core.h>
#include <sodium/crypto_scalarmult_curve25519.h>
#include <sodium/crypto_sign_ed25519.h>
#include <sodium/utils.h>
#include <sys/random.h>

#include <algorithm>
#include <array>

#include "cripto.hpp"

namespace mls {

namespace {

// An empty Vista may hold a null pointer, so dados() passes the C libraries this byte's address
// instead; the length given with it is still zero, so it isn't read.
const std::uint8_t vazio_[1] = {0};
const std::uint8_t* dados(Vista v) { return v.empty() ? vazio_ : v.data(); }

// The expanded Ed25519 secret key, wiped when it goes out of scope.
struct Expandida {
  std::array<std::uint8_t, crypto_sign_ed25519_SECRETKEYBYTES> bytes{};
  ~Expandida() { sodium_memzero(bytes.data(), bytes.size()); }
  std::uint8_t* data() { return bytes.data(); }
  auto begin() { return bytes.begin(); }
};

// Holds no state: each call builds its context on the stack. Bad sizes in the caller's own keys go
// to exigir, while input that may come from a peer (ciphertext, public key, signature) answers
// nullopt or false.
class ProvedorPadrao final : public Provedor {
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

  // Extract is HMAC with the salt as the key and the material as the message, so swapping the
  // arguments would compile and give another secret.
  Bytes hkdf_extrair(Vista sal, Vista material) const override { return hmac(sal, material); }

  Bytes hkdf_expandir(Vista prk, Vista info, std::size_t n) const override {
    // HKDF numbers its blocks with one byte, so 255 blocks of 32 bytes, 8160 bytes in total, is
    // the ceiling.
    exigir(n <= 255 * SHA256_DIGEST_SIZE, "HKDF longo demais");
    hmac_sha256_ctx c;
    // The context is keyed once with the PRK; the digest call resets it to that keyed state, so
    // hkdf_expand can run one HMAC after another on it.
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
    // GCM authenticates the associated data before the text, so this has to come before the
    // encrypt call.
    gcm_aes128_update(&c, aad.size(), dados(aad));
    // The tag follows the ciphertext in one buffer: 5 bytes of plaintext give 21 bytes, and empty
    // plaintext gives the 16-byte tag alone.
    Bytes r(claro.size() + GCM_DIGEST_SIZE);
    if (!claro.empty()) gcm_aes128_encrypt(&c, claro.size(), r.data(), claro.data());
    gcm_aes128_digest(&c, GCM_DIGEST_SIZE, r.data() + claro.size());
    return r;
  }

  std::optional<Bytes> aead_decifrar(Vista chave, Vista nonce, Vista aad, Vista cifrado) const override {
    // Refusing input shorter than a tag also keeps the subtraction for n from wrapping around.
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
    // The text is already decrypted into r here but leaves the method only if the tag matches.
    // memeql_sec takes the same time wherever the bytes differ.
    if (!memeql_sec(etiqueta, cifrado.data() + n, GCM_DIGEST_SIZE)) return std::nullopt;
    return r;
  }

  Bytes x25519_publica(Vista privada) const override {
    exigir(privada.size() == crypto_scalarmult_curve25519_SCALARBYTES, "chave privada X25519 inválida");
    Bytes r(crypto_scalarmult_curve25519_BYTES);
    exigir(crypto_scalarmult_curve25519_base(r.data(), privada.data()) == 0, "chave privada X25519 inválida");
    return r;
  }

  std::optional<Bytes> x25519(Vista privada, Vista publica) const override {
    if (privada.size() != crypto_scalarmult_curve25519_SCALARBYTES || publica.size() != crypto_scalarmult_curve25519_BYTES)
      return std::nullopt;
    Bytes r(crypto_scalarmult_curve25519_BYTES);
    // Refuses small-order points, whose shared secret is all zeros.
    if (crypto_scalarmult_curve25519(r.data(), privada.data(), publica.data()) != 0) return std::nullopt;
    if (std::all_of(r.begin(), r.end(), [](std::uint8_t b) { return b == 0; })) return std::nullopt;
    return r;
  }

  Bytes ed25519_publica(Vista privada) const override {
    exigir(privada.size() == crypto_sign_ed25519_SEEDBYTES, "chave privada Ed25519 inválida");
    Bytes r(crypto_sign_ed25519_PUBLICKEYBYTES);
    // The libsodium call also writes the 64-byte secret key, which isn't needed here; Expandida
    // wipes it on return.
    Expandida sk;
    crypto_sign_ed25519_seed_keypair(r.data(), sk.data(), privada.data());
    return r;
  }

  Bytes ed25519_assinar(Vista privada, Vista mensagem) const override {
    // Derives the public key from the seed on every call; a caller that already holds it saves
    // that curve operation with the three-argument overload.
    return ed25519_assinar(privada, ed25519_publica(privada), mensagem);
  }

  Bytes ed25519_assinar(Vista privada, Vista publica, Vista mensagem) const override {
    // Only the sizes are checked, so the caller must pass the public key that belongs to this
    // seed.
    exigir(privada.size() == crypto_sign_ed25519_SEEDBYTES && publica.size() == crypto_sign_ed25519_PUBLICKEYBYTES,
           "par de assinatura Ed25519 inválido");
    // libsodium's secret key is the seed followed by the public key.
    Expandida sk;
    std::copy(privada.begin(), privada.end(), sk.begin());
    std::copy(publica.begin(), publica.end(), sk.begin() + crypto_sign_ed25519_SEEDBYTES);
    Bytes r(crypto_sign_ed25519_BYTES);
    // The length output may be null because a detached signature has a fixed size of 64 bytes.
    crypto_sign_ed25519_detached(r.data(), nullptr, dados(mensagem), mensagem.size(), sk.data());
    return r;
  }

  bool ed25519_verificar(Vista publica, Vista mensagem, Vista assinatura) const override {
    // libsodium takes these two as bare pointers and reads fixed sizes from them, so the lengths
    // must be checked first.
    if (publica.size() != crypto_sign_ed25519_PUBLICKEYBYTES || assinatura.size() != crypto_sign_ed25519_BYTES)
      return false;
    return crypto_sign_ed25519_verify_detached(assinatura.data(), dados(mensagem), mensagem.size(), publica.data()) == 0;
  }

  Bytes aleatorio(std::size_t n) const override {
    Bytes r(n);
    for (std::size_t feito = 0; feito < n;) {
      // getentropy refuses more than 256 bytes per call; a request for 600 is filled as 256, 256
      // and 88.
      std::size_t parte = std::min<std::size_t>(256, n - feito);
      exigir(getentropy(r.data() + feito, parte) == 0, "fonte aleatória indisponível");
      feito += parte;
    }
    return r;
  }
};

}  // namespace

// Each call makes a new provider, but sodium_init runs only on the first, because its result sits
// in a function-local static.
std::unique_ptr<Provedor> provedor_padrao() {
#ifndef __EMSCRIPTEN__
  // Picks the fastest X25519 code for this processor; without it the portable
  // code runs, so a failure here costs speed only.
  static const int iniciado = sodium_init();
  (void)iniciado;
#endif
  return std::make_unique<ProvedorPadrao>();
}

}  // namespace mls
