// Entry points of the session and pairing commands. Each takes its arguments
// already pulled by the dispatcher and answers a JSON value or an ErroDeComando.
#pragma once

#include "comum/resultado.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace pirela::sessao {

// Where the commands reach the REST API and the vault; the program uses
// ambiente_padrao(), tests build their own.
struct Ambiente;
const Ambiente& ambiente_padrao();

Resultado<Json> sessao_entrar(const Ambiente&, const std::string& email, const std::string& senha,
                              std::optional<std::uint32_t> codigo_mfa);
Resultado<Json> sessao_renovar(const Ambiente&);
Resultado<Json> sessao_sair(const Ambiente&, const std::string& acesso);
Resultado<Json> pareamento_criar(const Ambiente&, const std::string& dispositivo, bool lembrar);
Resultado<Json> pareamento_desfecho(const Ambiente&, const std::string& codigo);

}  // namespace pirela::sessao
