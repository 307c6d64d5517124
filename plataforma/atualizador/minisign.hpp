// minisign signatures: Ed25519 over the BLAKE2b-512 digest of the whole file,
// plus the global signature that binds the trusted comment.
#pragma once

#include "atualizador/atualizador.hpp"

#include <optional>
#include <string_view>

namespace pirela::atualizacao {

// `chave_publica`: base64 of the two-line public-key file. `assinatura`: the
// signature file's text, or its base64. nullopt when the package verifies.
std::optional<Falha> verificar_assinatura(std::string_view pacote, std::string_view assinatura,
                                          std::string_view chave_publica);

}  // namespace pirela::atualizacao
