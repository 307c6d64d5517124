// Bringing the main window forward, and the tray, menu, window-event and
// second-launch handlers that lead to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pirela::plataforma {
class Aplicacao;
class Bandeja;
class Janela;
struct EventoDaJanela;
struct EventoDoIcone;
struct EventoDoMenu;
}  // namespace pirela::plataforma

namespace pirela {

inline constexpr std::string_view ROTULO_PRINCIPAL = "principal";

// Un-minimises, shows and focuses "principal", then hands the page the
// pending notification route through "pirela:abrir".
void trazer_janela_principal(plataforma::Aplicacao& app);

// The single-instance callback: the second launch's arguments change nothing.
void ao_abrir_outra_instancia(plataforma::Aplicacao& app, const std::vector<std::string>& argumentos,
                              const std::string& pasta_de_trabalho);

// Closing the window hides it.
void ao_evento_da_janela(plataforma::Janela& janela, plataforma::EventoDaJanela& evento);

// "abrir" brings the window forward; "sair" ends the program with code 0.
void ao_clicar_no_menu(plataforma::Aplicacao& app, const plataforma::EventoDoMenu& evento);

// The release of the left button brings the window forward; nothing else does.
void ao_clicar_na_bandeja(plataforma::Bandeja& bandeja, const plataforma::EventoDoIcone& evento);

// The one line evaluated in the page to hand it a route.
std::string script_de_abrir(std::string_view rota);

}  // namespace pirela
