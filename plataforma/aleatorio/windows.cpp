#include "aleatorio/aleatorio.hpp"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace pirela::aleatorio {

bool preencher(std::span<std::uint8_t> destino) {
  std::size_t feito = 0;
  while (feito < destino.size()) {
    ULONG parte = static_cast<ULONG>(std::min<std::size_t>(destino.size() - feito, 1u << 30));
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, destino.data() + feito, parte, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
      return false;
    }
    feito += parte;
  }
  return true;
}

}  // namespace pirela::aleatorio
