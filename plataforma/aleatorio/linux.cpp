#include "aleatorio/aleatorio.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace pirela::aleatorio {

bool preencher(std::span<std::uint8_t> destino) {
  std::size_t feito = 0;
  while (feito < destino.size()) {
    // Blocks only until the kernel's pool is first initialised.
    ssize_t lidos = getrandom(destino.data() + feito, destino.size() - feito, 0);
    if (lidos < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    feito += static_cast<std::size_t>(lidos);
  }
  return true;
}

std::optional<std::uint64_t> numero_de_64_bits() {
  std::uint8_t bytes[8];
  if (!preencher(bytes)) return std::nullopt;
  std::uint64_t numero;
  std::memcpy(&numero, bytes, sizeof numero);
  return numero;
}

}  // namespace pirela::aleatorio
