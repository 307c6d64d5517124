#include "main/bandeja.hpp"

#include "aplicacao/aplicacao.hpp"
#include "comum/resultado.hpp"
#include "main/ultima_notificacao.hpp"

namespace pirela {

std::string script_de_abrir(std::string_view rota) {
  // A JSON string literal is a valid JavaScript one: quotes, backslashes and
  // control characters are escaped, everything else stays as it is.
  auto literal = Json(std::string(rota)).dump(-1, ' ', false, Json::error_handler_t::replace);
  return "window.dispatchEvent(new CustomEvent('pirela:abrir', { detail: " + literal + " }))";
}

void trazer_janela_principal(plataforma::Aplicacao& app) {
  plataforma::Janela* janela = app.janela(ROTULO_PRINCIPAL);
  if (!janela) return;
  // Each request stands alone: one failing does not stop the next.
  (void)janela->desminimizar();
  (void)janela->mostrar();
  (void)janela->focar();
  auto* ultima = app.estado<sistema::UltimaNotificacao>();
  if (!ultima) return;
  if (auto rota = ultima->tomar()) janela->executar_script(script_de_abrir(*rota));
}

void ao_abrir_outra_instancia(plataforma::Aplicacao& app, const std::vector<std::string>&, const std::string&) {
  trazer_janela_principal(app);
}

void ao_evento_da_janela(plataforma::Janela& janela, plataforma::EventoDaJanela& evento) {
  if (evento.tipo != plataforma::EventoDaJanela::Tipo::pedido_de_fechar) return;
  evento.recusar_fechamento();
  (void)janela.esconder();
}

void ao_clicar_no_menu(plataforma::Aplicacao& app, const plataforma::EventoDoMenu& evento) {
  if (evento.id == "sair") {
    if (!app.pedir_saida(0)) {
      app.limpar_antes_de_sair();
      plataforma::Aplicacao::encerrar_processo(0);
    }
  } else if (evento.id == "abrir") {
    trazer_janela_principal(app);
  }
}

void ao_clicar_na_bandeja(plataforma::Bandeja& bandeja, const plataforma::EventoDoIcone& evento) {
  using E = plataforma::EventoDoIcone;
  if (evento.tipo != E::Tipo::clique || evento.botao != E::Botao::esquerdo || evento.estado != E::Estado::solto) return;
  if (plataforma::Aplicacao* app = bandeja.aplicacao()) trazer_janela_principal(*app);
}

}  // namespace pirela
