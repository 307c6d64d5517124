// Saving a file the page hands over into the user's Downloads folder, under a
// cleaned name that is free.
#pragma once

#include "comum/resultado.hpp"
#include "ipc/ipc.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pirela::sistema {

inline constexpr std::size_t LIMITE_DO_ARQUIVO = 536'870'912;
inline constexpr std::size_t LIMITE_DO_NOME = 180;
inline constexpr std::string_view NOME_PADRAO = "arquivo";

// The header "x-nome" (percent-encoded UTF-8) as a safe file name: a single
// path component, never empty, never "." or "..". Unusable input gives "arquivo".
std::string limpar_nome_de_arquivo(std::optional<std::string_view> valor_do_cabecalho);

// The Downloads folder, or nothing when the user has none.
using PastaDeDownloads = std::function<std::optional<std::filesystem::path>()>;

// Writes `corpo` into the folder under the cleaned name, or under
// "<stem> (n)<extension>" when that name is taken, and answers the full path.
// A name longer in bytes than the file system allows loses the end of its stem.
Resultado<Json> salvar_bytes(std::span<const std::uint8_t> corpo, std::optional<std::string_view> nome,
                             const PastaDeDownloads& pasta);

// The command: the payload must be raw bytes; the name comes from "x-nome".
Resultado<Json> salvar_arquivo(const ipc::Carga& carga, const ipc::Cabecalhos& cabecalhos,
                               const PastaDeDownloads& pasta);

}  // namespace pirela::sistema
