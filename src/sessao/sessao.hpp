// Entry points of the session and pairing commands. Each takes its arguments
// already pulled by the dispatcher and answers a JSON value or an ErroDeComando.
#pragma once

#include "comum/resultado.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace pirela::sessao {

// Total time-out of every request, from connecting to the last byte.
inline constexpr std::chrono::milliseconds PRAZO_DA_REQUISICAO{15000};

// Where the commands reach the REST API and the vault; the program uses
// ambiente_padrao(), tests build their own.
struct Ambiente {
  // https URL ending in "/api/v1", without a trailing slash.
  std::string base_da_api;
  // Tests shorten it; the program keeps PRAZO_DA_REQUISICAO.
  std::chrono::milliseconds prazo = PRAZO_DA_REQUISICAO;
  // A CA bundle trusted besides the system's; empty in the product.
  std::string ca_extra;
  // Service name of the renewal-token entry; the application identifier.
  std::string servico_do_cofre;
};
const Ambiente& ambiente_padrao();

Resultado<Json> sessao_entrar(const Ambiente&, const std::string& email, const std::string& senha,
                              std::optional<std::uint32_t> codigo_mfa);
Resultado<Json> sessao_renovar(const Ambiente&);
// Always answers null.
Resultado<Json> sessao_sair(const Ambiente&, const std::string& acesso);
Resultado<Json> pareamento_criar(const Ambiente&, const std::string& dispositivo, bool lembrar);
Resultado<Json> pareamento_desfecho(const Ambiente&, const std::string& codigo);

}  // namespace pirela::sessao
