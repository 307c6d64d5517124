// The freedesktop notification service on the session bus.
#include "notificacoes/notificacoes.hpp"

#include <gio/gio.h>

namespace pirela::plataforma {
namespace {

// One connection for the process's life; null without a session bus.
GDBusConnection* barramento() {
  static GDBusConnection* conexao = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  return conexao;
}

}  // namespace

const std::string& Notificacoes::script_da_pagina() {
  static const std::string script = R"JS((() => {
  const invocar = (comando, argumentos) => {
    const ipc = window.__PIRELA_IPC__;
    return ipc ? ipc.invocar(comando, argumentos) : Promise.reject(new Error("sem ponte"));
  };
  class Notification extends EventTarget {
    constructor(titulo, opcoes = {}) {
      super();
      this.title = String(titulo);
      this.body = opcoes && opcoes.body !== undefined ? String(opcoes.body) : "";
      this.onclick = this.onshow = this.onerror = this.onclose = null;
      invocar("plugin:notification|notify", { options: { title: this.title, body: this.body } });
    }
    static get permission() { return "granted"; }
    static requestPermission() { return invocar("plugin:notification|request_permission", {}); }
    close() {}
  }
  Object.defineProperty(window, "Notification", { value: Notification, writable: true, configurable: true });
})();
)JS";
  return script;
}

InicioDoServico Notificacoes::iniciar(Aplicacao& app) {
  app.adicionar_script_de_pagina(script_da_pagina());
  return InicioDoServico::seguir();
}

Notificacoes::Notificacoes(std::string nome_do_app) : nome_do_app_(std::move(nome_do_app)) {}

void Notificacoes::mostrar(const std::string& titulo, const std::string& corpo) const {
  GDBusConnection* conexao = barramento();
  if (!conexao) return;
  GVariantBuilder acoes;
  g_variant_builder_init(&acoes, G_VARIANT_TYPE("as"));
  GVariantBuilder dicas;
  g_variant_builder_init(&dicas, G_VARIANT_TYPE("a{sv}"));
  // GVariant strings must be UTF-8: the texts come from JSON, which is.
  g_dbus_connection_call(conexao, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                         "org.freedesktop.Notifications", "Notify",
                         g_variant_new("(susssasa{sv}i)", nome_do_app_.c_str(), 0u, "", titulo.c_str(),
                                       corpo.c_str(), &acoes, &dicas, -1),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
}

}  // namespace pirela::plataforma
