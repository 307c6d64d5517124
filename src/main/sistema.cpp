#include "main/sistema.hpp"

#include "autoinicio/autoinicio.hpp"

namespace pirela::sistema {

bool rota_do_app(std::string_view url) { return url.starts_with('/') && !url.starts_with("//"); }

std::string cortar_em_caracteres(std::string_view texto, std::size_t limite) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A scalar value starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      if (contados == limite) return std::string(texto.substr(0, i));
      ++contados;
    }
  }
  return std::string(texto);
}

Json notificar_nativo(UltimaNotificacao* ultima, const MostrarNotificacao& mostrar, const std::string& titulo,
                      const std::string& corpo, const std::string& url) {
  // The route is kept before showing, whatever the showing does.
  if (ultima && rota_do_app(url)) ultima->guardar(url);
  if (mostrar) mostrar(cortar_em_caracteres(titulo, LIMITE_DO_TITULO), cortar_em_caracteres(corpo, LIMITE_DO_CORPO));
  return nullptr;
}

bool abrir_com_o_sistema(plataforma::AutoInicio* autoinicio) {
  if (!autoinicio) return false;
  auto ativo = autoinicio->ativo();
  return ativo.ok() && ativo.valor();
}

bool definir_abrir_com_o_sistema(plataforma::AutoInicio* autoinicio, bool ligar) {
  if (!autoinicio) return false;
  return ligar ? autoinicio->ativar().ok() : autoinicio->desativar().ok();
}

}  // namespace pirela::sistema
