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
