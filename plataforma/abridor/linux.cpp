// Linux backend of the opener: xdg-open, started and left to run on its own.
#include "abridor/abridor.hpp"

#include <glib.h>

namespace pirela::plataforma {

Resultado abrir_url(const std::string& url) {
  // A leading "-" would reach xdg-open as an option.
  if (url.empty() || url.front() == '-') return Falha{"endereço inválido"};
  std::unique_ptr<char, decltype(&g_free)> programa(g_find_program_in_path("xdg-open"), g_free);
  if (!programa) return Falha{"xdg-open não está no PATH"};
  char* argv[] = {programa.get(), const_cast<char*>(url.c_str()), nullptr};
  GError* erro = nullptr;
  // Without DO_NOT_REAP_CHILD the child is reaped by GLib; nobody waits for it.
  if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_STDIN_FROM_DEV_NULL, nullptr, nullptr, nullptr, &erro)) {
    std::string texto = erro ? erro->message : "falha ao abrir";
    if (erro) g_error_free(erro);
    return Falha{texto};
  }
  return sucesso();
}

}  // namespace pirela::plataforma
