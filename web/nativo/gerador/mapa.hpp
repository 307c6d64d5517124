// Builds, at build time, the collision-free map of the store's lookups.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pirela::gerador {

struct MapaConstruido {
  std::uint64_t semente = 0;
  std::vector<std::uint32_t> pares;     // d1, d2, d1, d2, …
  std::vector<std::size_t> ocupante;    // slot -> index of the key placed there
};

// Keys must be distinct. Nothing only if no seed tried gives a map.
std::optional<MapaConstruido> construir_mapa(const std::vector<std::string>& chaves);

}  // namespace pirela::gerador
