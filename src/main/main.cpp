// Process entry of the desktop client.
#include "main/inicio.hpp"
#include "main/preparar_app.hpp"

int main() { pirela::executar_programa(pirela::preparar_app); }
