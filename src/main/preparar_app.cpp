#include "main/preparar_app.hpp"

#include "main/bandeja.hpp"
#include "navegacao/navegacao.hpp"
#include "pastas/pastas.hpp"

#include <algorithm>

namespace pirela {

const std::string_view SCRIPT_DE_LIMPEZA = R"js((function () {
  try {
    if (!("serviceWorker" in navigator) || !navigator.serviceWorker) return;
    var sw = navigator.serviceWorker;
    var emControle = !!sw.controller;
    sw.getRegistrations()
      .then(function (registros) {
        return Promise.all(registros.map(function (r) { return r.unregister(); }));
      })
      .then(function () {
        return typeof caches !== "undefined" && caches ? caches.keys() : [];
      })
      .then(function (nomes) {
        return Promise.all(nomes.map(function (n) { return caches.delete(n); }));
      })
      .then(function () {
        if (emControle && sessionStorage.getItem("pirela-sem-sw") === null) {
          sessionStorage.setItem("pirela-sem-sw", "1");
          location.reload();
        }
      })
      .catch(function () {});
  } catch (e) {}
})();)js";

bool iniciar_oculto(const std::vector<std::string>& argumentos) {
  return std::any_of(argumentos.begin(), argumentos.end(),
                     [](const std::string& a) { return a == ARGUMENTO_OCULTO; });
}

plataforma::Resultado preparar_app(plataforma::Aplicacao& app) {
  const bool oculto = iniciar_oculto(app.argumentos());

  plataforma::ConfiguracaoDaJanela janela;
  janela.rotulo = std::string(ROTULO_PRINCIPAL);
  janela.url = std::string(plataforma::ORIGEM_PRIVADA) + "/" + std::string(PAGINA_INICIAL);
  janela.titulo = "Pirela";
  janela.largura = 1200;
  janela.altura = 800;
  janela.largura_minima = 720;
  janela.altura_minima = 520;
  janela.centralizada = true;
  janela.visivel = !oculto;
  janela.icone = app.configuracao().icone_padrao;
  janela.script_de_inicio = std::string(SCRIPT_DE_LIMPEZA);
  janela.ao_navegar = [&app](const plataforma::UrlDaNavegacao& url) { return navegacao::ao_navegar(app, url); };
  auto criada = app.criar_janela(std::move(janela));
  if (!criada) return criada.falha();

  plataforma::ConfiguracaoDaBandeja bandeja;
  bandeja.id = "pirela";
  bandeja.dica = "Pirela";
  bandeja.icone = app.configuracao().icone_padrao;
  bandeja.menu = {{"abrir", "Abrir o Pirela", true}, {"sair", "Sair", true}};
  bandeja.menu_no_clique_esquerdo = false;
  bandeja.ao_menu = [](plataforma::Bandeja& b, const plataforma::EventoDoMenu& evento) {
    if (auto* dono = b.aplicacao()) ao_clicar_no_menu(*dono, evento);
  };
  bandeja.ao_icone = ao_clicar_na_bandeja;
  auto icone = app.criar_bandeja(std::move(bandeja));
  if (!icone) return icone.falha();

  if (auto pasta = plataforma::pasta_de_dados_do_app(app.configuracao().identificador))
    primeira_execucao(pasta.valor(), app.servico<plataforma::AutoInicio>());
  return plataforma::sucesso();
}

}  // namespace pirela
