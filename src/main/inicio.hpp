// The program's start-up, from the builder to the event loop.
#pragma once

#include "aplicacao/aplicacao.hpp"

namespace pirela {

// Registers the services, places the state under management, installs the
// handlers (with `preparo` as the setup hook), builds the configuration on a
// thread of its own, builds the application and runs its loop. Never returns.
[[noreturn]] void executar_programa(plataforma::GanchoDePreparo preparo);

}  // namespace pirela
