// HTTPS client for one request: status and whole body, or why no answer came.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pirela::rede {

struct Configuracao {
  // Total time from the start of connecting to the last byte of the answer;
  // none means no limit.
  std::optional<std::chrono::milliseconds> prazo;
  // A CA bundle (PEM file) trusted besides the system's; empty for none.
  std::string ca_extra;
};

struct Requisicao {
  std::string metodo;  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  // POST only: the body bytes; none sends an empty body with no Content-Type.
  std::optional<std::string> corpo;
  // False: the exchange ends once the response head has arrived.
  bool ler_corpo = true;
};

struct Resposta {
  std::uint16_t status = 0;
  std::string corpo;
};

enum class FalhaDeRede {
  sem_resposta,        // no connection, TLS, time-out, broken transfer, bad URL
  cabecalho_invalido,  // a header value holds a control byte; nothing was sent
};

using Troca = std::variant<Resposta, FalhaDeRede>;

class Cliente {
 public:
  // None when the client cannot be built.
  static std::optional<Cliente> criar(const Configuracao&);

  Cliente(Cliente&&) noexcept;
  Cliente& operator=(Cliente&&) noexcept;
  ~Cliente();

  // One request, sent once. A client serves one request: any further call
  // fails without sending.
  Troca enviar(const Requisicao&);

 private:
  struct Estado;
  explicit Cliente(std::unique_ptr<Estado>);
  std::unique_ptr<Estado> estado_;
};

// An HTTP field value may hold any byte but the controls other than tab.
bool valor_de_cabecalho_valido(const std::string& valor);

}  // namespace pirela::rede
