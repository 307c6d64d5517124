// The navigation rule of the main window: the embedded origin stays in the
// window, web links go to the user's browser, everything else goes nowhere.
#pragma once

#include "aplicacao/aplicacao.hpp"
#include "janela/janela.hpp"

#include <functional>
#include <string>

namespace pirela::navegacao {

// true lets the navigation proceed. `abrir` is asked to open http(s) links
// that leave the embedded origin; its outcome changes nothing.
bool decidir(const plataforma::UrlDaNavegacao& url, const std::function<void(const std::string&)>& abrir);

// The window's handler: `decidir` with the application's opener service.
bool ao_navegar(plataforma::Aplicacao& app, const plataforma::UrlDaNavegacao& url);

}  // namespace pirela::navegacao
