#include "cliente.hpp"

#include <nlohmann/json.hpp>

#include "marcacao.hpp"

namespace tuq {

Cliente::Cliente(std::uint64_t semente)
    : gerador_(semente ? semente : 0x2545F4914F6CDD1Dull),
      prefixo_(((semente << 32) | (semente >> 32)) ^ 0x5DEECE66ull),
      gateway_(semente) {}

std::variant<std::string, ErroDeEntrada> Cliente::despachar(std::string_view entrada) {
  gateway::Json j;
  try {
    j = gateway::Json::parse(entrada);
  } catch (const nlohmann::json::exception& e) {
    return ErroDeEntrada{e.what()};
  }
  auto r = gateway_.despachar(std::move(j));
  if (auto* erro = std::get_if<std::string>(&r)) return ErroDeEntrada{std::move(*erro)};
  return std::get<gateway::Json>(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Cliente::marcacao(std::string_view texto) const { return tuq::marcacao(texto); }

}  // namespace tuq
