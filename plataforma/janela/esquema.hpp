// Custom URI schemes served from memory to every web view of the process.
#pragma once

#include "aplicacao/tipos.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pirela::plataforma {

using Cabecalhos = std::vector<std::pair<std::string, std::string>>;

struct PedidoDoEsquema {
  std::string url;             // the full URL as the web view sends it
  std::string caminho;         // its path, still percent-encoded
  std::string metodo;          // "GET", "POST", ...
  Cabecalhos cabecalhos;       // as sent, names as written
  std::vector<std::uint8_t> corpo;
  std::string rotulo_da_janela;  // label of the calling web view; empty when unknown
  std::string origem_da_pagina;  // origin of the page in the calling web view ("tuque://localhost")
};

struct RespostaDoEsquema {
  int status = 200;
  std::string tipo_de_conteudo = "application/octet-stream";
  Cabecalhos cabecalhos;  // "Content-Type" is added from tipo_de_conteudo when absent
  std::vector<std::uint8_t> corpo;
};

// Answers one request once. It may be moved to another thread and answered
// there: the answer is carried to the main thread. A responder dropped
// without answering answers status 500, so no request is left hanging.
class Respondedor {
 public:
  struct Estado;
  explicit Respondedor(std::unique_ptr<Estado> estado);
  Respondedor(Respondedor&&) noexcept;
  Respondedor& operator=(Respondedor&&) noexcept;
  ~Respondedor();

  void responder(RespostaDoEsquema resposta);

 private:
  std::unique_ptr<Estado> estado_;
};

// Runs on the main thread for each request.
using ManipuladorDeEsquema = std::function<void(PedidoDoEsquema, Respondedor)>;

// Registers the scheme as secure and CORS-enabled for the process's web
// views. Call before the first web view loads; a name registered twice fails.
Resultado registrar_esquema(const std::string& nome, ManipuladorDeEsquema manipulador);

}  // namespace pirela::plataforma
