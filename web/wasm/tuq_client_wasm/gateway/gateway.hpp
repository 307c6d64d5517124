// The realtime gateway's session and the outgoing message queue, as one state
// machine without I/O: an input (`Entrada`) in, the outputs (`Saida`) out, in
// the order the page's shell must carry them out.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tuq::gateway {

using Json = nlohmann::ordered_json;

enum class Estado { ocioso, conectando, identificando, pronto, esperando, recusado };

std::string_view nome_do_estado(Estado e);

// One step of the back-off shared by the session and each channel: advances
// the xorshift state and the attempt counter, answers the delay in ms.
std::uint64_t proximo_atraso(std::uint64_t& gerador, std::uint32_t& tentativas);

// Identifiers are decimal strings below 2^63.
using Snowflake = std::uint64_t;

struct Falha {
  enum class Tipo { recusada, desconhecida, sem_resposta } tipo;
  std::string codigo;  // only for `recusada`
};

struct Situacao {
  enum class Tipo { pendente, enviando, recuando, falhou } tipo = Tipo::pendente;
  Falha falha{Falha::Tipo::desconhecida, {}};
};

struct Envio {
  std::string nonce;
  Snowflake canal = 0;
  std::string conteudo;
  std::optional<Snowflake> responde_a;
  std::vector<Snowflake> anexos;
  std::uint32_t tentativas = 0;
  Situacao situacao;
};

struct RecuoDoCanal {
  std::uint64_t gerador;
  std::uint32_t tentativas = 0;
  std::optional<std::uint64_t> espera_ms;
};

class Maquina {
 public:
  explicit Maquina(std::uint64_t semente);

  // One input; the outputs as a JSON array, or the message of what made the
  // input invalid. An invalid input changes nothing.
  std::variant<Json, std::string> despachar(Json entrada);

  Estado estado() const { return estado_; }
  const std::vector<Envio>& envios() const { return envios_; }
  bool fila_pausada() const { return pausada_; }
  std::uint64_t prefixo_de_nonce() const { return prefixo_; }

  struct Leitura;  // a validated input

 private:
  void aplicar(Leitura& l, Json& saidas);

  void para(Estado novo, Json& saidas);
  void recusar(Json& saidas);
  void recuar(Json& saidas);

  Envio* achar(std::string_view nonce);
  void mudou(const Envio& e, Json& saidas) const;
  void liberar(Snowflake canal);
  void soltar_recuo(Snowflake canal);
  void tentar_de_novo(Envio& e, std::optional<std::uint64_t> espera_ms, Json& saidas);
  void bombear(Json& saidas);

  // Session
  std::optional<std::string> token_;
  std::uint32_t intents_ = 0;
  std::optional<std::string> sessao_;
  std::optional<std::uint64_t> seq_;
  std::uint64_t intervalo_ms_ = 30000;
  bool aguardando_ack_ = false;
  Estado estado_ = Estado::ocioso;
  std::uint32_t tentativas_ = 0;
  std::uint64_t gerador_;

  // Queue
  std::uint64_t prefixo_;
  std::uint64_t contador_ = 0;
  std::vector<Envio> envios_;
  std::map<Snowflake, RecuoDoCanal> recuos_;
  bool pausada_ = false;
  // The access token the queue's posts go out with; a renewal that hands the
  // same token again does not resume a paused queue (it would be refused again).
  std::optional<std::string> acesso_da_fila_;
};

}  // namespace tuq::gateway
