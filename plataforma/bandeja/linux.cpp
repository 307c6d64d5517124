// Linux backend of the tray icon: a StatusNotifierItem with its menu as
// com.canonical.dbusmenu, both served on the session bus with GDBus. A left
// click arrives as Activate and the menu is only shown by the host on a
// right click, which a menu-first indicator library would not allow.
#include "bandeja/bandeja.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <atomic>

namespace pirela::plataforma {

namespace {

constexpr const char* CAMINHO_DO_ICONE = "/StatusNotifierItem";
constexpr const char* CAMINHO_DO_MENU = "/MenuBar";
constexpr const char* VIGIA = "org.kde.StatusNotifierWatcher";

constexpr const char* XML_DO_ICONE = R"xml(<node>
 <interface name="org.kde.StatusNotifierItem">
  <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
  <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
  <signal name="NewTitle"/><signal name="NewIcon"/><signal name="NewToolTip"/>
  <signal name="NewStatus"><arg name="status" type="s"/></signal>
  <property name="Category" type="s" access="read"/>
  <property name="Id" type="s" access="read"/>
  <property name="Title" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="WindowId" type="i" access="read"/>
  <property name="IconName" type="s" access="read"/>
  <property name="IconPixmap" type="a(iiay)" access="read"/>
  <property name="OverlayIconName" type="s" access="read"/>
  <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionIconName" type="s" access="read"/>
  <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
  <property name="AttentionMovieName" type="s" access="read"/>
  <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
  <property name="ItemIsMenu" type="b" access="read"/>
  <property name="Menu" type="o" access="read"/>
 </interface>
</node>)xml";

constexpr const char* XML_DO_MENU = R"xml(<node>
 <interface name="com.canonical.dbusmenu">
  <method name="GetLayout"><arg type="i" name="parentId" direction="in"/><arg type="i" name="recursionDepth" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="u" name="revision" direction="out"/><arg type="(ia{sv}av)" name="layout" direction="out"/></method>
  <method name="GetGroupProperties"><arg type="ai" name="ids" direction="in"/><arg type="as" name="propertyNames" direction="in"/><arg type="a(ia{sv})" name="properties" direction="out"/></method>
  <method name="GetProperty"><arg type="i" name="id" direction="in"/><arg type="s" name="name" direction="in"/><arg type="v" name="value" direction="out"/></method>
  <method name="Event"><arg type="i" name="id" direction="in"/><arg type="s" name="eventId" direction="in"/><arg type="v" name="data" direction="in"/><arg type="u" name="timestamp" direction="in"/></method>
  <method name="EventGroup"><arg type="a(isvu)" name="events" direction="in"/><arg type="ai" name="idErrors" direction="out"/></method>
  <method name="AboutToShow"><arg type="i" name="id" direction="in"/><arg type="b" name="needUpdate" direction="out"/></method>
  <method name="AboutToShowGroup"><arg type="ai" name="ids" direction="in"/><arg type="ai" name="updatesNeeded" direction="out"/><arg type="ai" name="idErrors" direction="out"/></method>
  <signal name="ItemsPropertiesUpdated"><arg type="a(ia{sv})" name="updatedProps"/><arg type="a(ias)" name="removedProps"/></signal>
  <signal name="LayoutUpdated"><arg type="u" name="revision"/><arg type="i" name="parent"/></signal>
  <signal name="ItemActivationRequested"><arg type="i" name="id"/><arg type="u" name="timestamp"/></signal>
  <property name="Version" type="u" access="read"/>
  <property name="TextDirection" type="s" access="read"/>
  <property name="Status" type="s" access="read"/>
  <property name="IconThemePath" type="as" access="read"/>
 </interface>
</node>)xml";

std::atomic<int> contador{0};

}  // namespace

struct Bandeja::Impl {
  ConfiguracaoDaBandeja configuracao;
  Aplicacao* aplicacao = nullptr;
  Bandeja* dono = nullptr;
  GDBusConnection* barramento = nullptr;
  std::string nome;
  guint id_do_nome = 0;
  guint id_da_vigia = 0;
  guint registro_do_icone = 0;
  guint registro_do_menu = 0;

