// WebKitGTK backend of the custom URI schemes.
#include "janela/esquema.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace pirela::plataforma {

struct Respondedor::Estado {
  WebKitURISchemeRequest* pedido = nullptr;  // one reference, released on the main thread
  bool respondido = false;
};

namespace {

struct Entrega {
  WebKitURISchemeRequest* pedido;
  RespostaDoEsquema resposta;
};

bool tem_cabecalho(const Cabecalhos& cabecalhos, std::string_view nome) {
  return std::any_of(cabecalhos.begin(), cabecalhos.end(), [&](const auto& par) {
    return std::equal(par.first.begin(), par.first.end(), nome.begin(), nome.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                  std::tolower(static_cast<unsigned char>(b)); });
  });
}

gboolean entregar(gpointer dados) {
  std::unique_ptr<Entrega> entrega(static_cast<Entrega*>(dados));
  auto& r = entrega->resposta;
  auto tamanho = static_cast<gint64>(r.corpo.size());
  auto* vetor = new std::vector<std::uint8_t>(std::move(r.corpo));
  GBytes* bytes = g_bytes_new_with_free_func(
      vetor->data(), vetor->size(), [](gpointer v) { delete static_cast<std::vector<std::uint8_t>*>(v); }, vetor);
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(bytes);
  g_bytes_unref(bytes);
  WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, tamanho);
  g_object_unref(fluxo);
  webkit_uri_scheme_response_set_status(resposta, static_cast<guint>(r.status), nullptr);
  webkit_uri_scheme_response_set_content_type(resposta, r.tipo_de_conteudo.c_str());
  // fetch() sees Content-Type only when it is in the header map.
  SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!tem_cabecalho(r.cabecalhos, "Content-Type"))
    soup_message_headers_append(cabecalhos, "Content-Type", r.tipo_de_conteudo.c_str());
  for (const auto& [nome, valor] : r.cabecalhos) soup_message_headers_append(cabecalhos, nome.c_str(), valor.c_str());
  webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);
  webkit_uri_scheme_request_finish_with_response(entrega->pedido, resposta);
  g_object_unref(resposta);
  g_object_unref(entrega->pedido);
  return G_SOURCE_REMOVE;
}

void agendar(WebKitURISchemeRequest* pedido, RespostaDoEsquema resposta) {
  auto* entrega = new Entrega{pedido, std::move(resposta)};
  g_main_context_invoke(nullptr, entregar, entrega);
}

std::string origem_de(const char* uri) {
  if (!uri) return {};
  GUri* u = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  if (!u) return {};
  std::string origem;
  if (const char* host = g_uri_get_host(u)) {
    origem = std::string(g_uri_get_scheme(u)) + "://" + host;
    if (g_uri_get_port(u) > 0) origem += ":" + std::to_string(g_uri_get_port(u));
  }
  g_uri_unref(u);
  return origem;
}

std::vector<std::uint8_t> ler_tudo(GInputStream* fluxo) {
  std::vector<std::uint8_t> corpo;
  if (!fluxo) return corpo;
  std::uint8_t bloco[65536];
  for (;;) {
    gssize lidos = g_input_stream_read(fluxo, bloco, sizeof bloco, nullptr, nullptr);
    if (lidos <= 0) break;
    corpo.insert(corpo.end(), bloco, bloco + lidos);
  }
  return corpo;
}

std::mutex& trava_dos_esquemas() {
  static std::mutex trava;
  return trava;
}

std::map<std::string, ManipuladorDeEsquema>& esquemas() {
  static std::map<std::string, ManipuladorDeEsquema> mapa;
  return mapa;
}

void ao_pedir(WebKitURISchemeRequest* pedido, gpointer dados) {
  const auto* nome = static_cast<const std::string*>(dados);
  ManipuladorDeEsquema manipulador;
  {
    std::lock_guard trava(trava_dos_esquemas());
    auto it = esquemas().find(*nome);
    if (it != esquemas().end()) manipulador = it->second;
  }
  g_object_ref(pedido);
  auto estado = std::make_unique<Respondedor::Estado>();
  estado->pedido = pedido;
  Respondedor respondedor(std::move(estado));
  if (!manipulador) {
    respondedor.responder(RespostaDoEsquema{404, "text/plain", {}, {}});
    return;
  }
  PedidoDoEsquema p;
  p.url = webkit_uri_scheme_request_get_uri(pedido);
  if (const char* caminho = webkit_uri_scheme_request_get_path(pedido)) p.caminho = caminho;
  const char* metodo = webkit_uri_scheme_request_get_http_method(pedido);
  p.metodo = metodo ? metodo : "GET";
  if (SoupMessageHeaders* cabecalhos = webkit_uri_scheme_request_get_http_headers(pedido)) {
    soup_message_headers_foreach(
        cabecalhos,
        [](const char* n, const char* v, gpointer lista) {
          static_cast<Cabecalhos*>(lista)->emplace_back(n, v);
        },
        &p.cabecalhos);
  }
  if (GInputStream* corpo = webkit_uri_scheme_request_get_http_body(pedido)) {
    p.corpo = ler_tudo(corpo);
    g_object_unref(corpo);
  }
  if (WebKitWebView* web = webkit_uri_scheme_request_get_web_view(pedido)) {
    if (auto* rotulo = static_cast<const char*>(g_object_get_data(G_OBJECT(web), "pirela-rotulo")))
      p.rotulo_da_janela = rotulo;
    p.origem_da_pagina = origem_de(webkit_web_view_get_uri(web));
  }
  manipulador(std::move(p), std::move(respondedor));
}

}  // namespace

Respondedor::Respondedor(std::unique_ptr<Estado> estado) : estado_(std::move(estado)) {}
Respondedor::Respondedor(Respondedor&&) noexcept = default;
Respondedor& Respondedor::operator=(Respondedor&& outro) noexcept {
  if (this != &outro) {
    if (estado_ && !estado_->respondido) responder(RespostaDoEsquema{500, "text/plain", {}, {}});
    estado_ = std::move(outro.estado_);
  }
  return *this;
}

Respondedor::~Respondedor() {
  if (estado_ && !estado_->respondido) responder(RespostaDoEsquema{500, "text/plain", {}, {}});
}

void Respondedor::responder(RespostaDoEsquema resposta) {
  if (!estado_ || estado_->respondido) return;
  estado_->respondido = true;
  agendar(estado_->pedido, std::move(resposta));
  estado_->pedido = nullptr;
}

Resultado registrar_esquema(const std::string& nome, ManipuladorDeEsquema manipulador) {
  if (nome.empty()) return Falha{"esquema sem nome"};
  {
    std::lock_guard trava(trava_dos_esquemas());
    if (esquemas().count(nome)) return Falha{"esquema já registrado: " + nome};
    esquemas().emplace(nome, std::move(manipulador));
  }
  WebKitWebContext* contexto = webkit_web_context_get_default();
  // The name outlives the context: it is kept with the scheme's handler data.
  webkit_web_context_register_uri_scheme(contexto, nome.c_str(), ao_pedir, new std::string(nome),
                                         [](gpointer d) { delete static_cast<std::string*>(d); });
  WebKitSecurityManager* seguranca = webkit_web_context_get_security_manager(contexto);
  webkit_security_manager_register_uri_scheme_as_secure(seguranca, nome.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(seguranca, nome.c_str());
  return sucesso();
}

}  // namespace pirela::plataforma
