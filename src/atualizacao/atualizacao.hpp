// The update commands and the pending update between them.
#pragma once

#include "comum/resultado.hpp"

#include <cstddef>

namespace pirela::atualizacao {

// Managed state: the update found by the last check, behind its own lock.
class Pendente;
// The platform's update service, registered by main.
class ServicoDeAtualizacao;

// The summary's notes are cut after this many characters (code points).
inline constexpr std::size_t LIMITE_DAS_NOTAS = 500;

// Null, or {"versao", "notas"}; never fails.
Resultado<Json> atualizacao_verificar(ServicoDeAtualizacao&, Pendente&);
// On success the program ends (exit code 0) and nothing is answered.
Resultado<Json> atualizacao_instalar(ServicoDeAtualizacao&, Pendente&);

}  // namespace pirela::atualizacao
