#include "recuperacao.hpp"

#include <nettle/gcm.h>
#include <nettle/memops.h>
#include <sys/random.h>

#include <algorithm>

namespace e2ee {

namespace {

constexpr std::string_view alfabeto = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::uint8_t versao_do_cofre = 1;
constexpr std::size_t tamanho_do_nonce = 12;
constexpr std::size_t tamanho_da_etiqueta = 16;

// Unicode White_Space.
bool e_espaco(std::uint32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The next code point of well-formed UTF-8 (the page hands over valid text;
// anything else reads as a character outside the alphabet).
std::uint32_t proximo(std::string_view t, std::size_t& i) {
  const auto c = static_cast<unsigned char>(t[i]);
  std::size_t n = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
  if (c >= 0x80 && n == 0) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = n == 0 ? c : c & (0x3F >> n);
  ++i;
  for (std::size_t k = 0; k < n && i < t.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(t[i]) & 0x3F);
  return cp;
}

void aes256_gcm(bool cifrar, const ChaveDeRecuperacao& chave, const std::uint8_t* nonce, Vista entrada, std::uint8_t* saida,
                std::uint8_t* etiqueta) {
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, chave.data());
  gcm_aes256_set_iv(&ctx, tamanho_do_nonce, nonce);
  if (cifrar)
    gcm_aes256_encrypt(&ctx, entrada.size(), saida, entrada.data());
  else
    gcm_aes256_decrypt(&ctx, entrada.size(), saida, entrada.data());
  gcm_aes256_digest(&ctx, tamanho_da_etiqueta, etiqueta);
}

}  // namespace

bool sortear(std::span<std::uint8_t> destino) {
  while (!destino.empty()) {
    const auto parte = std::min<std::size_t>(destino.size(), 256);
    if (getentropy(destino.data(), parte) != 0) return false;
    destino = destino.subspan(parte);
  }
  return true;
}

std::string escrever_chave_de_recuperacao(const ChaveDeRecuperacao& chave) {
  std::string letras;
  std::uint32_t acumulado = 0;
  int bits = 0;
  for (auto b : chave) {
    acumulado = (acumulado << 8) | b;
    bits += 8;
    while (bits >= 5) {
      bits -= 5;
      letras.push_back(alfabeto[(acumulado >> bits) & 31]);
    }
    acumulado &= (1u << bits) - 1;
  }
  if (bits > 0) letras.push_back(alfabeto[(acumulado << (5 - bits)) & 31]);
  std::string r;
  for (std::size_t i = 0; i < letras.size(); ++i) {
    if (i > 0 && i % 4 == 0) r.push_back('-');
    r.push_back(letras[i]);
  }
  return r;
}

std::optional<ChaveDeRecuperacao> ler_chave_de_recuperacao(std::string_view t) {
  Bytes bytes;
  std::uint32_t acumulado = 0;
  int bits = 0;
  for (std::size_t i = 0; i < t.size();) {
    auto c = proximo(t, i);
    if (c == '-' || e_espaco(c)) continue;
    if (c >= 'a' && c <= 'z') c -= 'a' - 'A';
    const auto onde = c < 0x80 ? alfabeto.find(static_cast<char>(c)) : std::string_view::npos;
    if (onde == std::string_view::npos) return std::nullopt;
    acumulado = (acumulado << 5) | static_cast<std::uint32_t>(onde);
    bits += 5;
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>(acumulado >> bits));
      if (bytes.size() > 32) return std::nullopt;
    }
    acumulado &= (1u << bits) - 1;
  }
  if (bytes.size() != 32) return std::nullopt;
  ChaveDeRecuperacao k;
  std::copy(bytes.begin(), bytes.end(), k.begin());
  return k;
}

Resultado<std::string> nova_chave_de_recuperacao() {
  ChaveDeRecuperacao k;
  if (!sortear(k)) return Falha{ErroE2ee::recusado, "fonte aleatória indisponível"};
  return escrever_chave_de_recuperacao(k);
}

Resultado<std::string> selar_historico(std::string_view chave, std::string_view texto) {
  const auto k = ler_chave_de_recuperacao(chave);
  if (!k) return ErroE2ee::malformado;
  if (!e_utf8(vista_de(texto))) return ErroE2ee::mensagem_nao_texto;
  Bytes cofre(1 + tamanho_do_nonce + texto.size() + tamanho_da_etiqueta);
  cofre[0] = versao_do_cofre;
  if (!sortear(std::span(cofre).subspan(1, tamanho_do_nonce))) return Falha{ErroE2ee::recusado, "fonte aleatória indisponível"};
  std::uint8_t* cifra = cofre.data() + 1 + tamanho_do_nonce;
  aes256_gcm(true, *k, cofre.data() + 1, vista_de(texto), cifra, cifra + texto.size());
  return para_base64(cofre);
}

Resultado<std::string> abrir_historico(std::string_view chave, std::string_view cofre_em_base64) {
  const auto cofre = de_base64(cofre_em_base64);
  if (!cofre) return ErroE2ee::base64_invalido;
  const auto k = ler_chave_de_recuperacao(chave);
  if (!k) return ErroE2ee::malformado;
  if (cofre->size() < 1 + tamanho_do_nonce || (*cofre)[0] != versao_do_cofre) return ErroE2ee::malformado;
  const Vista cifrado = Vista(*cofre).subspan(1 + tamanho_do_nonce);
  // Too short to hold the tag: no key opens it.
  if (cifrado.size() < tamanho_da_etiqueta) return ErroE2ee::chave_nao_confere;
  const std::size_t n = cifrado.size() - tamanho_da_etiqueta;
  Bytes claro(n);
  std::array<std::uint8_t, tamanho_da_etiqueta> etiqueta;
  aes256_gcm(false, *k, cofre->data() + 1, cifrado.first(n), claro.data(), etiqueta.data());
  if (!memeql_sec(etiqueta.data(), cifrado.data() + n, tamanho_da_etiqueta)) return ErroE2ee::chave_nao_confere;
  if (!e_utf8(claro)) return ErroE2ee::cofre_nao_texto;
  return texto_de(claro);
}

}  // namespace e2ee
