// The read-only store of the embedded web files, keyed by path ("/index.html",
// "/_next/static/chunks/x.js"). The build step writes the tables below into
// the executable's read-only data; the store only points at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace pirela::armazem {

// One stored file: its key and its brotli stream.
struct ArquivoGuardado {
  std::string_view chave;
  std::span<const std::uint8_t> bytes;
  std::size_t tamanho_original;  // bytes after decompression
};

// One page (".html" key) and the hash sources of its inline scripts,
// "'sha256-…'", in document order.
struct PaginaGuardada {
  std::string_view chave;
  std::span<const std::string_view> hashes;
};

// A map built at build time with no collisions: the key's hash picks a
// displacement pair, the pair picks the slot, and one comparison decides.
template <class Entrada>
struct MapaPerfeito {
  std::span<const Entrada> entradas;
  std::span<const std::uint32_t> pares;  // d1, d2, d1, d2, …
  std::uint64_t semente;
};

// The generated form of a store.
struct TabelasDoArmazem {
  MapaPerfeito<ArquivoGuardado> arquivos;
  MapaPerfeito<PaginaGuardada> paginas;
  std::span<const std::string_view> hashes_globais;  // ascending, unquoted
};

// The three hash words that place a key in a MapaPerfeito (shared by the
// build step and the lookup).
struct HashDaChave {
  std::uint32_t g, f1, f2;
};
HashDaChave hash_da_chave(std::string_view chave, std::uint64_t semente);
std::uint32_t posicao_no_mapa(const HashDaChave& h, std::uint32_t d1, std::uint32_t d2, std::size_t entradas);

class ArquivosEmbutidos {
 public:
  explicit ArquivosEmbutidos(const TabelasDoArmazem& tabelas) : tabelas_(&tabelas) {}

  // Decompressed bytes of the file, in a new buffer on every call; nothing
  // when no file has that key (or its stream does not decompress).
  std::optional<std::vector<std::uint8_t>> obter_arquivo(std::string_view chave) const;

  // The global hash list, then the page's own hash sources (none when the
  // key is not a page).
  std::vector<std::string_view> hashes_da_pagina(std::string_view chave) const;

  // Constant-time lookup of a stored file without decompressing it.
  const ArquivoGuardado* procurar(std::string_view chave) const;
  bool contem(std::string_view chave) const { return procurar(chave) != nullptr; }

  // Every (key, stored bytes) pair, in no particular order.
  std::span<const ArquivoGuardado> guardados() const { return tabelas_->arquivos.entradas; }
  auto begin() const { return guardados().begin(); }
  auto end() const { return guardados().end(); }
  std::size_t quantidade() const { return guardados().size(); }

 private:
  const TabelasDoArmazem* tabelas_;
};

}  // namespace pirela::armazem
