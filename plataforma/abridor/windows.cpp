// Windows backend of the opener: the shell's handler for the URL's scheme,
// started and left to run on its own.
#include "abridor/abridor.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pirela::plataforma {
namespace {

// The shell also opens files and runs programs: only what the page's links
// may open is handed to it.
constexpr std::array<std::string_view, 4> kEsquemas = {"http", "https", "mailto", "tel"};

bool esquema_aceito(std::string_view url) {
  const auto dois_pontos = url.find(':');
  if (dois_pontos == std::string_view::npos) return false;
  std::string esquema(url.substr(0, dois_pontos));
  std::transform(esquema.begin(), esquema.end(), esquema.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kEsquemas.begin(), kEsquemas.end(), esquema) != kEsquemas.end();
}

}  // namespace

Resultado abrir_url(const std::string& url) {
  if (!esquema_aceito(url)) return Falha{"endereço inválido"};
  const auto largo = texto::utf16(url);
  if (!largo || largo->find(L'\0') != std::wstring::npos) return Falha{"endereço inválido"};
  // Values above 32 mean the handler was started; nothing waits for it.
  const auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", largo->c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (r <= 32) return Falha{"falha ao abrir (erro " + std::to_string(r) + ")"};
  return sucesso();
}

}  // namespace pirela::plataforma
