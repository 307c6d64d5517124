// The labelled operations of the cipher suite (X25519 HPKE, AES-128-GCM, SHA-256, Ed25519).
#pragma once

#include <string_view>

#include "cripto.hpp"
#include "mensagens.hpp"

namespace mls {

// Holds either an Ed25519 signing pair or an X25519 HPKE pair. The type does not tell them apart,
// so the caller must.
struct ParDeChaves {
  Bytes privada, publica;
};

// Entry point to the suite's cryptography for the framing and tree code. It keeps no state beyond
// a reference to the provider, and its operations are const, so one instance can serve many calls.
class Suite {
 public:
  static constexpr std::size_t nh = 32;  // hash and KDF output
  static constexpr std::size_t nk = 16;  // AEAD key
  static constexpr std::size_t nn = 12;  // AEAD nonce

  explicit Suite(const Provedor& p) : p_(p) {}
  const Provedor& provedor() const { return p_; }

  Bytes hash(Vista v) const { return p_.hash(v); }
  Bytes mac(Vista chave, Vista v) const { return p_.hmac(chave, v); }
  Bytes extrair(Vista sal, Vista material) const { return p_.hkdf_extrair(sal, material); }
  // The label is given without the \"MLS 1.0 \" prefix, which is added inside.
  Bytes expandir_com_rotulo(Vista segredo, std::string_view rotulo, Vista contexto, std::size_t n) const;
  Bytes derivar_segredo(Vista segredo, std::string_view rotulo) const;
  Bytes derivar_segredo_da_arvore(Vista segredo, std::string_view rotulo, std::uint32_t geracao, std::size_t n) const;
  Bytes hash_de_ref(std::string_view rotulo, Vista valor) const;
  Bytes ref_de_pacote(const PacoteDeChave& kp) const;

  Bytes assinar_com_rotulo(Vista privada, std::string_view rotulo, Vista conteudo) const;
  // The same with the pair's public half, which the signature needs.
  Bytes assinar_com_rotulo(const ParDeChaves& par, std::string_view rotulo, Vista conteudo) const;
  bool verificar_com_rotulo(Vista publica, std::string_view rotulo, Vista conteudo, Vista assinatura) const;
  ParDeChaves par_de_assinatura() const;

  // HPKE base mode, single shot.
  CifraHpke selar(Vista publica, Vista info, Vista aad, Vista claro) const;
  // Empty when the key exchange or the decryption fails, so callers must test the result before
  // using it.
  std::optional<Bytes> abrir(Vista privada, Vista info, Vista aad, const CifraHpke& c) const;
  // HPKE base-mode setup followed by one export (external init).
  std::pair<Bytes, Bytes> encapsular_e_exportar(Vista publica, Vista contexto_de_exportacao, std::size_t n) const;
  // Takes the private key before the received KEM output, while the private decapsular takes them
  // the other way round. Both are views, so the compiler will not notice a swap.
  std::optional<Bytes> decapsular_e_exportar(Vista privada, Vista saida_kem, Vista contexto_de_exportacao, std::size_t n) const;

  CifraHpke cifrar_com_rotulo(Vista publica, std::string_view rotulo, Vista contexto, Vista claro) const;
  std::optional<Bytes> decifrar_com_rotulo(Vista privada, std::string_view rotulo, Vista contexto, const CifraHpke& c) const;
  ParDeChaves derivar_par(Vista segredo) const;  // KEM DeriveKeyPair
  ParDeChaves novo_par_hpke() const;
  Bytes aleatorio(std::size_t n) const { return p_.aleatorio(n); }

 private:
  // What agendar produces: a 16-byte key, a 12-byte nonce and a 32-byte export secret.
  struct ContextoHpke {
    Bytes chave, nonce, segredo_de_exportacao;
  };
  // The first of the pair is sent to the recipient, the second is the shared secret and must stay
  // local.
  std::pair<Bytes, Bytes> encapsular(Vista publica, std::optional<Vista> efemera) const;
  std::optional<Bytes> decapsular(Vista saida, Vista privada) const;
  ContextoHpke agendar(Vista segredo_compartilhado, Vista info) const;
  Bytes exportar(const ContextoHpke& c, Vista contexto, std::size_t n) const;
  Bytes extrair_hpke(Vista id, Vista sal, std::string_view rotulo, Vista material) const;
  Bytes expandir_hpke(Vista id, Vista prk, std::string_view rotulo, Vista info, std::size_t n) const;

  // Not owned: the provider must outlive this object.
  const Provedor& p_;
};

}  // namespace mls
