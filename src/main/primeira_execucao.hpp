// The first-run step of the setup hook: starting with the system turned on
// once. Apart from the window and tray so that every platform builds it.
#pragma once

#include "autoinicio/autoinicio.hpp"

#include <filesystem>
#include <string_view>

namespace pirela {

inline constexpr std::string_view MARCADOR_DA_PRIMEIRA_EXECUCAO = "abrir-com-o-sistema-padrao";

// First run: with no marker in `pasta_de_dados`, turns starting with the
// system on (its outcome is not looked at) and writes the marker. Nothing
// of it is reported.
void primeira_execucao(const std::filesystem::path& pasta_de_dados, plataforma::AutoInicio* autoinicio);

}  // namespace pirela
