// Round trip of a trivial command through the bridge (page object, IPC
// scheme, checks, answer on the main thread) against a bare WebKit script
// message with reply, 1000 sequential calls each, timed in the page.
#include "ipc/ipc.hpp"
#include "janela/esquema.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kChamadas = 1000;

const char* const kMedir = R"JS((async () => {
  const n = 1000;
  const ipc = window.__PIRELA_IPC__;
  for (let i = 0; i < 50; i++) { await ipc.invocar('abrir_com_o_sistema'); await window.webkit.messageHandlers.eco.postMessage(i); }
  let t = performance.now();
  for (let i = 0; i < n; i++) await ipc.invocar('abrir_com_o_sistema');
  const ponte = (performance.now() - t) / n;
  t = performance.now();
  for (let i = 0; i < n; i++) await window.webkit.messageHandlers.eco.postMessage(i);
  const bruto = (performance.now() - t) / n;
  window.__medida = JSON.stringify({ponte, bruto});
})(); 0)JS";

struct Estado {
  WebKitWebView* web = nullptr;
  GMainLoop* laco = nullptr;
  std::string medida;
};

gboolean eco(WebKitUserContentManager*, JSCValue* valor, WebKitScriptMessageReply* resposta, gpointer) {
  webkit_script_message_reply_return_value(resposta, valor);
  return TRUE;
}

gboolean perguntar(gpointer dados) {
  auto* e = static_cast<Estado*>(dados);
  webkit_web_view_evaluate_javascript(
      e->web, "window.__medida || ''", -1, nullptr, nullptr, nullptr,
      [](GObject* fonte, GAsyncResult* r, gpointer d) {
        auto* e = static_cast<Estado*>(d);
        JSCValue* v = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(fonte), r, nullptr);
        if (v) {
          char* s = jsc_value_to_string(v);
          if (s && *s) {
            e->medida = s;
            g_main_loop_quit(e->laco);
          }
          g_free(s);
          g_object_unref(v);
        }
      },
      e);
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  pirela::plataforma::registrar_esquema("tuque", [](pirela::plataforma::PedidoDoEsquema, pirela::plataforma::Respondedor r) {
    pirela::plataforma::RespostaDoEsquema p;
    p.tipo_de_conteudo = "text/html";
    std::string html = "<!doctype html><title>bench</title>";
    p.corpo.assign(html.begin(), html.end());
    r.responder(std::move(p));
  });
  auto ponte = pirela::ipc::Ponte::criar("tuque://localhost", [](pirela::ipc::Chamada&& c) {
    c.responder.sucesso("false");
    return true;
  });
  if (!ponte) return 1;
  std::string script = ponte->script_da_pagina();
  pirela::ipc::registrar_esquema_do_ipc(std::move(*ponte));

  WebKitUserContentManager* conteudo = webkit_user_content_manager_new();
  WebKitUserScript* s = webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(conteudo, s);
  webkit_user_script_unref(s);
  g_signal_connect(conteudo, "script-message-with-reply-received::eco", G_CALLBACK(eco), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(conteudo, "eco", nullptr);

  Estado e;
  e.web = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", conteudo, nullptr));
  g_object_set_data_full(G_OBJECT(e.web), "pirela-rotulo", g_strdup("principal"), g_free);
  GtkWidget* janela = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(janela), GTK_WIDGET(e.web));
  gtk_widget_show_all(janela);
  g_signal_connect(e.web, "load-changed", G_CALLBACK(+[](WebKitWebView* w, WebKitLoadEvent ev, gpointer) {
                     if (ev == WEBKIT_LOAD_FINISHED)
                       webkit_web_view_evaluate_javascript(w, kMedir, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
                   }),
                   nullptr);
  webkit_web_view_load_uri(e.web, "tuque://localhost/index.html");
  e.laco = g_main_loop_new(nullptr, FALSE);
  g_timeout_add(200, perguntar, &e);
  g_timeout_add_seconds(120, [](gpointer l) -> gboolean { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; }, e.laco);
  g_main_loop_run(e.laco);
  if (e.medida.empty()) {
    std::fprintf(stderr, "no measurement\n");
    return 1;
  }
  double ponte_ms = 0, bruto_ms = 0;
  std::sscanf(e.medida.c_str(), "{\"ponte\":%lf,\"bruto\":%lf}", &ponte_ms, &bruto_ms);
  std::printf("bridge round trip (%d calls):      %.3f ms each\n", kChamadas, ponte_ms);
  std::printf("bare WebKit message with reply:   %.3f ms each\n", bruto_ms);
  std::printf("bridge / bare:                    %.2f\n", ponte_ms / bruto_ms);
  return 0;
}
