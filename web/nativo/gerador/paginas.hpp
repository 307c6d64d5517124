// What the build does to a page before storing it: the style-nonce
// placeholder as the nonce attribute of every style element, and one hash
// source per non-empty inline script element.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pirela::gerador {

struct PaginaPreparada {
  std::string texto;
  std::vector<std::string> hashes;  // "'sha256-…'", in document order
};

PaginaPreparada preparar_pagina(std::string_view html, std::string_view marcador_de_estilo);

// "'sha256-" + base64 of the SHA-256 of the bytes + "'".
std::string fonte_de_hash(std::string_view texto_do_script);

}  // namespace pirela::gerador
