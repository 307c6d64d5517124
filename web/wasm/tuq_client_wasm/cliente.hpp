// The stateful half of the library: one instance per sign-in. It will hold
// the gateway session and the outgoing queue; for now it keeps their seeds
// and the markup entry point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "gateway/gateway.hpp"

namespace tuq {

struct ErroDeEntrada {
  std::string mensagem;
};

class Cliente {
 public:
  explicit Cliente(std::uint64_t semente);

  // One input as JSON text; the outputs as a JSON array, or the reader's message.
  std::variant<std::string, ErroDeEntrada> despachar(std::string_view entrada);
  std::string marcacao(std::string_view texto) const;

  std::uint64_t estado_do_gerador() const { return gerador_; }
  std::uint64_t prefixo_de_nonce() const { return prefixo_; }

 private:
  std::uint64_t gerador_;
  std::uint64_t prefixo_;
  gateway::Maquina gateway_;
};

}  // namespace tuq
