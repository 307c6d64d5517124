// The commands that reach the operating system: a native notification whose
// route is kept for the bring-forward, and start-with-the-system.
#pragma once

#include "comum/resultado.hpp"
#include "main/ultima_notificacao.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pirela::plataforma {
class AutoInicio;
}

namespace pirela::sistema {

inline constexpr std::size_t LIMITE_DO_TITULO = 120;
inline constexpr std::size_t LIMITE_DO_CORPO = 240;

// Starts with "/" and not with "//".
bool rota_do_app(std::string_view url);

// The first `limite` Unicode scalar values of a UTF-8 text.
std::string cortar_em_caracteres(std::string_view texto, std::size_t limite);

using MostrarNotificacao = std::function<void(const std::string& titulo, const std::string& corpo)>;

// Keeps `url` when it is an in-app route (ultima may be null: not managed),
// then shows the cut title and body. Answers null.
Json notificar_nativo(UltimaNotificacao* ultima, const MostrarNotificacao& mostrar, const std::string& titulo,
                      const std::string& corpo, const std::string& url);

// Whether the start-with-the-system entry is on; false when it cannot be read
// or there is no auto-start service.
bool abrir_com_o_sistema(plataforma::AutoInicio* autoinicio);

// Whether the requested change was made (not the entry's new state).
bool definir_abrir_com_o_sistema(plataforma::AutoInicio* autoinicio, bool ligar);

}  // namespace pirela::sistema
