// Bytes from the system's cryptographically secure random source, for
// nonces and keys.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace pirela::aleatorio {

// Fills the whole buffer; false when the system source could not deliver
// (the buffer's content is then unspecified and must not be used).
[[nodiscard]] bool preencher(std::span<std::uint8_t> destino);

// Eight random bytes read as an unsigned integer in the machine's byte order.
[[nodiscard]] std::optional<std::uint64_t> numero_de_64_bits();

}  // namespace pirela::aleatorio
