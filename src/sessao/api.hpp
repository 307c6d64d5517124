// Requests to the REST API: one client per request, one try, and every
// failure to get an answer reported as "SEM_REDE".
#pragma once

#include "rede/rede.hpp"
#include "sessao/sessao.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirela::sessao {

struct RespostaDaApi {
  std::uint16_t status = 0;
  std::string corpo;  // as received, possibly empty
};

// A client with the time-out; without one if that cannot be built; none only
// when no client can be built at all.
std::optional<rede::Cliente> novo_cliente(const Ambiente&);

// POSTs the body as compact JSON (members in ascending byte order, as the
// sorted object keeps them) to base_da_api + caminho, and waits for the whole
// answer, whatever its status.
Resultado<RespostaDaApi> postar_json(const Ambiente&, std::string_view caminho, const nlohmann::json& corpo);

}  // namespace pirela::sessao
