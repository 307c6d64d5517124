// What each platform's update backend provides to the update service's
// shared steps (servico.cpp): the platform keys, the download and the
// installer.
#pragma once

#include "atualizador/atualizador.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace pirela::atualizacao::backend {

// The platform keys to look up in the manifest, in order.
std::vector<std::string> chaves_da_plataforma();

// Whether the running program's own file can be found.
bool programa_conhecido();

struct Resposta {
  long status = 0;
  std::string corpo;
};

// One https GET with the header line `aceitar`, the service's user agent and
// its connect and stall limits; redirects are followed over https only.
SaidaDoAtualizador<Resposta> obter(const AjustesDoAtualizador& ajustes, const std::string& url, const char* aceitar,
                                   const ServicoDeAtualizacao::Progresso* progresso);

// A verified package written out as this platform's installer.
struct Instalador {
  std::string pasta;
  std::string arquivo;
};

// instalador_desconhecido when the package is no installer of this platform,
// nao_gravou when it cannot be written out.
SaidaDoAtualizador<Instalador> gravar_instalador(std::string_view pacote);

// Starts the installer, detached, in the configured install mode with the
// launch arguments.
bool iniciar(const Instalador& instalador, const AjustesDoAtualizador& ajustes);

void apagar(const Instalador& instalador);

}  // namespace pirela::atualizacao::backend
