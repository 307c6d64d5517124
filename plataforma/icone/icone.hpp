// The default window icon from the executable's own icon resource (Windows).
#pragma once

#include "aplicacao/tipos.hpp"

#include <optional>

namespace pirela::plataforma {

// The icon group the executable carries for its windows.
inline constexpr int RECURSO_DO_ICONE_PADRAO = 32512;

// The icon group `recurso` of the executable at the system's standard icon
// size, as RGBA rows from the top; a Falha when it is missing, monochrome or
// cannot be read.
Talvez<Icone> ler_icone_do_executavel(int recurso = RECURSO_DO_ICONE_PADRAO);

// The same steps for an icon handle (HICON) at the given size; the caller
// keeps the handle. For tests of the reading itself.
Talvez<Icone> ler_icone(void* icone, int largura, int altura);

}  // namespace pirela::plataforma
