// What every platform shares; the backends provide preencher().
#include "aleatorio/aleatorio.hpp"

#include <cstring>

namespace pirela::aleatorio {

std::optional<std::uint64_t> numero_de_64_bits() {
  std::uint8_t bytes[8];
  if (!preencher(bytes)) return std::nullopt;
  std::uint64_t numero;
  std::memcpy(&numero, bytes, sizeof numero);
  return numero;
}

}  // namespace pirela::aleatorio
