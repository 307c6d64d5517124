/*
 * Builds the labelled operations of MLS and HPKE out of the provider's raw primitives. Each one
 * serialises a label with its inputs and passes the bytes to a hash, KDF, signature or AEAD call.
 * HPKE runs in stages: a key exchange gives a shared secret, agendar expands it into a key, nonce
 * and export secret, and the caller then encrypts or exports. The two sides must serialise the
 * same fields in the same order, or their results will differ.
 */
#include "suite.hpp"

namespace mls {

namespace {
const std::string_view prefixo = "MLS 1.0 ";
// The first identifier goes into the key exchange and key pair derivation, the second into the key
// schedule and exports, so equal inputs give different outputs in the two stages.
const Bytes id_kem = {'K', 'E', 'M', 0x00, 0x20};
const Bytes id_hpke = {'H', 'P', 'K', 'E', 0x00, 0x20, 0x00, 0x01, 0x00, 0x01};

// The label \"node\" becomes \"MLS 1.0 node\".
Bytes rotular(std::string_view rotulo) {
  std::string r(prefixo);
  r += rotulo;
  return bytes_de(r);
}
}  // namespace

// The output length is part of the expanded input, so asking for 16 bytes does not give the first
// 16 of a 32-byte result.
Bytes Suite::expandir_com_rotulo(Vista segredo, std::string_view rotulo, Vista contexto, std::size_t n) const {
  Escritor e;
  e.u16(static_cast<std::uint16_t>(n));
  e.vetor(rotular(rotulo));
  e.vetor(contexto);
  return p_.hkdf_expandir(segredo, e.dados(), n);
}

Bytes Suite::derivar_segredo(Vista segredo, std::string_view rotulo) const {
  return expandir_com_rotulo(segredo, rotulo, {}, nh);
}

// The generation serves as the context, which gives each generation its own output from one
// secret.
Bytes Suite::derivar_segredo_da_arvore(Vista segredo, std::string_view rotulo, std::uint32_t geracao, std::size_t n) const {
  Escritor e;
  e.u32(geracao);
  return expandir_com_rotulo(segredo, rotulo, e.dados(), n);
}

// Unlike the other MLS operations, this takes the label as given, so callers must write the \"MLS
// 1.0 \" prefix themselves.
Bytes Suite::hash_de_ref(std::string_view rotulo, Vista valor) const {
  Escritor e;
  e.vetor(bytes_de(rotulo));
  e.vetor(valor);
  return hash(e.dados());
}

Bytes Suite::ref_de_pacote(const PacoteDeChave& kp) const {
  return hash_de_ref("MLS 1.0 KeyPackage Reference", codificar(kp));
}

// Shared by signing and verification, so both work on the same bytes.
static Bytes conteudo_a_assinar(std::string_view rotulo, Vista conteudo) {
  Escritor e;
  e.vetor(rotular(rotulo));
  e.vetor(conteudo);
  return std::move(e).dados();
}

Bytes Suite::assinar_com_rotulo(Vista privada, std::string_view rotulo, Vista conteudo) const {
  return p_.ed25519_assinar(privada, conteudo_a_assinar(rotulo, conteudo));
}

Bytes Suite::assinar_com_rotulo(const ParDeChaves& par, std::string_view rotulo, Vista conteudo) const {
  return p_.ed25519_assinar(par.privada, par.publica, conteudo_a_assinar(rotulo, conteudo));
}

bool Suite::verificar_com_rotulo(Vista publica, std::string_view rotulo, Vista conteudo, Vista assinatura) const {
  // Wrong lengths count as a failed verification and do not reach the provider.
  if (publica.size() != 32 || assinatura.size() != 64) return false;
  return p_.ed25519_verificar(publica, conteudo_a_assinar(rotulo, conteudo), assinatura);
}

ParDeChaves Suite::par_de_assinatura() const {
  ParDeChaves r;
  r.privada = p_.aleatorio(32);
  r.publica = p_.ed25519_publica(r.privada);
  return r;
}

// HPKE's labelled extract joins its parts raw, without the length prefixes of the MLS labels.
Bytes Suite::extrair_hpke(Vista id, Vista sal, std::string_view rotulo, Vista material) const {
  Escritor e;
  e.cru(bytes_de("HPKE-v1"));
  e.cru(id);
  e.cru(bytes_de(rotulo));
  e.cru(material);
  return p_.hkdf_extrair(sal, e.dados());
}

Bytes Suite::expandir_hpke(Vista id, Vista prk, std::string_view rotulo, Vista info, std::size_t n) const {
  Escritor e;
  e.u16(static_cast<std::uint16_t>(n));
  e.cru(bytes_de("HPKE-v1"));
  e.cru(id);
  e.cru(bytes_de(rotulo));
  e.cru(info);
  return p_.hkdf_expandir(prk, e.dados(), n);
}

// Deterministic: the same secret gives the same pair. The tree code relies on this to rebuild node
// keys from path secrets.
ParDeChaves Suite::derivar_par(Vista segredo) const {
  auto prk = extrair_hpke(id_kem, {}, "dkp_prk", segredo);
  ParDeChaves r;
  r.privada = expandir_hpke(id_kem, prk, "sk", {}, 32);
  r.publica = p_.x25519_publica(r.privada);
  return r;
}

ParDeChaves Suite::novo_par_hpke() const { return derivar_par(p_.aleatorio(32)); }

// Returns the ephemeral public key to send and the 32-byte shared secret. Passing an ephemeral
// private key makes the result repeatable; otherwise a random one is drawn.
std::pair<Bytes, Bytes> Suite::encapsular(Vista publica, std::optional<Vista> efemera) const {
  exigir(publica.size() == 32, "chave pública HPKE inválida");
  Bytes privada_e = efemera ? Bytes(efemera->begin(), efemera->end()) : p_.aleatorio(32);
  auto publica_e = p_.x25519_publica(privada_e);
  auto dh = p_.x25519(privada_e, publica);
  exigir(dh.has_value(), "troca X25519 inválida");
  // The sent key comes first, then the recipient's. decapsular must join them in the same order to
  // reach the same secret.
  auto contexto = concatenar(publica_e, publica);
  auto prk = extrair_hpke(id_kem, {}, "eae_prk", *dh);
  return {publica_e, expandir_hpke(id_kem, prk, "shared_secret", contexto, 32)};
}

std::optional<Bytes> Suite::decapsular(Vista saida, Vista privada) const {
  if (saida.size() != 32 || privada.size() != 32) return std::nullopt;
  auto dh = p_.x25519(privada, saida);
  if (!dh) return std::nullopt;
  // The recipient's public key is recomputed from the private one, so callers need not supply it.
  auto contexto = concatenar(saida, p_.x25519_publica(privada));
  auto prk = extrair_hpke(id_kem, {}, "eae_prk", *dh);
  return expandir_hpke(id_kem, prk, "shared_secret", contexto, 32);
}

Suite::ContextoHpke Suite::agendar(Vista segredo_compartilhado, Vista info) const {
  auto psk_id_hash = extrair_hpke(id_hpke, {}, "psk_id_hash", {});
  auto info_hash = extrair_hpke(id_hpke, {}, "info_hash", info);
  // Mode byte 0 is HPKE base mode, without a pre-shared key. With two SHA-256 hashes after it the
  // context is 1 + 32 + 32 = 65 bytes.
  Bytes ctx = {0x00};
  ctx.insert(ctx.end(), psk_id_hash.begin(), psk_id_hash.end());
  ctx.insert(ctx.end(), info_hash.begin(), info_hash.end());
  // Here the shared secret is the salt and the key material is empty, as HPKE prescribes.
  auto segredo = extrair_hpke(id_hpke, segredo_compartilhado, "secret", {});
  ContextoHpke c;
  c.chave = expandir_hpke(id_hpke, segredo, "key", ctx, nk);
  c.nonce = expandir_hpke(id_hpke, segredo, "base_nonce", ctx, nn);
  c.segredo_de_exportacao = expandir_hpke(id_hpke, segredo, "exp", ctx, nh);
  return c;
}

Bytes Suite::exportar(const ContextoHpke& c, Vista contexto, std::size_t n) const {
  return expandir_hpke(id_hpke, c.segredo_de_exportacao, "sec", contexto, n);
}

CifraHpke Suite::selar(Vista publica, Vista info, Vista aad, Vista claro) const {
  auto [enc, segredo] = encapsular(publica, std::nullopt);
  auto c = agendar(segredo, info);
  // The base nonce is used unchanged because each call makes a new ephemeral key and encrypts a
  // single message. A second message under the same context would need a different nonce.
  return CifraHpke{enc, p_.aead_cifrar(c.chave, c.nonce, aad, claro)};
}

std::optional<Bytes> Suite::abrir(Vista privada, Vista info, Vista aad, const CifraHpke& cifra) const {
  auto segredo = decapsular(cifra.saida_kem, privada);
  if (!segredo) return std::nullopt;
  auto c = agendar(*segredo, info);
  return p_.aead_decifrar(c.chave, c.nonce, aad, cifra.cifrado);
}

std::pair<Bytes, Bytes> Suite::encapsular_e_exportar(Vista publica, Vista contexto, std::size_t n) const {
  auto [enc, segredo] = encapsular(publica, std::nullopt);
  return {enc, exportar(agendar(segredo, {}), contexto, n)};
}

std::optional<Bytes> Suite::decapsular_e_exportar(Vista privada, Vista saida, Vista contexto, std::size_t n) const {
  auto segredo = decapsular(saida, privada);
  if (!segredo) return std::nullopt;
  return exportar(agendar(*segredo, {}), contexto, n);
}

// The label and context travel as HPKE info, which feeds the key schedule; the associated data
// stays empty. A wrong label or context therefore yields a different key and decryption fails.
static Bytes contexto_de_cifra(std::string_view rotulo, Vista contexto) {
  Escritor e;
  e.vetor(rotular(rotulo));
  e.vetor(contexto);
  return std::move(e).dados();
}

CifraHpke Suite::cifrar_com_rotulo(Vista publica, std::string_view rotulo, Vista contexto, Vista claro) const {
  return selar(publica, contexto_de_cifra(rotulo, contexto), {}, claro);
}

std::optional<Bytes> Suite::decifrar_com_rotulo(Vista privada, std::string_view rotulo, Vista contexto, const CifraHpke& c) const {
  return abrir(privada, contexto_de_cifra(rotulo, contexto), {}, c);
}

}  // namespace mls
