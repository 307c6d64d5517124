// The update commands and the pending update between them.
#pragma once

#include "comum/resultado.hpp"

namespace pirela::atualizacao {

// Managed state: the update found by the last check, behind its own lock.
class Pendente;
// The platform's update service, registered by main.
class ServicoDeAtualizacao;

Resultado<Json> atualizacao_verificar(ServicoDeAtualizacao&, Pendente&);
// On success the program ends (exit code 0) and nothing is answered.
Resultado<Json> atualizacao_instalar(ServicoDeAtualizacao&, Pendente&);

}  // namespace pirela::atualizacao
