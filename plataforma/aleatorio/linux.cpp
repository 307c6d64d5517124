#include "aleatorio/aleatorio.hpp"

#include <sys/random.h>

#include <cerrno>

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

}  // namespace pirela::aleatorio
