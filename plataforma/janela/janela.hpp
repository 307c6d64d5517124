// A native window holding one web view; both bear the window's label.
#pragma once

#include "aplicacao/tipos.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::plataforma {

class Aplicacao;
class Janela;

// A navigation's URL as the web view parsed it (WHATWG rules).
struct UrlDaNavegacao {
  std::string esquema;              // lower case
  std::optional<std::string> host;  // lower case/ASCII for http(s); as written otherwise
  std::string texto;                // the whole serialised URL
};

// Splits a URL by the WHATWG rules the web view applies: the scheme in lower
// case; for the special schemes (http, https, ws, wss, ftp, file) the host in
// lower case and ASCII form; for other schemes the host as written, present
// only after "//". Nothing for text that is not an absolute URL.
std::optional<UrlDaNavegacao> analisar_url(std::string_view texto);

struct EventoDaJanela {
  enum class Tipo { pedido_de_fechar, destruida };
  explicit EventoDaJanela(Tipo t) : tipo(t) {}
  Tipo tipo;
  // Only for pedido_de_fechar: keeps the window open.
  void recusar_fechamento() { recusado_ = true; }
  bool recusado() const { return recusado_; }

 private:
  bool recusado_ = false;
};

struct ConfiguracaoDaJanela {
  std::string rotulo;
  std::string url;  // first page
  std::string titulo;
  int largura = 800;
  int altura = 600;
  int largura_minima = 0;
  int altura_minima = 0;
  bool centralizada = true;
  bool visivel = true;
  std::optional<Icone> icone;
  // Run in the top frame at the start of every document, before the page's
  // scripts: first scripts_de_pagina in order, then script_de_inicio.
  std::vector<std::string> scripts_de_pagina;
  std::string script_de_inicio;
  // Called for every navigation and every window.open request; false cancels
  // it (window.open never opens a second window). Dropped files reach the
  // page as DOM drag-and-drop events; a drop the page leaves alone becomes a
  // file: navigation, which this handler gets to refuse.
  std::function<bool(const UrlDaNavegacao&)> ao_navegar;
  // Called on the main thread for close requests and destruction.
  std::function<void(Janela&, EventoDaJanela&)> ao_evento;
  // Called when a top-level page finished loading (the page's URL).
  std::function<void(Janela&, const std::string&)> ao_carregar;
  // The engine's stand-in camera and microphone, for tests on a machine
  // without devices. Never on in the product.
  bool dispositivos_de_midia_simulados = false;
};

// Camera, microphone and screen capture are granted to pages of the private
// origin only; a page of any other origin is refused. Other kinds of
// permission request keep the engine's default.
bool pode_usar_midia(std::string_view url_da_pagina);

class Janela {
 public:
  struct Impl;
  // Creates the native window and its web view on the main thread; GTK must
  // be initialised (the application does that when it is built).
  static Talvez<std::unique_ptr<Janela>> criar(ConfiguracaoDaJanela configuracao, Aplicacao* aplicacao = nullptr);
  ~Janela();
  Janela(const Janela&) = delete;
  Janela& operator=(const Janela&) = delete;

  const std::string& rotulo() const;
  // The application that owns the window (null for a stand-alone window).
  Aplicacao* aplicacao() const;

  Resultado desminimizar();
  Resultado mostrar();
  Resultado focar();
  Resultado esconder();
  bool visivel() const;
  Resultado carregar(const std::string& url);
  // Replaces the configuration's ao_carregar.
  void definir_ao_carregar(std::function<void(Janela&, const std::string&)> ao_carregar);
  std::string url_atual() const;

  // Evaluates a script in the top frame. The optional callback gets the
  // result as JSON text, or a Falha with the exception's message.
  void executar_script(const std::string& codigo,
                       std::function<void(Talvez<std::string>)> ao_terminar = {});

 private:
  explicit Janela(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pirela::plataforma
