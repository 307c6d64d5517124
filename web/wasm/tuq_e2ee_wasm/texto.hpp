// Byte strings, standard base64 and UTF-8 checks at the library's edge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace e2ee {

using Bytes = std::vector<std::uint8_t>;
using Vista = std::span<const std::uint8_t>;

inline Vista vista_de(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }
inline std::string texto_de(Vista v) { return {reinterpret_cast<const char*>(v.data()), v.size()}; }

// RFC 4648 section 4, padded.
std::string para_base64(Vista dados);
// Refuses other alphabets, missing or misplaced padding and non-zero trailing bits.
std::optional<Bytes> de_base64(std::string_view texto);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool e_utf8(Vista dados);

}  // namespace e2ee
