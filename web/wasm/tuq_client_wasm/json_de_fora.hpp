// JSON that comes from outside the library (the page's inputs, the gateway's
// frames inside them): how deep it may nest, and how an error text quotes
// it. The JSON library reads and frees any depth without recursion, but
// writing and copying a value recurse once per level, and the WebAssembly
// stack is small: a text nested deeper than the limit is refused before it
// is read at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tuq::json_de_fora {

// Far above any record the page sends or the gateway pushes.
inline constexpr std::size_t profundidade_maxima = 512;

// The most bytes an error text quotes of a refused value, and of the
// reader's own message (which quotes the token it stopped at).
inline constexpr std::size_t citacao_maxima = 80;
inline constexpr std::size_t mensagem_maxima = 300;

// Whether the text's arrays and objects nest at most `limite` deep ("[]" is
// one level). Text that is not JSON may pass: the reader refuses it then.
inline bool cabe(std::string_view texto, std::size_t limite = profundidade_maxima) {
  std::size_t profundidade = 0;
  bool em_texto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (em_texto) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        em_texto = false;
      }
    } else if (c == '"') {
      em_texto = true;
    } else if (c == '[' || c == '{') {
      if (++profundidade > limite) return false;
    } else if ((c == ']' || c == '}') && profundidade > 0) {
      --profundidade;
    }
  }
  return true;
}

// The text cut after `maximo` bytes, on a UTF-8 boundary, the cut marked.
inline std::string citar(std::string_view texto, std::size_t maximo = citacao_maxima) {
  if (texto.size() <= maximo) return std::string(texto);
  std::size_t fim = maximo;
  while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
  return std::string(texto.substr(0, fim)) + "…";
}

}  // namespace tuq::json_de_fora
