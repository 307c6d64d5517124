#include "navegacao/navegacao.hpp"

#include "abridor/abridor.hpp"

namespace pirela::navegacao {

bool decidir(const plataforma::UrlDaNavegacao& url, const std::function<void(const std::string&)>& abrir) {
  // Exact byte compares on the parsed scheme and host; nothing else is looked at.
  if (url.esquema == plataforma::ESQUEMA_PRIVADO && url.host == plataforma::HOST_DO_ESQUEMA) return true;
  const bool web = url.esquema == "https" || url.esquema == "http";
  if (web && url.host == plataforma::HOST_PRIVADO) return true;
  if (web) {
    if (abrir) abrir(url.texto);
    return false;
  }
  return false;
}

bool ao_navegar(plataforma::Aplicacao& app, const plataforma::UrlDaNavegacao& url) {
  return decidir(url, [&app](const std::string& texto) {
    if (auto* abridor = app.servico<plataforma::Abridor>()) (void)abridor->abrir(texto);
  });
}

}  // namespace pirela::navegacao
