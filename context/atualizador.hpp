// Settings of the update service, fixed at build time under the key "updater".
#pragma once

#include "comum/resultado.hpp"

#include <string_view>

namespace pirela::atualizador {

// Where the update manifest is fetched: one https address, no placeholders.
std::string_view endereco_de_atualizacao();
// Standard base64 of the two-line minisign public-key file (152 characters).
std::string_view chave_publica();
// How the installer runs: without questions, showing only its progress.
inline constexpr std::string_view kModoDeInstalacao = "passive";

// The service settings map: {"updater": {"endpoints", "pubkey", "windows"}}.
Json configuracao_dos_servicos();

}  // namespace pirela::atualizador
