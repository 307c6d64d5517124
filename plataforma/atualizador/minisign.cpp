#include "atualizador/minisign.hpp"

#include <sodium.h>

#include <array>
#include <string>
#include <vector>

namespace pirela::atualizacao {
namespace {

constexpr std::string_view kComentarioLivre = "untrusted comment: ";
constexpr std::string_view kComentarioConfiavel = "trusted comment: ";

std::optional<std::vector<unsigned char>> de_base64(std::string_view texto) {
  std::vector<unsigned char> bytes(texto.size() / 4 * 3 + 3);
  std::size_t n = 0;
  const char* fim = nullptr;
  if (sodium_base642bin(bytes.data(), bytes.size(), texto.data(), texto.size(), "\r\n", &n, &fim,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      fim != texto.data() + texto.size())
    return std::nullopt;
  bytes.resize(n);
  return bytes;
}

std::vector<std::string_view> linhas(std::string_view texto) {
  std::vector<std::string_view> v;
  while (!texto.empty()) {
    auto p = texto.find('\n');
    auto linha = texto.substr(0, p);
    if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
    v.push_back(linha);
    if (p == std::string_view::npos) break;
    texto.remove_prefix(p + 1);
  }
  return v;
}

struct Chave {
  std::array<unsigned char, 8> id;
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica;
};

std::optional<Chave> ler_chave(std::string_view base64) {
  auto arquivo = de_base64(base64);
  if (!arquivo) return std::nullopt;
  auto ls = linhas(std::string_view(reinterpret_cast<const char*>(arquivo->data()), arquivo->size()));
  if (ls.size() < 2 || !ls[0].starts_with(kComentarioLivre)) return std::nullopt;
  auto linha = de_base64(ls[1]);
  if (!linha || linha->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES || (*linha)[0] != 'E' || (*linha)[1] != 'd')
    return std::nullopt;
  Chave c;
  std::copy_n(linha->begin() + 2, 8, c.id.begin());
  std::copy_n(linha->begin() + 10, c.publica.size(), c.publica.begin());
  return c;
}

struct Assinatura {
  std::array<unsigned char, 8> id;
  std::array<unsigned char, crypto_sign_BYTES> do_resumo;
  std::string comentario;  // the trusted comment's text
  std::array<unsigned char, crypto_sign_BYTES> global;
};

std::optional<Assinatura> ler_assinatura(std::string_view texto) {
  std::string decodificado;
  if (!texto.starts_with(kComentarioLivre)) {
    auto bytes = de_base64(texto);
    if (!bytes) return std::nullopt;
    decodificado.assign(bytes->begin(), bytes->end());
    texto = decodificado;
  }
  auto ls = linhas(texto);
  if (ls.size() < 4 || !ls[0].starts_with(kComentarioLivre) || !ls[2].starts_with(kComentarioConfiavel))
    return std::nullopt;
  auto linha = de_base64(ls[1]);
  auto global = de_base64(ls[3]);
  // Only the prehashed form ("ED"): the signature covers the BLAKE2b-512 digest.
  if (!linha || linha->size() != 2 + 8 + crypto_sign_BYTES || (*linha)[0] != 'E' || (*linha)[1] != 'D')
    return std::nullopt;
  if (!global || global->size() != crypto_sign_BYTES) return std::nullopt;
  Assinatura a;
  std::copy_n(linha->begin() + 2, 8, a.id.begin());
  std::copy_n(linha->begin() + 10, a.do_resumo.size(), a.do_resumo.begin());
  a.comentario = std::string(ls[2].substr(kComentarioConfiavel.size()));
  std::copy(global->begin(), global->end(), a.global.begin());
  return a;
}

}  // namespace

std::optional<Falha> verificar_assinatura(std::string_view pacote, std::string_view assinatura,
                                          std::string_view chave_publica) {
  if (sodium_init() < 0) return Falha::assinatura_invalida;
  auto chave = ler_chave(chave_publica);
  if (!chave) return Falha::chave_invalida;
  auto a = ler_assinatura(assinatura);
  if (!a || a->id != chave->id) return Falha::assinatura_invalida;

  std::array<unsigned char, crypto_generichash_BYTES_MAX> resumo;
  crypto_generichash_state estado;
  crypto_generichash_init(&estado, nullptr, 0, resumo.size());
  // Fed in pieces: the length argument is 64-bit, but this keeps each call small.
  constexpr std::size_t kPedaco = 1 << 20;
  for (std::size_t i = 0; i < pacote.size(); i += kPedaco) {
    const auto n = std::min(kPedaco, pacote.size() - i);
    crypto_generichash_update(&estado, reinterpret_cast<const unsigned char*>(pacote.data() + i), n);
  }
  crypto_generichash_final(&estado, resumo.data(), resumo.size());
  if (crypto_sign_verify_detached(a->do_resumo.data(), resumo.data(), resumo.size(), chave->publica.data()) != 0)
    return Falha::assinatura_invalida;

  std::vector<unsigned char> coberto(a->do_resumo.begin(), a->do_resumo.end());
  coberto.insert(coberto.end(), a->comentario.begin(), a->comentario.end());
  if (crypto_sign_verify_detached(a->global.data(), coberto.data(), coberto.size(), chave->publica.data()) != 0)
    return Falha::assinatura_invalida;
  return std::nullopt;
}

}  // namespace pirela::atualizacao
