// What every backend of the shell keeps alike: the services, the managed
// state, the handlers, the configuration and the command line. Each backend's
// Aplicacao::Impl derives from it and adds its toolkit's part.
#pragma once

#include "aplicacao/aplicacao.hpp"

namespace pirela::plataforma {

struct NucleoDaAplicacao {
  std::vector<std::unique_ptr<Servico>> servicos;
  bool tem_guarda = false;
  std::size_t servicos_iniciados = 0;
  std::map<std::type_index, std::shared_ptr<void>> estados;
  ManipuladorDeComando manipulador_de_comando;
  GanchoDePreparo preparo;
  std::vector<ManipuladorDeEventoDaJanela> manipuladores_de_janela;

  ConfiguracaoDoApp configuracao;
  std::any contexto;
  std::vector<std::string> argumentos;
  std::vector<std::string> scripts_de_pagina;
  int codigo_de_saida = 0;
  bool limpo = false;
};

// The backend's own: its Impl seen as the shared part.
NucleoDaAplicacao& nucleo(Aplicacao::Impl& impl);

}  // namespace pirela::plataforma
