// Strict UTF-8 reading, shared by the backends that must tell text from bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pirela::utf8 {

// The code point that starts at t[i], with i moved past it; none when the
// bytes there are not UTF-8 (overlong forms, surrogates and values above
// U+10FFFF included). i must be below t.size().
inline std::optional<std::uint32_t> ler_ponto(std::string_view t, std::size_t& i) {
  const auto b = static_cast<unsigned char>(t[i]);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  if (b < 0x80) {
    n = 1;
    cp = b;
  } else if ((b & 0xE0) == 0xC0) {
    n = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4;
    cp = b & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + n > t.size()) return std::nullopt;
  for (std::size_t k = 1; k < n; ++k) {
    const auto c = static_cast<unsigned char>(t[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr std::uint32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimo[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += n;
  return cp;
}

}  // namespace pirela::utf8
