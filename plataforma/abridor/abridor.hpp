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
  Resultado abrir(const std::string& url) { return abrir_url(url); }
};

}  // namespace pirela::plataforma