  ~Impl() {
    if (id_da_vigia) g_bus_unwatch_name(id_da_vigia);
    if (id_do_nome) g_bus_unown_name(id_do_nome);
    if (barramento) {
      if (registro_do_icone) g_dbus_connection_unregister_object(barramento, registro_do_icone);
      if (registro_do_menu) g_dbus_connection_unregister_object(barramento, registro_do_menu);
      g_object_unref(barramento);
    }
  }

  GVariant* imagens() const {
    GVariantBuilder lista;
    g_variant_builder_init(&lista, G_VARIANT_TYPE("a(iiay)"));
    const auto& icone = configuracao.icone;
    if (icone && icone->largura > 0 && icone->altura > 0 &&
        icone->rgba.size() == static_cast<std::size_t>(icone->largura) * icone->altura * 4) {
      // ARGB32 in network byte order.
      std::vector<std::uint8_t> argb(icone->rgba.size());
      for (std::size_t i = 0; i + 3 < icone->rgba.size(); i += 4) {
        argb[i] = icone->rgba[i + 3];
        argb[i + 1] = icone->rgba[i];
        argb[i + 2] = icone->rgba[i + 1];
        argb[i + 3] = icone->rgba[i + 2];
      }
      GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
      g_variant_builder_add(&lista, "(ii@ay)", icone->largura, icone->altura, bytes);
    }
    return g_variant_builder_end(&lista);
  }

  GVariant* propriedades_do_item(int id) const {
    GVariantBuilder mapa;
    g_variant_builder_init(&mapa, G_VARIANT_TYPE("a{sv}"));
    if (id == 0) {
      g_variant_builder_add(&mapa, "{sv}", "children-display", g_variant_new_string("submenu"));
    } else if (id > 0 && static_cast<std::size_t>(id) <= configuracao.menu.size()) {
      const auto& item = configuracao.menu[static_cast<std::size_t>(id) - 1];
      g_variant_builder_add(&mapa, "{sv}", "label", g_variant_new_string(item.texto.c_str()));
      g_variant_builder_add(&mapa, "{sv}", "enabled", g_variant_new_boolean(item.ativo));
      g_variant_builder_add(&mapa, "{sv}", "visible", g_variant_new_boolean(TRUE));
    }
    return g_variant_builder_end(&mapa);
  }

  GVariant* disposicao(int id) const {
    GVariantBuilder filhos;
    g_variant_builder_init(&filhos, G_VARIANT_TYPE("av"));
    if (id == 0) {
      for (std::size_t i = 0; i < configuracao.menu.size(); ++i)
        g_variant_builder_add(&filhos, "v", disposicao(static_cast<int>(i) + 1));
    }
    return g_variant_new("(i@a{sv}av)", id, propriedades_do_item(id), &filhos);
  }

  void clique_no_icone(EventoDoIcone::Botao botao) {
    if (!configuracao.ao_icone) return;
    EventoDoIcone evento{EventoDoIcone::Tipo::clique, botao, EventoDoIcone::Estado::solto, configuracao.id};
    configuracao.ao_icone(*dono, evento);
  }

  void escolha(int id) {
    if (!configuracao.ao_menu || id <= 0 || static_cast<std::size_t>(id) > configuracao.menu.size()) return;
    const auto& item = configuracao.menu[static_cast<std::size_t>(id) - 1];
    if (!item.ativo) return;
    configuracao.ao_menu(*dono, EventoDoMenu{item.id});
  }
};

