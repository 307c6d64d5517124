// Windows backend of the known folders: the shell's known-folder paths.
#include "pastas/pastas.hpp"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

namespace pirela::plataforma {
namespace {

Talvez<std::filesystem::path> pasta_conhecida(REFKNOWNFOLDERID id, const char* qual) {
  PWSTR caminho = nullptr;
  const HRESULT r = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &caminho);
  // The buffer is the caller's to free on failure as well.
  std::filesystem::path pasta = SUCCEEDED(r) && caminho && *caminho ? std::filesystem::path(caminho) : std::filesystem::path();
  CoTaskMemFree(caminho);
  if (pasta.empty()) return Falha{std::string("sem ") + qual};
  return pasta;
}

}  // namespace

Talvez<std::filesystem::path> pasta_de_dados_do_app(std::string_view identificador) {
  if (identificador.empty()) return Falha{"identificador vazio"};
  auto dados = pasta_conhecida(FOLDERID_RoamingAppData, "pasta de dados do usuário");
  if (!dados) return dados;
  return dados.valor() / std::filesystem::path(std::u8string(identificador.begin(), identificador.end()));
}

Talvez<std::filesystem::path> pasta_de_downloads() {
  auto pasta = pasta_conhecida(FOLDERID_Downloads, "pasta de downloads");
  if (!pasta) return Falha{"o usuário não tem pasta de downloads"};
  return pasta;
}

}  // namespace pirela::plataforma
