// XDG backend of the known folders.
#include "pastas/pastas.hpp"

#include <glib.h>

namespace pirela::plataforma {

Talvez<std::filesystem::path> pasta_de_dados_do_app(std::string_view identificador) {
  if (identificador.empty()) return Falha{"identificador vazio"};
  const char* dados = g_get_user_data_dir();
  if (!dados || !*dados) return Falha{"sem pasta de dados do usuário"};
  return std::filesystem::path(dados) / std::string(identificador);
}

Talvez<std::filesystem::path> pasta_de_downloads() {
  const char* pasta = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (!pasta || !*pasta) return Falha{"o usuário não tem pasta de downloads"};
  return std::filesystem::path(pasta);
}

}  // namespace pirela::plataforma