namespace {

void chamada_no_icone(GDBusConnection*, const char*, const char*, const char*, const char* metodo, GVariant*,
                      GDBusMethodInvocation* invocacao, gpointer dados) {
  auto* impl = static_cast<Bandeja::Impl*>(dados);
  std::string m = metodo;
  g_dbus_method_invocation_return_value(invocacao, nullptr);
  if (m == "Activate") {
    impl->clique_no_icone(EventoDoIcone::Botao::esquerdo);
  } else if (m == "SecondaryActivate") {
    impl->clique_no_icone(EventoDoIcone::Botao::meio);
  } else if (m == "ContextMenu") {
    impl->clique_no_icone(EventoDoIcone::Botao::direito);
  }
}

GVariant* propriedade_do_icone(GDBusConnection*, const char*, const char*, const char*, const char* nome, GError**,
                               gpointer dados) {
  auto* impl = static_cast<Bandeja::Impl*>(dados);
  const auto& c = impl->configuracao;
  std::string p = nome;
  if (p == "Category") return g_variant_new_string("ApplicationStatus");
  if (p == "Id") return g_variant_new_string(c.id.c_str());
  if (p == "Title") return g_variant_new_string(c.dica.c_str());
  if (p == "Status") return g_variant_new_string("Active");
  if (p == "WindowId") return g_variant_new_int32(0);
  if (p == "IconPixmap") return impl->imagens();
  if (p == "OverlayIconPixmap" || p == "AttentionIconPixmap") return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
  if (p == "IconName" || p == "OverlayIconName" || p == "AttentionIconName" || p == "AttentionMovieName")
    return g_variant_new_string("");
  if (p == "ToolTip")
    return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                         c.dica.c_str(), "");
  if (p == "ItemIsMenu") return g_variant_new_boolean(c.menu_no_clique_esquerdo);
  if (p == "Menu") return g_variant_new_object_path(CAMINHO_DO_MENU);
  return nullptr;
}

