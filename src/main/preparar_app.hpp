// The setup hook: the main window "principal", its start-up script, the tray
// icon and, on the very first run, starting with the system.
#pragma once

#include "aplicacao/aplicacao.hpp"
#include "autoinicio/autoinicio.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pirela {

// Removes service workers and caches left in the web view and reloads once
// when a worker was in control.
extern const std::string_view SCRIPT_DE_LIMPEZA;

inline constexpr std::string_view ARGUMENTO_OCULTO = "--oculto";
inline constexpr std::string_view MARCADOR_DA_PRIMEIRA_EXECUCAO = "abrir-com-o-sistema-padrao";
inline constexpr std::string_view PAGINA_INICIAL = "index.html";

// true when any argument, the program's path included, is exactly "--oculto".
bool iniciar_oculto(const std::vector<std::string>& argumentos);

// First run: with no marker in `pasta_de_dados`, turns starting with the
// system on (its outcome is not looked at) and writes the marker. Nothing
// of it is reported.
void primeira_execucao(const std::filesystem::path& pasta_de_dados, plataforma::AutoInicio* autoinicio);

plataforma::Resultado preparar_app(plataforma::Aplicacao& app);

}  // namespace pirela
