// A program that checks for an update and installs it with the service's own
// end step, as the shell does. Arguments: endpoint, extra CA, public key,
// clean-up marker file, then the launch arguments to hand on.
#include "atualizacao/atualizacao.hpp"
#include "atualizacao/pendente.hpp"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
  using namespace pirela::atualizacao;
  if (argc < 5) return 2;
  AjustesDoAtualizador ajustes;
  ajustes.enderecos = {argv[1]};
  ajustes.ca_extra = argv[2];
  ajustes.chave_publica = argv[3];
  ajustes.versao_em_execucao = "0.3.4";
  for (int i = 5; i < argc; ++i) ajustes.argumentos.emplace_back(argv[i]);
  const std::string marca = argv[4];
  ajustes.limpar_antes_de_sair = [marca] { std::ofstream(marca) << "limpo\n"; };
  ServicoDeAtualizacao servico(std::move(ajustes));
  Pendente pendente;
  auto resumo = atualizacao_verificar(servico, pendente);
  std::printf("%s\n", resumo.valor().dump().c_str());
  std::fflush(stdout);
  auto r = atualizacao_instalar(servico, pendente);
  // Only reached when the install did not end the program.
  std::printf("%s\n", r.ok() ? r.valor().dump().c_str() : pirela::para_json(r.erro()).dump().c_str());
  return 7;
}
