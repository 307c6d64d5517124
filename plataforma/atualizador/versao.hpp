// Semantic versions (MAJOR.MINOR.PATCH[-pre-release][+build]) and their order.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::atualizacao {

struct VersaoSemantica {
  // Numeric parts kept as their digits (no leading zeros), so no size overflows.
  std::string maior, menor, correcao;
  std::vector<std::string> pre;  // empty: a release
};

// Strict reading: no leading "v", no leading zeros, no empty identifiers.
std::optional<VersaoSemantica> ler_versao(std::string_view texto);

// Precedence order; the build part is ignored.
std::strong_ordering comparar(const VersaoSemantica& a, const VersaoSemantica& b);

}  // namespace pirela::atualizacao
