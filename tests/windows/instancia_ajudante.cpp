// A later launch of a program guarded by the single-instance service: built
// like the program, under the identifier in PIRELA_TESTE_ID. A second launch
// ends inside the build with code 0; a first one ends with 7.
#include "instancia_unica/instancia_unica.hpp"

#include <cstdlib>
#include <memory>

int main() {
  const char* id = std::getenv("PIRELA_TESTE_ID");
  if (!id) return 2;
  pirela::plataforma::Construtor construtor;
  construtor.registrar_guarda_de_instancia(std::make_unique<pirela::plataforma::InstanciaUnica>(nullptr));
  pirela::plataforma::ConfiguracaoDoApp configuracao;
  configuracao.identificador = id;
  auto app = construtor.construir(std::move(configuracao));
  return app.ok() ? 7 : 3;
}
