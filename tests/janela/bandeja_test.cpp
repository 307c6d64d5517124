// The tray icon as a status-notifier host sees it on the session bus: its
// properties, its menu, a left click and a menu choice reaching the handlers,
// and its registration with the watcher.
#include "bandeja/bandeja.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pirela::plataforma;

bool esperar(const std::function<bool()>& condicao) {
  const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    bool disparou = false;
    guint relogio = g_timeout_add(
        20, [](gpointer d) -> gboolean { *static_cast<bool*>(d) = true; return G_SOURCE_REMOVE; }, &disparou);
    g_main_context_iteration(nullptr, TRUE);
    if (!disparou) g_source_remove(relogio);
  }
  return true;
}

// A second connection plays the host: calls made on it are answered by the
// icon's handlers on this thread's main loop.
class Hospedeiro {
 public:
  Hospedeiro() {
    char* endereco = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    conexao_ = g_dbus_connection_new_for_address_sync(
        endereco,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    g_free(endereco);
  }
  ~Hospedeiro() {
    if (conexao_) g_object_unref(conexao_);
  }
  GDBusConnection* conexao() const { return conexao_; }

  GVariant* chamar(const std::string& nome, const char* caminho, const char* interface, const char* metodo,
                   GVariant* parametros) {
    struct Estado {
      bool pronto = false;
      GVariant* resposta = nullptr;
    } estado;
    g_dbus_connection_call(
        conexao_, nome.c_str(), caminho, interface, metodo, parametros, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
        [](GObject* fonte, GAsyncResult* r, gpointer d) {
          auto* e = static_cast<Estado*>(d);
          e->resposta = g_dbus_connection_call_finish(G_DBUS_CONNECTION(fonte), r, nullptr);
          e->pronto = true;
        },
        &estado);
    EXPECT_TRUE(esperar([&] { return estado.pronto; }));
    return estado.resposta;
  }

  GVariant* propriedade(const std::string& nome, const char* propriedade) {
    GVariant* r = chamar(nome, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.kde.StatusNotifierItem", propriedade));
    if (!r) return nullptr;
    GVariant* valor = nullptr;
    g_variant_get(r, "(v)", &valor);
    g_variant_unref(r);
    return valor;
  }

 private:
  GDBusConnection* conexao_ = nullptr;
};

Icone icone_de_teste() {
  Icone i{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
  // First pixel: red, half transparent.
  i.rgba[0] = 0xff;
  i.rgba[1] = 0x00;
  i.rgba[2] = 0x00;
  i.rgba[3] = 0x80;
  return i;
}

struct Registro {
  std::vector<EventoDoIcone> icone;
  std::vector<std::string> menu;
};

std::unique_ptr<Bandeja> criar(Registro& registro, std::optional<Icone> icone = icone_de_teste()) {
  ConfiguracaoDaBandeja c;
  c.id = "pirela";
  c.dica = "Pirela";
  c.icone = std::move(icone);
  c.menu = {{"abrir", "Abrir o Pirela", true}, {"sair", "Sair", true}};
  c.ao_menu = [&registro](Bandeja&, const EventoDoMenu& e) { registro.menu.push_back(e.id); };
  c.ao_icone = [&registro](Bandeja&, const EventoDoIcone& e) { registro.icone.push_back(e); };
  auto criada = Bandeja::criar(std::move(c));
  EXPECT_TRUE(criada);
  return criada ? std::move(criada).valor() : nullptr;
}

TEST(Bandeja, PropriedadesEMenuComoOHospedeiroVe) {
  Registro registro;
  auto bandeja = criar(registro);
  ASSERT_TRUE(bandeja);
  const std::string nome = bandeja->nome_no_barramento();
  ASSERT_FALSE(nome.empty());
  Hospedeiro hospedeiro;

  GVariant* menu_no_clique = hospedeiro.propriedade(nome, "ItemIsMenu");
  ASSERT_TRUE(menu_no_clique);
  EXPECT_FALSE(g_variant_get_boolean(menu_no_clique));
  g_variant_unref(menu_no_clique);

  GVariant* id = hospedeiro.propriedade(nome, "Id");
  ASSERT_TRUE(id);
  EXPECT_STREQ(g_variant_get_string(id, nullptr), "pirela");
  g_variant_unref(id);

  GVariant* dica = hospedeiro.propriedade(nome, "ToolTip");
  ASSERT_TRUE(dica);
  const char* titulo = nullptr;
  g_variant_get(dica, "(&sa(iiay)&s&s)", nullptr, nullptr, &titulo, nullptr);
  EXPECT_STREQ(titulo, "Pirela");
  g_variant_unref(dica);

  GVariant* imagens = hospedeiro.propriedade(nome, "IconPixmap");
  ASSERT_TRUE(imagens);
  ASSERT_EQ(g_variant_n_children(imagens), 1u);
  GVariant* imagem = g_variant_get_child_value(imagens, 0);
  gint32 largura = 0, altura = 0;
  GVariant* bytes = nullptr;
  g_variant_get(imagem, "(ii@ay)", &largura, &altura, &bytes);
  EXPECT_EQ(largura, 32);
  EXPECT_EQ(altura, 32);
  gsize n = 0;
  const auto* argb = static_cast<const std::uint8_t*>(g_variant_get_fixed_array(bytes, &n, 1));
  ASSERT_EQ(n, 32u * 32u * 4u);
  // RGBA becomes ARGB in network byte order.
  EXPECT_EQ(argb[0], 0x80);
  EXPECT_EQ(argb[1], 0xff);
  EXPECT_EQ(argb[2], 0x00);
  EXPECT_EQ(argb[3], 0x00);
  g_variant_unref(bytes);
  g_variant_unref(imagem);
  g_variant_unref(imagens);

  GVariant* disposicao = hospedeiro.chamar(nome, "/MenuBar", "com.canonical.dbusmenu", "GetLayout",
                                           g_variant_new("(ii@as)", 0, -1, g_variant_new_strv(nullptr, 0)));
  ASSERT_TRUE(disposicao);
  GVariant* raiz = nullptr;
  guint32 revisao = 0;
  g_variant_get(disposicao, "(u@(ia{sv}av))", &revisao, &raiz);
  GVariant* filhos = g_variant_get_child_value(raiz, 2);
  ASSERT_EQ(g_variant_n_children(filhos), 2u);
  std::vector<std::string> rotulos;
  for (gsize i = 0; i < 2; ++i) {
    GVariant* caixa = g_variant_get_child_value(filhos, i);
    GVariant* item = g_variant_get_variant(caixa);
    GVariant* props = g_variant_get_child_value(item, 1);
    const char* rotulo = nullptr;
    gboolean ativo = FALSE;
    EXPECT_TRUE(g_variant_lookup(props, "label", "&s", &rotulo));
    EXPECT_TRUE(g_variant_lookup(props, "enabled", "b", &ativo));
    EXPECT_TRUE(ativo);
    rotulos.emplace_back(rotulo ? rotulo : "");
    g_variant_unref(props);
    g_variant_unref(item);
    g_variant_unref(caixa);
  }
  EXPECT_EQ(rotulos, (std::vector<std::string>{"Abrir o Pirela", "Sair"}));
  g_variant_unref(filhos);
  g_variant_unref(raiz);
  g_variant_unref(disposicao);
}

TEST(Bandeja, CliquesEEscolhasChegamAosManipuladores) {
  Registro registro;
  auto bandeja = criar(registro);
  ASSERT_TRUE(bandeja);
  const std::string nome = bandeja->nome_no_barramento();
  Hospedeiro hospedeiro;

  auto chamar_icone = [&](const char* metodo) {
    if (GVariant* r = hospedeiro.chamar(nome, "/StatusNotifierItem", "org.kde.StatusNotifierItem", metodo,
                                        g_variant_new("(ii)", 10, 10)))
      g_variant_unref(r);
  };
  chamar_icone("Activate");
  chamar_icone("SecondaryActivate");
  chamar_icone("ContextMenu");
  ASSERT_EQ(registro.icone.size(), 3u);
  EXPECT_EQ(registro.icone[0].tipo, EventoDoIcone::Tipo::clique);
  EXPECT_EQ(registro.icone[0].botao, EventoDoIcone::Botao::esquerdo);
  EXPECT_EQ(registro.icone[0].estado, EventoDoIcone::Estado::solto);
  EXPECT_EQ(registro.icone[0].id, "pirela");
  EXPECT_EQ(registro.icone[1].botao, EventoDoIcone::Botao::meio);
  EXPECT_EQ(registro.icone[2].botao, EventoDoIcone::Botao::direito);

  auto evento = [&](int id, const char* tipo) {
    if (GVariant* r = hospedeiro.chamar(nome, "/MenuBar", "com.canonical.dbusmenu", "Event",
                                        g_variant_new("(isvu)", id, tipo, g_variant_new_int32(0), 0u)))
      g_variant_unref(r);
  };
  evento(1, "hovered");
  evento(2, "clicked");
  evento(1, "clicked");
  evento(7, "clicked");
  EXPECT_EQ(registro.menu, (std::vector<std::string>{"sair", "abrir"}));
}

// A watcher that records the names registered with it.
struct Vigia {
  std::vector<std::string> registrados;
  guint objeto = 0;
  guint dono = 0;
};

TEST(Bandeja, RegistraSeNoVigiaQuandoEleAparece) {
  Registro registro;
  auto bandeja = criar(registro, std::nullopt);
  ASSERT_TRUE(bandeja);
  // No watcher yet: the icon exists all the same.
  Hospedeiro hospedeiro;
  Vigia vigia;
  static const char* xml =
      "<node><interface name='org.kde.StatusNotifierWatcher'><method name='RegisterStatusNotifierItem'>"
      "<arg type='s' direction='in'/></method></interface></node>";
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(xml, nullptr);
  static const GDBusInterfaceVTable tabela{
      [](GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* p, GDBusMethodInvocation* i,
         gpointer d) {
        const char* s = nullptr;
        g_variant_get(p, "(&s)", &s);
        static_cast<Vigia*>(d)->registrados.emplace_back(s);
        g_dbus_method_invocation_return_value(i, nullptr);
      },
      nullptr, nullptr, {}};
  vigia.objeto = g_dbus_connection_register_object(hospedeiro.conexao(), "/StatusNotifierWatcher",
                                                   info->interfaces[0], &tabela, &vigia, nullptr, nullptr);
  vigia.dono = g_bus_own_name_on_connection(hospedeiro.conexao(), "org.kde.StatusNotifierWatcher",
                                            G_BUS_NAME_OWNER_FLAGS_NONE, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(esperar([&] { return !vigia.registrados.empty(); }));
  ASSERT_EQ(vigia.registrados.size(), 1u);
  EXPECT_EQ(vigia.registrados[0], bandeja->nome_no_barramento());

  GVariant* imagens = hospedeiro.propriedade(bandeja->nome_no_barramento(), "IconPixmap");
  ASSERT_TRUE(imagens);
  EXPECT_EQ(g_variant_n_children(imagens), 0u);
  g_variant_unref(imagens);
  g_bus_unown_name(vigia.dono);
  g_dbus_connection_unregister_object(hospedeiro.conexao(), vigia.objeto);
  g_dbus_node_info_unref(info);
}

TEST(Bandeja, ConfiguracaoInutilFalha) {
  ConfiguracaoDaBandeja sem_id;
  EXPECT_FALSE(Bandeja::criar(sem_id));
  ConfiguracaoDaBandeja item_sem_id;
  item_sem_id.id = "pirela";
  item_sem_id.menu = {{"", "Sem id", true}};
  EXPECT_FALSE(Bandeja::criar(item_sem_id));
}

}  // namespace
