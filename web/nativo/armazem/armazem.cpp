#include "armazem/armazem.hpp"

#include <brotli/decode.h>

namespace pirela::armazem {

namespace {

std::uint64_t misturar(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

template <class Entrada>
const Entrada* procurar_no_mapa(const MapaPerfeito<Entrada>& mapa, std::string_view chave) {
  if (mapa.entradas.empty() || mapa.pares.size() < 2) return nullptr;
  HashDaChave h = hash_da_chave(chave, mapa.semente);
  std::size_t par = (h.g % (mapa.pares.size() / 2)) * 2;
  std::uint32_t i = posicao_no_mapa(h, mapa.pares[par], mapa.pares[par + 1], mapa.entradas.size());
  const Entrada& e = mapa.entradas[i];
  return e.chave == chave ? &e : nullptr;
}

}  // namespace

HashDaChave hash_da_chave(std::string_view chave, std::uint64_t semente) {
  std::uint64_t h = 0xcbf29ce484222325ULL ^ misturar(semente);
  for (unsigned char c : chave) h = (h ^ c) * 0x100000001b3ULL;
  std::uint64_t baixo = misturar(h ^ chave.size());
  std::uint64_t alto = misturar(h + 0x9e3779b97f4a7c15ULL);
  return HashDaChave{static_cast<std::uint32_t>(baixo >> 32), static_cast<std::uint32_t>(baixo),
                     static_cast<std::uint32_t>(alto)};
}

std::uint32_t posicao_no_mapa(const HashDaChave& h, std::uint32_t d1, std::uint32_t d2, std::size_t entradas) {
  std::uint32_t soma = d2 + h.f1 * d1 + h.f2;  // wraps, on purpose
  return static_cast<std::uint32_t>(soma % entradas);
}

const ArquivoGuardado* ArquivosEmbutidos::procurar(std::string_view chave) const {
  return procurar_no_mapa(tabelas_->arquivos, chave);
}

std::optional<std::vector<std::uint8_t>> ArquivosEmbutidos::obter_arquivo(std::string_view chave) const {
  const ArquivoGuardado* arquivo = procurar(chave);
  if (arquivo == nullptr) return std::nullopt;
  // One spare byte: a stream that would decode past the recorded size fails
  // instead of being cut silently.
  std::vector<std::uint8_t> saida(arquivo->tamanho_original + 1);
  std::size_t tamanho = saida.size();
  BrotliDecoderResult r =
      BrotliDecoderDecompress(arquivo->bytes.size(), arquivo->bytes.data(), &tamanho, saida.data());
  if (r != BROTLI_DECODER_RESULT_SUCCESS || tamanho != arquivo->tamanho_original) return std::nullopt;
  saida.resize(tamanho);
  return saida;
}

std::vector<std::string_view> ArquivosEmbutidos::hashes_da_pagina(std::string_view chave) const {
  std::vector<std::string_view> hashes(tabelas_->hashes_globais.begin(), tabelas_->hashes_globais.end());
  if (const PaginaGuardada* pagina = procurar_no_mapa(tabelas_->paginas, chave)) {
    hashes.insert(hashes.end(), pagina->hashes.begin(), pagina->hashes.end());
  }
  return hashes;
}

}  // namespace pirela::armazem
