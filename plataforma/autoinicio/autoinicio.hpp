// Starting the program at logon with fixed launch arguments.
#pragma once

#include "aplicacao/aplicacao.hpp"

#include <string>
#include <vector>

namespace pirela::plataforma {

class AutoInicio : public Servico {
 public:
  // argumentos: passed to the program when it starts at logon ("--oculto").
  explicit AutoInicio(std::vector<std::string> argumentos);
  // Stand-alone use: identifier, product name and executable given here.
  AutoInicio(std::vector<std::string> argumentos, std::string identificador, std::string nome,
             std::string executavel);

  std::string_view nome() const override { return "autoinicio"; }
  InicioDoServico iniciar(Aplicacao& app) override;

  Resultado ativar();
  Resultado desativar();
  Talvez<bool> ativo() const;

  // Where the entry lives (for the user's information and tests).
  std::string caminho_da_entrada() const;

 private:
  std::vector<std::string> argumentos_;
  std::string identificador_;
  std::string nome_;
  std::string executavel_;
};

}  // namespace pirela::plataforma
