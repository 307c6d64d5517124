// The bridge between the page and the native commands. The page gets an IPC
// object from a document-start script; its calls arrive as requests of the IPC
// scheme and leave here as checked calls for the command dispatcher.
#pragma once

#include "comum/resultado.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pirela::ipc {

// What the page sees of the native side: a flag it can test and one object
// with the operation invocar(comando, argumentos = {}, opcoes = {}) that gives
// a promise of the JSON answer or rejects with the error value.
inline constexpr std::string_view kFlagDoDesktop = "__PIRELA_DESKTOP__";
inline constexpr std::string_view kObjetoDoIpc = "__PIRELA_IPC__";

// Calls travel as POST ipc://localhost/<command>; the run's key rides in a header.
// The content security policy names the same scheme.
inline constexpr std::string_view kEsquema = "ipc";
inline constexpr std::string_view kHostDoEsquema = "localhost";
inline constexpr std::string_view kCabecalhoDaChave = "x-pirela-chave";

using Bytes = std::vector<std::uint8_t>;

// Header names compare without regard to ASCII case.
struct SemCaixa {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
bool iguais_sem_caixa(std::string_view a, std::string_view b);
using Cabecalhos = std::map<std::string, std::string, SemCaixa>;

// A JSON arguments value, or raw bytes (the page passed a byte array).
using Carga = std::variant<Json, Bytes>;

// Answers one call. Copies share the call: the first answer is delivered and
// every later one is dropped. Safe to use from any thread.
class Responder {
 public:
  // sucesso: the promise resolves with the JSON text; otherwise it rejects with it.
  using Entrega = std::function<void(bool sucesso, std::string json)>;
  explicit Responder(Entrega entrega);

  void sucesso(std::string json) const;
  void falha(std::string json) const;
  // A plain text error of the shell (refusals, argument failures).
  void falha_em_texto(std::string_view texto) const;
  [[nodiscard]] bool respondido() const;

 private:
  struct Estado;
  std::shared_ptr<Estado> estado_;
};

}  // namespace pirela::ipc

namespace pirela::plataforma {

class Aplicacao;

// One call that passed the bridge's checks. The dispatcher owns it from then on.
struct ChamadaDeComando {
  Aplicacao* aplicacao = nullptr;  // owner of the calling window; null outside an application
  std::string rotulo_da_janela;
  std::string nome;
  ipc::Carga carga;
  ipc::Cabecalhos cabecalhos;
  ipc::Responder responder;
};

}  // namespace pirela::plataforma

namespace pirela::ipc {

using Chamada = plataforma::ChamadaDeComando;

// A request of the IPC scheme, as the web view hands it over.
struct PedidoDeIpc {
  std::string metodo;
  std::string uri;
  Cabecalhos cabecalhos;
  Bytes corpo;
  std::string rotulo_da_janela;     // window of the calling web view
  std::string rotulo_da_visao_web;  // the calling web view
  std::string origem_da_pagina;     // origin of the document the calling web view shows
};

struct RespostaDeIpc {
  int status = 200;
  Cabecalhos cabecalhos;
  std::string corpo;
};

// The web view side: give the page its script, and take the scheme's
// requests. `entregar` receives each answer once, on any thread; a call
// without the run's key never gets one.
class Ponte {
 public:
  // true when the dispatcher took the call; false leaves it to the bridge.
  using Despachante = std::function<bool(Chamada&&)>;
  using Entregar = std::function<void(RespostaDeIpc)>;

  // `origem_local`: the origin of the embedded pages, e.g. "tuque://localhost".
  // Fails only when the system's random source gives no key.
  static std::optional<Ponte> criar(std::string origem_local, Despachante despachante,
                                    plataforma::Aplicacao* aplicacao = nullptr);

  // The document-start script that gives the page the flag and the IPC object.
  [[nodiscard]] const std::string& script_da_pagina() const;

  // false: the call lacks the run's key and gets no answer at all.
  [[nodiscard]] bool tratar(PedidoDeIpc pedido, Entregar entregar) const;

  [[nodiscard]] const std::string& origem_local() const;

 private:
  struct Dados;
  explicit Ponte(std::shared_ptr<const Dados> dados);
  std::shared_ptr<const Dados> dados_;
};

// The full ipc: URL prefix the page calls, "ipc://localhost/".
std::string prefixo_das_chamadas();

// Registers the IPC scheme with the shell (before the first web view loads)
// and answers its requests through `ponte`. Calls without the run's key are
// held unanswered, so the page's promise never settles.
bool registrar_esquema_do_ipc(Ponte ponte);

}  // namespace pirela::ipc
