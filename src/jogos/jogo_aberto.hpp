// Which of the executables the page names is running.
#pragma once

#include "comum/resultado.hpp"

#include <string>
#include <vector>

namespace pirela::jogos {

// Answers the smallest running name (lower-cased) or null; never fails.
Resultado<Json> jogo_aberto(const std::vector<std::string>& executaveis);

}  // namespace pirela::jogos
