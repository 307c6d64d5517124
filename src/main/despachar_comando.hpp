// The one handler through which every native command of the page reaches the
// program: four answered at once, eight started as tasks.
#pragma once

#include "ipc/ipc.hpp"

#include <span>
#include <string_view>

namespace pirela {

// true: the name is one of the twelve and the call is (or will be) answered.
// false: an unknown name; the call is released unanswered for the shell.
bool despachar_comando(plataforma::ChamadaDeComando&& chamada);

// The dispatcher's vocabulary, in the order of its table.
std::span<const std::string_view> comandos_conhecidos();

}  // namespace pirela
