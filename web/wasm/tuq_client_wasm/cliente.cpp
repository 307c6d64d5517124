#include "cliente.hpp"

#include <nlohmann/json.hpp>

#include "marcacao.hpp"

namespace tuq {

Cliente::Cliente(std::uint64_t semente)
    : gerador_(semente ? semente : 0x2545F4914F6CDD1Dull),
      prefixo_(((semente << 32) | (semente >> 32)) ^ 0x5DEECE66ull) {}

std::variant<std::string, ErroDeEntrada> Cliente::despachar(std::string_view entrada) {
  try {
    const auto j = nlohmann::json::parse(entrada);
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
      return ErroDeEntrada{"entrada sem \"op\""};
  } catch (const nlohmann::json::exception& e) {
    return ErroDeEntrada{e.what()};
  }
  // The gateway state machine answers here; until it exists no input has outputs.
  return std::string("[]");
}

std::string Cliente::marcacao(std::string_view texto) const { return tuq::marcacao(texto); }

}  // namespace tuq