void chamada_no_menu(GDBusConnection*, const char*, const char*, const char*, const char* metodo,
                     GVariant* parametros, GDBusMethodInvocation* invocacao, gpointer dados) {
  auto* impl = static_cast<Bandeja::Impl*>(dados);
  std::string m = metodo;
  if (m == "GetLayout") {
    gint32 pai = 0, profundidade = 0;
    g_variant_get(parametros, "(ii^a&s)", &pai, &profundidade, nullptr);
    g_dbus_method_invocation_return_value(invocacao, g_variant_new("(u@(ia{sv}av))", 1u, impl->disposicao(pai)));
  } else if (m == "GetGroupProperties") {
    GVariantIter* ids = nullptr;
    g_variant_get(parametros, "(ai^a&s)", &ids, nullptr);
    GVariantBuilder lista;
    g_variant_builder_init(&lista, G_VARIANT_TYPE("a(ia{sv})"));
    gint32 id = 0;
    while (g_variant_iter_next(ids, "i", &id)) g_variant_builder_add(&lista, "(i@a{sv})", id, impl->propriedades_do_item(id));
    g_variant_iter_free(ids);
    g_dbus_method_invocation_return_value(invocacao, g_variant_new("(a(ia{sv}))", &lista));
  } else if (m == "GetProperty") {
    gint32 id = 0;
    const char* nome = nullptr;
    g_variant_get(parametros, "(i&s)", &id, &nome);
    GVariant* props = impl->propriedades_do_item(id);
    GVariant* valor = g_variant_lookup_value(props, nome, nullptr);
    g_variant_unref(g_variant_ref_sink(props));
    if (!valor) {
      g_dbus_method_invocation_return_error(invocacao, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS, "sem propriedade");
      return;
    }
    g_dbus_method_invocation_return_value(invocacao, g_variant_new("(v)", valor));
    g_variant_unref(valor);
  } else if (m == "Event") {
    gint32 id = 0;
    const char* evento = nullptr;
    g_variant_get(parametros, "(i&svu)", &id, &evento, nullptr, nullptr);
    const bool clicado = std::string(evento) == "clicked";
    g_dbus_method_invocation_return_value(invocacao, nullptr);
    if (clicado) impl->escolha(id);
  } else if (m == "EventGroup") {
    GVariantIter* eventos = nullptr;
    g_variant_get(parametros, "(a(isvu))", &eventos);
    std::vector<int> clicados;
    gint32 id = 0;
    const char* evento = nullptr;
    GVariant* dado = nullptr;
    guint32 instante = 0;
    while (g_variant_iter_next(eventos, "(i&svu)", &id, &evento, &dado, &instante)) {
      if (std::string(evento) == "clicked") clicados.push_back(id);
      g_variant_unref(dado);
    }
    g_variant_iter_free(eventos);
    g_dbus_method_invocation_return_value(invocacao, g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
    for (int c : clicados) impl->escolha(c);
  } else if (m == "AboutToShow") {
    g_dbus_method_invocation_return_value(invocacao, g_variant_new("(b)", FALSE));
  } else if (m == "AboutToShowGroup") {
    g_dbus_method_invocation_return_value(
        invocacao, g_variant_new("(@ai@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0),
                                 g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
  } else {
    g_dbus_method_invocation_return_error(invocacao, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD, "método desconhecido");
  }
}

GVariant* propriedade_do_menu(GDBusConnection*, const char*, const char*, const char*, const char* nome, GError**,
                              gpointer) {
  std::string p = nome;
  if (p == "Version") return g_variant_new_uint32(3);
  if (p == "TextDirection") return g_variant_new_string("ltr");
  if (p == "Status") return g_variant_new_string("normal");
  if (p == "IconThemePath") return g_variant_new_strv(nullptr, 0);
  return nullptr;
}

const GDBusInterfaceVTable TABELA_DO_ICONE{chamada_no_icone, propriedade_do_icone, nullptr, {}};
const GDBusInterfaceVTable TABELA_DO_MENU{chamada_no_menu, propriedade_do_menu, nullptr, {}};

void ao_aparecer_a_vigia(GDBusConnection* barramento, const char*, const char*, gpointer dados) {
  auto* impl = static_cast<Bandeja::Impl*>(dados);
  g_dbus_connection_call(barramento, VIGIA, "/StatusNotifierWatcher", VIGIA, "RegisterStatusNotifierItem",
                         g_variant_new("(s)", impl->nome.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         [](GObject* fonte, GAsyncResult* r, gpointer) {
                           // A host that refuses leaves the icon unseen; that is all.
                           if (GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(fonte), r, nullptr))
                             g_variant_unref(v);
                         },
                         nullptr);
}

GDBusInterfaceInfo* interface_de(const char* xml) {
  GDBusNodeInfo* no = g_dbus_node_info_new_for_xml(xml, nullptr);
  GDBusInterfaceInfo* info = g_dbus_interface_info_ref(no->interfaces[0]);
  g_dbus_node_info_unref(no);
  return info;
}

}  // namespace

Talvez<std::unique_ptr<Bandeja>> Bandeja::criar(ConfiguracaoDaBandeja configuracao, Aplicacao* aplicacao) {
  if (configuracao.id.empty()) return Falha{"o ícone da bandeja precisa de um id"};
  for (const auto& item : configuracao.menu) {
    if (item.id.empty()) return Falha{"item de menu sem id"};
  }
  auto impl = std::make_unique<Impl>();
  impl->configuracao = std::move(configuracao);
  impl->aplicacao = aplicacao;
  Impl* bruto = impl.get();
  std::unique_ptr<Bandeja> bandeja(new Bandeja(std::move(impl)));
  bruto->dono = bandeja.get();

  // Without a session bus there is nowhere to show the icon; the program runs on.
  bruto->barramento = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bruto->barramento) return bandeja;

  static GDBusInterfaceInfo* info_do_icone = interface_de(XML_DO_ICONE);
  static GDBusInterfaceInfo* info_do_menu = interface_de(XML_DO_MENU);
  bruto->registro_do_icone = g_dbus_connection_register_object(bruto->barramento, CAMINHO_DO_ICONE, info_do_icone,
                                                               &TABELA_DO_ICONE, bruto, nullptr, nullptr);
  bruto->registro_do_menu = g_dbus_connection_register_object(bruto->barramento, CAMINHO_DO_MENU, info_do_menu,
                                                              &TABELA_DO_MENU, bruto, nullptr, nullptr);
  if (!bruto->registro_do_icone || !bruto->registro_do_menu) return Falha{"não foi possível publicar o ícone da bandeja"};
  bruto->nome = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++contador);
  bruto->id_do_nome = g_bus_own_name_on_connection(bruto->barramento, bruto->nome.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                                   nullptr, nullptr, nullptr, nullptr);
  bruto->id_da_vigia = g_bus_watch_name_on_connection(bruto->barramento, VIGIA, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                      ao_aparecer_a_vigia, nullptr, bruto, nullptr);
  return bandeja;
}

Bandeja::Bandeja(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Bandeja::~Bandeja() = default;

const std::string& Bandeja::id() const { return impl_->configuracao.id; }
Aplicacao* Bandeja::aplicacao() const { return impl_->aplicacao; }
std::string Bandeja::nome_no_barramento() const { return impl_->nome; }

}  // namespace pirela::plataforma
