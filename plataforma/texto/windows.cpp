// Written out rather than through MultiByteToWideChar, whose handling of
// encoded surrogates and unpaired ones differs between Windows versions.
#include "texto/texto.hpp"

#include "comum/utf8.hpp"

#include <cstdint>

namespace pirela::texto {

std::optional<std::wstring> utf16(std::string_view t) {
  std::wstring saida;
  saida.reserve(t.size());
  for (std::size_t i = 0; i < t.size();) {
    auto cp = pirela::utf8::ler_ponto(t, i);
    if (!cp) return std::nullopt;
    if (*cp >= 0x10000) {
      *cp -= 0x10000;
      saida += static_cast<wchar_t>(0xD800 + (*cp >> 10));
      saida += static_cast<wchar_t>(0xDC00 + (*cp & 0x3FF));
    } else {
      saida += static_cast<wchar_t>(*cp);
    }
  }
  return saida;
}

std::optional<std::string> utf8(std::wstring_view t) {
  std::string saida;
  saida.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::uint32_t cp = static_cast<std::uint16_t>(t[i]);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 >= t.size()) return std::nullopt;
      const std::uint32_t baixo = static_cast<std::uint16_t>(t[i + 1]);
      if (baixo < 0xDC00 || baixo > 0xDFFF) return std::nullopt;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (baixo - 0xDC00);
      ++i;
    }
    if (cp < 0x80) {
      saida += static_cast<char>(cp);
    } else if (cp < 0x800) {
      saida += static_cast<char>(0xC0 | (cp >> 6));
      saida += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      saida += static_cast<char>(0xE0 | (cp >> 12));
      saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      saida += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      saida += static_cast<char>(0xF0 | (cp >> 18));
      saida += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      saida += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      saida += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return saida;
}

std::wstring citar_argumento(std::wstring_view argumento) {
  // Backslashes are literal except before a quote, where each one doubles.
  std::wstring saida = L"\"";
  std::size_t barras = 0;
  for (wchar_t c : argumento) {
    if (c == L'\\') {
      ++barras;
      continue;
    }
    saida.append(c == L'"' ? barras * 2 + 1 : barras, L'\\');
    barras = 0;
    saida += c;
  }
  saida.append(barras * 2, L'\\');
  return saida + L"\"";
}

}  // namespace pirela::texto
