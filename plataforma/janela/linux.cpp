// GTK 3 + WebKitGTK backend of the window.
#include "janela/janela.hpp"

#include "aplicacao/aplicacao.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace pirela::plataforma {

namespace {
constexpr const char* CHAVE_DO_ROTULO = "pirela-rotulo";
}

struct Janela::Impl {
  ConfiguracaoDaJanela configuracao;
  Aplicacao* aplicacao = nullptr;
  Janela* dono = nullptr;
  GtkWidget* janela = nullptr;  // owned through the reference taken at creation
  WebKitWebView* web = nullptr;
  bool destruida = false;

  ~Impl() {
    if (janela) {
      g_signal_handlers_disconnect_by_data(janela, this);
      if (web) g_signal_handlers_disconnect_by_data(web, this);
      if (!destruida) gtk_widget_destroy(janela);
      g_object_unref(janela);
    }
  }
};

namespace {

void emitir(Janela::Impl* impl, EventoDaJanela& evento) {
  if (impl->configuracao.ao_evento) impl->configuracao.ao_evento(*impl->dono, evento);
}

gboolean ao_pedido_de_fechar(GtkWidget*, GdkEvent*, gpointer dados) {
  auto* impl = static_cast<Janela::Impl*>(dados);
  EventoDaJanela evento{EventoDaJanela::Tipo::pedido_de_fechar};
  emitir(impl, evento);
  return evento.recusado() ? TRUE : FALSE;
}

void ao_destruir(GtkWidget*, gpointer dados) {
  auto* impl = static_cast<Janela::Impl*>(dados);
  impl->destruida = true;
  impl->web = nullptr;
  EventoDaJanela evento{EventoDaJanela::Tipo::destruida};
  emitir(impl, evento);
}

bool permitir(Janela::Impl* impl, const char* uri) {
  if (!uri) return false;
  auto url = analisar_url(uri);
  if (!url) return false;
  // The web view's own text is already the serialised form.
  url->texto = uri;
  return impl->configuracao.ao_navegar ? impl->configuracao.ao_navegar(*url) : true;
}

gboolean ao_decidir(WebKitWebView*, WebKitPolicyDecision* decisao, WebKitPolicyDecisionType tipo, gpointer dados) {
  auto* impl = static_cast<Janela::Impl*>(dados);
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && tipo != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
  const bool pode = permitir(impl, uri);
  if (pode && tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    webkit_policy_decision_use(decisao);
  } else {
    webkit_policy_decision_ignore(decisao);
  }
  return TRUE;
}

// window.open: the rule sees the URL, and no second window is ever made.
GtkWidget* ao_criar(WebKitWebView*, WebKitNavigationAction* acao, gpointer dados) {
  auto* impl = static_cast<Janela::Impl*>(dados);
  permitir(impl, webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao)));
  return nullptr;
}

void ao_mudar_carga(WebKitWebView* web, WebKitLoadEvent evento, gpointer dados) {
  auto* impl = static_cast<Janela::Impl*>(dados);
  if (evento != WEBKIT_LOAD_FINISHED || !impl->configuracao.ao_carregar) return;
  const char* uri = webkit_web_view_get_uri(web);
  impl->configuracao.ao_carregar(*impl->dono, uri ? uri : "");
}

// Camera and microphone for the page of the private origin; nothing else.
gboolean ao_pedir_permissao(WebKitWebView* web, WebKitPermissionRequest* pedido, gpointer) {
  if (!WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(pedido)) return FALSE;
  const char* uri = webkit_web_view_get_uri(web);
  if (uri && pode_usar_midia(uri)) {
    webkit_permission_request_allow(pedido);
  } else {
    webkit_permission_request_deny(pedido);
  }
  return TRUE;
}

struct PedidoDeScript {
  std::function<void(Talvez<std::string>)> ao_terminar;
};

void ao_avaliar(GObject* fonte, GAsyncResult* resultado, gpointer dados) {
  std::unique_ptr<PedidoDeScript> pedido(static_cast<PedidoDeScript*>(dados));
  GError* erro = nullptr;
  JSCValue* valor = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(fonte), resultado, &erro);
  if (!pedido->ao_terminar) {
    if (valor) g_object_unref(valor);
    if (erro) g_error_free(erro);
    return;
  }
  if (!valor) {
    std::string texto = erro ? erro->message : "falha ao avaliar o script";
    if (erro) g_error_free(erro);
    pedido->ao_terminar(Falha{texto});
    return;
  }
  std::string json = "null";
  if (!jsc_value_is_undefined(valor)) {
    if (char* j = jsc_value_to_json(valor, 0)) {
      json = j;
      g_free(j);
    }
  }
  g_object_unref(valor);
  pedido->ao_terminar(std::move(json));
}

}  // namespace

bool pode_usar_midia(std::string_view url_da_pagina) {
  auto url = analisar_url(url_da_pagina);
  if (!url || !url->host) return false;
  return url->esquema + "://" + *url->host == ORIGEM_PRIVADA;
}

