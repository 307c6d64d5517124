// Opens URLs with the desktop's default handler.
#pragma once

#include "aplicacao/aplicacao.hpp"

#include <string>

namespace pirela::plataforma {

// Asks the system to open the URL and does not wait for the handler.
Resultado abrir_url(const std::string& url);

class Abridor : public Servico {
 public:
  std::string_view nome() const override { return "abridor"; }
  // Adds the page script that hands new-window link clicks to this service.
  InicioDoServico iniciar(Aplicacao& app) override;
  Resultado abrir(const std::string& url) { return abrir_url(url); }

  // Cancels a primary click (neither Meta nor Alt) on an http(s), mailto or tel
  // link that targets "_blank" or is clicked with Ctrl or Shift, and asks the
  // service to open it through the bridge.
  static const std::string& script_da_pagina();
};

}  // namespace pirela::plataforma
