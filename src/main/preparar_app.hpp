// The setup hook: the main window "principal", its start-up script, the tray
// icon and, on the very first run, starting with the system.
#pragma once

#include "aplicacao/aplicacao.hpp"
#include "main/primeira_execucao.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pirela {

// Removes service workers and caches left in the web view and reloads once
// when a worker was in control.
extern const std::string_view SCRIPT_DE_LIMPEZA;

inline constexpr std::string_view ARGUMENTO_OCULTO = "--oculto";
inline constexpr std::string_view PAGINA_INICIAL = "index.html";

// true when any argument, the program's path included, is exactly "--oculto".
bool iniciar_oculto(const std::vector<std::string>& argumentos);

plataforma::Resultado preparar_app(plataforma::Aplicacao& app);

}  // namespace pirela
