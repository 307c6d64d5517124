// Answers one request of the window for a path of the private origin from
// the store of embedded files: never from disk, never an error status for a
// missing file (the start page answers instead).
#pragma once

#include "armazem/armazem.hpp"
#include "context/politica.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pirela::armazem {

struct RespostaDoArmazem {
  int status = 200;
  // Also to be sent as a "Content-Type" header: the web view hands only the
  // header map to fetch() and streaming WebAssembly compilation.
  std::string tipo_de_conteudo;
  // "Content-Security-Policy" on pages; empty otherwise.
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::vector<std::uint8_t> corpo;
};

// `caminho_da_url`: the URL's path as the web view gives it, still
// percent-encoded; anything from a raw "?" or "#" on is ignored.
// Status 500 (empty body) only when the system's random source fails and a
// page cannot get its nonces.
RespostaDoArmazem servir(const ArquivosEmbutidos& arquivos, const contexto::PoliticaDeConteudo& politica,
                         std::string_view caminho_da_url);

// The steps of serving, apart, for the shell and the tests.

// The requested path: one trailing "/" dropped, percent-decoded (invalid
// UTF-8 replaced by U+FFFD), one leading "/" dropped, "" -> "index.html".
std::string caminho_pedido(std::string_view caminho_da_url);

// The key for a requested path: "/" + its components joined by "/" ("\" also
// separates; empty and "." components are dropped).
std::string chave_do_caminho(std::string_view caminho);

// The first key that exists among: chave, chave + ".html",
// chave + "/index.html", "/index.html".
std::string chave_encontrada(const ArquivosEmbutidos& arquivos, std::string_view chave);

// The content type from the requested path and the content's signature.
std::string_view tipo_de_conteudo(std::string_view caminho, std::span<const std::uint8_t> conteudo);

}  // namespace pirela::armazem
