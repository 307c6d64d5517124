// Linux backend of the bridge: the run's key from getrandom.
#include "ipc/ipc.hpp"

#include <sys/random.h>

#include <array>
#include <cerrno>

namespace pirela::ipc {

std::optional<std::string> nova_chave_de_invocacao() {
  std::array<unsigned char, 32> bytes{};
  std::size_t lidos = 0;
  while (lidos < bytes.size()) {
    auto n = getrandom(bytes.data() + lidos, bytes.size() - lidos, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    lidos += static_cast<std::size_t>(n);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string chave;
  for (auto b : bytes) {
    chave += kHex[b >> 4];
    chave += kHex[b & 15];
  }
  return chave;
}

}  // namespace pirela::ipc
