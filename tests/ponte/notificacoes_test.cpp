// Native notifications reach the desktop's notification service on the
// session bus with the title, the body and nothing else of their own.
#include "notificacoes/notificacoes.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const char* const kInterface = R"(<node><interface name="org.freedesktop.Notifications">
  <method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
</interface></node>)";

struct Recebida {
  std::string app, icone, titulo, corpo;
  std::size_t acoes = 0, dicas = 0;
};

// A stand-in notification service on its own thread and connection.
class ServicoFalso {
 public:
  ServicoFalso() {
    fio_ = std::thread([this] { rodar(); });
    std::unique_lock t(m_);
    cv_.wait_for(t, std::chrono::seconds(20), [this] { return pronto_; });
  }
  ~ServicoFalso() {
    if (laco_) g_main_loop_quit(laco_);
    fio_.join();
  }
  bool pronto() {
    std::lock_guard t(m_);
    return dono_;
  }
  std::vector<Recebida> esperar(std::size_t n) {
    std::unique_lock t(m_);
    cv_.wait_for(t, std::chrono::seconds(20), [&] { return recebidas_.size() >= n; });
    return recebidas_;
  }

 private:
  static void ao_chamar(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* p,
                        GDBusMethodInvocation* inv, gpointer dados) {
    auto* eu = static_cast<ServicoFalso*>(dados);
    const char *app, *icone, *titulo, *corpo;
    guint32 substitui;
    GVariantIter *acoes, *dicas;
    gint32 expira;
    g_variant_get(p, "(&su&s&s&sasa{sv}i)", &app, &substitui, &icone, &titulo, &corpo, &acoes, &dicas, &expira);
    {
      std::lock_guard t(eu->m_);
      eu->recebidas_.push_back({app, icone, titulo, corpo, g_variant_iter_n_children(acoes), g_variant_iter_n_children(dicas)});
    }
    g_variant_iter_free(acoes);
    g_variant_iter_free(dicas);
    eu->cv_.notify_all();
    g_dbus_method_invocation_return_value(inv, g_variant_new("(u)", 1u));
  }

  void rodar() {
    GMainContext* contexto = g_main_context_new();
    g_main_context_push_thread_default(contexto);
    laco_ = g_main_loop_new(contexto, FALSE);
    char* endereco = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    GDBusConnection* c = endereco ? g_dbus_connection_new_for_address_sync(
                                        endereco, static_cast<GDBusConnectionFlags>(
                                                      G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                      G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                        nullptr, nullptr, nullptr)
                                  : nullptr;
    g_free(endereco);
    if (c) {
      GDBusNodeInfo* no = g_dbus_node_info_new_for_xml(kInterface, nullptr);
      static const GDBusInterfaceVTable vtable = {ao_chamar, nullptr, nullptr, {}};
      g_dbus_connection_register_object(c, "/org/freedesktop/Notifications", no->interfaces[0], &vtable, this,
                                        nullptr, nullptr);
      g_dbus_node_info_unref(no);
      GVariant* r = g_dbus_connection_call_sync(
          c, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
          5000, nullptr, nullptr);
      if (r) {
        guint32 codigo = 0;
        g_variant_get(r, "(u)", &codigo);
        g_variant_unref(r);
        std::lock_guard t(m_);
        dono_ = codigo == 1;
      }
    }
    {
      std::lock_guard t(m_);
      pronto_ = true;
    }
    cv_.notify_all();
    g_main_loop_run(laco_);
    if (c) g_object_unref(c);
    g_main_loop_unref(laco_);
    g_main_context_pop_thread_default(contexto);
    g_main_context_unref(contexto);
  }

  std::thread fio_;
  GMainLoop* laco_ = nullptr;
  std::mutex m_;
  std::condition_variable cv_;
  bool pronto_ = false, dono_ = false;
  std::vector<Recebida> recebidas_;
};

TEST(Notificacoes, SemServicoNadaAconteceEComServicoChegaComTituloECorpo) {
  pirela::plataforma::Notificacoes notificacoes("Pirela");
  notificacoes.mostrar("antes", "sem serviço");  // dropped, no report

  ServicoFalso servico;
  ASSERT_TRUE(servico.pronto());
  notificacoes.mostrar("Nova mensagem", "Ana: olá <b>&</b>");
  // The async call needs the main context only for its reply, which is dropped.
  auto recebidas = servico.esperar(1);
  ASSERT_EQ(recebidas.size(), 1u);
  EXPECT_EQ(recebidas[0].app, "Pirela");
  EXPECT_EQ(recebidas[0].titulo, "Nova mensagem");
  EXPECT_EQ(recebidas[0].corpo, "Ana: olá <b>&</b>");
  EXPECT_EQ(recebidas[0].icone, "");
  EXPECT_EQ(recebidas[0].acoes, 0u);
  EXPECT_EQ(recebidas[0].dicas, 0u);
}

}  // namespace
