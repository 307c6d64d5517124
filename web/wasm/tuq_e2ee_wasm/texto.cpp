#include "texto.hpp"

#include <array>

namespace e2ee {

namespace {

constexpr std::string_view alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> tabela_reversa() {
  std::array<std::int8_t, 256> t{};
  for (auto& x : t) x = -1;
  for (std::size_t i = 0; i < alfabeto.size(); ++i) t[static_cast<unsigned char>(alfabeto[i])] = static_cast<std::int8_t>(i);
  return t;
}
constexpr auto reversa = tabela_reversa();

}  // namespace

std::string para_base64(Vista d) {
  std::string r;
  r.reserve((d.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= d.size(); i += 3) {
    const std::uint32_t v = (d[i] << 16) | (d[i + 1] << 8) | d[i + 2];
    for (int k = 18; k >= 0; k -= 6) r.push_back(alfabeto[(v >> k) & 63]);
  }
  if (d.size() - i == 1) {
    const std::uint32_t v = d[i] << 16;
    r.push_back(alfabeto[(v >> 18) & 63]);
    r.push_back(alfabeto[(v >> 12) & 63]);
    r += "==";
  } else if (d.size() - i == 2) {
    const std::uint32_t v = (d[i] << 16) | (d[i + 1] << 8);
    r.push_back(alfabeto[(v >> 18) & 63]);
    r.push_back(alfabeto[(v >> 12) & 63]);
    r.push_back(alfabeto[(v >> 6) & 63]);
    r.push_back('=');
  }
  return r;
}

std::optional<Bytes> de_base64(std::string_view t) {
  if (t.size() % 4 != 0) return std::nullopt;
  std::size_t enchimento = 0;
  if (!t.empty() && t.back() == '=') enchimento = t.size() >= 2 && t[t.size() - 2] == '=' ? 2 : 1;
  Bytes r;
  r.reserve(t.size() / 4 * 3);
  const std::size_t uteis = t.size() - enchimento;
  std::uint32_t acumulado = 0;
  int bits = 0;
  for (std::size_t i = 0; i < uteis; ++i) {
    const auto v = reversa[static_cast<unsigned char>(t[i])];
    if (v < 0) return std::nullopt;
    acumulado = (acumulado << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      r.push_back(static_cast<std::uint8_t>(acumulado >> bits));
      acumulado &= (1u << bits) - 1;
    }
  }
  // What is left must be the zero bits of a canonical encoding.
  if (acumulado != 0) return std::nullopt;
  return r;
}

bool e_utf8(Vista d) {
  std::size_t i = 0;
  while (i < d.size()) {
    const std::uint8_t c = d[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t n;
    std::uint32_t cp, minimo;
    if ((c & 0xE0) == 0xC0) {
      n = 1, cp = c & 0x1F, minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2, cp = c & 0x0F, minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3, cp = c & 0x07, minimo = 0x10000;
    } else {
      return false;
    }
    if (d.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      if ((d[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d[i + k] & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace e2ee
