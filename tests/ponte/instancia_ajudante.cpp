// A launch of a program guarded by the single-instance guard: the first one
// writes what a later launch handed over to the file given in PONTE_SAIDA.
#include "instancia_unica/instancia_unica.hpp"

#include <glib.h>
#include <unistd.h>

#include <fstream>

int main(int argc, char** argv) {
  std::vector<std::string> argumentos(argv, argv + argc);
  const char* saida = std::getenv("PONTE_SAIDA");
  if (!saida) return 2;
  GMainLoop* laco = g_main_loop_new(nullptr, FALSE);
  char* pasta = g_get_current_dir();
  auto guarda = pirela::plataforma::GuardaDeInstancia::reivindicar(
      "br.com.pirela.ponte-teste", argumentos, pasta, [&](std::vector<std::string> args, std::string p) {
        std::ofstream f(std::string(saida) + ".tmp");
        f << p << '\n';
        for (auto& a : args) f << a << '\n';
        f.close();
        std::rename((std::string(saida) + ".tmp").c_str(), saida);
        g_main_loop_quit(laco);
      });
  g_free(pasta);
  if (guarda.papel() == pirela::plataforma::Papel::segunda) return 0;
  if (guarda.papel() != pirela::plataforma::Papel::primeira) return 3;
  std::ofstream(std::string(saida) + ".pronta") << "1";
  g_main_loop_run(laco);
  g_main_loop_unref(laco);
  return 0;
}
