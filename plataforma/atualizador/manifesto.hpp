// Reading the update manifest: the announced version, its notes and the
// package entry of this platform.
#pragma once

#include "atualizador/atualizador.hpp"
#include "atualizador/versao.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace pirela::atualizacao {

// `chaves`: the platform keys to look up under "platforms", in order.
// An update only when the announced version is newer than `em_execucao`;
// nullopt when it is not.
SaidaDoAtualizador<std::optional<Atualizacao>> ler_manifesto(std::string_view corpo, const VersaoSemantica& em_execucao,
                                                             const std::vector<std::string>& chaves);

// Whether the address uses https (the scheme compared without case).
bool endereco_seguro(std::string_view endereco);

}  // namespace pirela::atualizacao
