// What every platform shares: the page script and the service's start.
#include "abridor/abridor.hpp"

namespace pirela::plataforma {

const std::string& Abridor::script_da_pagina() {
  static const std::string script = R"JS((() => {
  const esquemas = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", (evento) => {
    if (evento.defaultPrevented || evento.button !== 0 || evento.metaKey || evento.altKey) return;
    const alvo = evento.target instanceof Element ? evento.target.closest("a[href]") : null;
    if (!alvo) return;
    let url;
    try { url = new URL(alvo.href); } catch { return; }
    if (!esquemas.includes(url.protocol)) return;
    if (alvo.target !== "_blank" && !evento.ctrlKey && !evento.shiftKey) return;
    evento.preventDefault();
    const ipc = window.__PIRELA_IPC__;
    if (ipc) ipc.invocar("plugin:opener|open_url", { url: url.href });
  });
})();
)JS";
  return script;
}

InicioDoServico Abridor::iniciar(Aplicacao& app) {
  app.adicionar_script_de_pagina(script_da_pagina());
  return InicioDoServico::seguir();
}

}  // namespace pirela::plataforma
