// The renewal-token entry and the reading of session answers, the only place
// where a renewal token is written.
#pragma once

#include "cofre/cofre.hpp"
#include "sessao/registros.hpp"
#include "sessao/sessao.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pirela::sessao {

// Opens the entry (service: the application identifier, user "refresh").
std::optional<cofre::Entrada> entrada_do_cofre(const Ambiente&);
// Deletes the stored token; every failure is dropped.
void apagar_do_cofre(const Ambiente&);

// 2xx: the session read, its token stored, the summary. Otherwise the API's
// code or "INDISPONIVEL", a 401 deleting the stored token first.
Resultado<ResumoDaSessao> ler_resposta_de_sessao(const Ambiente&, std::uint16_t status, std::string_view corpo);

// Posts the body to the path and reads the answer as a session.
Resultado<Json> trocar_sessao(const Ambiente&, std::string_view caminho, const nlohmann::json& corpo);

}  // namespace pirela::sessao
