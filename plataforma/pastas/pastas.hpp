// The user's known folders.
#pragma once

#include "aplicacao/tipos.hpp"

#include <filesystem>
#include <string_view>

namespace pirela::plataforma {

// The roaming application-data folder joined with the application identifier.
Talvez<std::filesystem::path> pasta_de_dados_do_app(std::string_view identificador);
// The user's Downloads folder; a Falha when the user has none configured.
Talvez<std::filesystem::path> pasta_de_downloads();

}  // namespace pirela::plataforma