Talvez<std::unique_ptr<Janela>> Janela::criar(ConfiguracaoDaJanela configuracao, Aplicacao* aplicacao) {
  if (configuracao.rotulo.empty()) return Falha{"a janela precisa de um rótulo"};
  if (!gtk_init_check(nullptr, nullptr)) return Falha{"sem tela para abrir a janela"};

  auto impl = std::make_unique<Impl>();
  impl->configuracao = std::move(configuracao);
  impl->aplicacao = aplicacao;
  auto& c = impl->configuracao;

  impl->janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  g_object_ref_sink(impl->janela);
  GtkWindow* janela = GTK_WINDOW(impl->janela);
  gtk_window_set_title(janela, c.titulo.c_str());
  gtk_window_set_default_size(janela, c.largura, c.altura);
  if (c.largura_minima > 0 || c.altura_minima > 0) {
    GdkGeometry geometria{};
    geometria.min_width = c.largura_minima;
    geometria.min_height = c.altura_minima;
    gtk_window_set_geometry_hints(janela, nullptr, &geometria, GDK_HINT_MIN_SIZE);
  }
  if (c.centralizada) gtk_window_set_position(janela, GTK_WIN_POS_CENTER);
  if (c.icone && c.icone->largura > 0 && c.icone->altura > 0 &&
      c.icone->rgba.size() == static_cast<std::size_t>(c.icone->largura) * c.icone->altura * 4) {
    GBytes* bytes = g_bytes_new(c.icone->rgba.data(), c.icone->rgba.size());
    GdkPixbuf* imagem = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, c.icone->largura,
                                                  c.icone->altura, c.icone->largura * 4);
    g_bytes_unref(bytes);
    gtk_window_set_icon(janela, imagem);
    g_object_unref(imagem);
  }

  WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
  std::vector<std::string> scripts = c.scripts_de_pagina;
  scripts.push_back(c.script_de_inicio);
  for (const auto& texto : scripts) {
    if (texto.empty()) continue;
    WebKitUserScript* script = webkit_user_script_new(texto.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(conteudo, script);
    webkit_user_script_unref(script);
  }
  impl->web = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", conteudo, nullptr));
  g_object_unref(conteudo);
  WebKitSettings* ajustes = webkit_web_view_get_settings(impl->web);
  webkit_settings_set_enable_media_stream(ajustes, TRUE);
  if (c.dispositivos_de_midia_simulados) webkit_settings_set_enable_mock_capture_devices(ajustes, TRUE);
  g_object_set_data_full(G_OBJECT(impl->web), CHAVE_DO_ROTULO, g_strdup(c.rotulo.c_str()), g_free);
  gtk_container_add(GTK_CONTAINER(impl->janela), GTK_WIDGET(impl->web));
  gtk_widget_show(GTK_WIDGET(impl->web));

  g_signal_connect(impl->janela, "delete-event", G_CALLBACK(ao_pedido_de_fechar), impl.get());
  g_signal_connect(impl->janela, "destroy", G_CALLBACK(ao_destruir), impl.get());
  g_signal_connect(impl->web, "decide-policy", G_CALLBACK(ao_decidir), impl.get());
  g_signal_connect(impl->web, "create", G_CALLBACK(ao_criar), impl.get());
  g_signal_connect(impl->web, "load-changed", G_CALLBACK(ao_mudar_carga), impl.get());
  g_signal_connect(impl->web, "permission-request", G_CALLBACK(ao_pedir_permissao), impl.get());

  Impl* bruto = impl.get();
  std::unique_ptr<Janela> resultado(new Janela(std::move(impl)));
  bruto->dono = resultado.get();
  if (!bruto->configuracao.url.empty()) webkit_web_view_load_uri(bruto->web, bruto->configuracao.url.c_str());
  if (bruto->configuracao.visivel) gtk_widget_show(bruto->janela);
  return resultado;
}

Janela::Janela(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Janela::~Janela() = default;

const std::string& Janela::rotulo() const { return impl_->configuracao.rotulo; }
Aplicacao* Janela::aplicacao() const { return impl_->aplicacao; }

Resultado Janela::desminimizar() {
  if (impl_->destruida) return Falha{"janela destruída"};
  gtk_window_deiconify(GTK_WINDOW(impl_->janela));
  return sucesso();
}

Resultado Janela::mostrar() {
  if (impl_->destruida) return Falha{"janela destruída"};
  gtk_widget_show(impl_->janela);
  return sucesso();
}

Resultado Janela::focar() {
  if (impl_->destruida) return Falha{"janela destruída"};
  gtk_window_present(GTK_WINDOW(impl_->janela));
  if (impl_->web) gtk_widget_grab_focus(GTK_WIDGET(impl_->web));
  return sucesso();
}

Resultado Janela::esconder() {
  if (impl_->destruida) return Falha{"janela destruída"};
  gtk_widget_hide(impl_->janela);
  return sucesso();
}

bool Janela::visivel() const { return !impl_->destruida && gtk_widget_get_visible(impl_->janela); }

Resultado Janela::carregar(const std::string& url) {
  if (!impl_->web) return Falha{"janela destruída"};
  webkit_web_view_load_uri(impl_->web, url.c_str());
  return sucesso();
}

void Janela::definir_ao_carregar(std::function<void(Janela&, const std::string&)> ao_carregar) {
  impl_->configuracao.ao_carregar = std::move(ao_carregar);
}

std::string Janela::url_atual() const {
  const char* uri = impl_->web ? webkit_web_view_get_uri(impl_->web) : nullptr;
  return uri ? uri : "";
}

void Janela::executar_script(const std::string& codigo, std::function<void(Talvez<std::string>)> ao_terminar) {
  if (!impl_->web) {
    if (ao_terminar) ao_terminar(Falha{"janela destruída"});
    return;
  }
  auto* pedido = new PedidoDeScript{std::move(ao_terminar)};
  webkit_web_view_evaluate_javascript(impl_->web, codigo.c_str(), static_cast<gssize>(codigo.size()), nullptr,
                                      nullptr, nullptr, ao_avaliar, pedido);
}

}  // namespace pirela::plataforma
