// The reference: a bare WebKitGTK window loading one page from a custom scheme.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>

namespace {

const char PAGINA[] = "<!doctype html><html><head><meta charset=utf-8><title>nua</title></head><body>oi</body></html>";

void servir(WebKitURISchemeRequest* pedido, gpointer) {
  GInputStream* fluxo = g_memory_input_stream_new_from_data(PAGINA, sizeof PAGINA - 1, nullptr);
  webkit_uri_scheme_request_finish(pedido, fluxo, sizeof PAGINA - 1, "text/html");
  g_object_unref(fluxo);
}

void ao_mudar(WebKitWebView*, WebKitLoadEvent evento, gpointer) {
  if (evento != WEBKIT_LOAD_FINISHED) return;
  std::puts("carregado");
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  webkit_web_context_register_uri_scheme(webkit_web_context_get_default(), "abcde", servir, nullptr, nullptr);
  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(janela), 1200, 800);
  GtkWidget* web = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(janela), web);
  g_signal_connect(web, "load-changed", G_CALLBACK(ao_mudar), nullptr);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), "abcde://localhost/index.html");
  gtk_widget_show_all(janela);
  gtk_main();
}
