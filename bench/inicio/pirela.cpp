// The program's own start-up, ending when the main page has finished loading.
#include "main/inicio.hpp"
#include "main/preparar_app.hpp"

#include <cstdio>
#include <cstdlib>

int main() {
  pirela::executar_programa([](pirela::plataforma::Aplicacao& app) {
    auto feito = pirela::preparar_app(app);
    if (auto* janela = app.janela("principal")) {
      janela->definir_ao_carregar([](pirela::plataforma::Janela&, const std::string&) {
        std::puts("carregado");
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return feito;
  });
}
