#include "cliente.hpp"

#include <nlohmann/json.hpp>

#include "json_de_fora.hpp"
#include "marcacao.hpp"

namespace tuq {

Cliente::Cliente(std::uint64_t semente)
    : gerador_(semente ? semente : 0x2545F4914F6CDD1Dull),
      prefixo_(((semente << 32) | (semente >> 32)) ^ 0x5DEECE66ull),
      gateway_(semente) {}

std::variant<std::string, ErroDeEntrada> Cliente::despachar(std::string_view entrada) {
  // Refused before it is read: an event's payload is written back out.
  if (!json_de_fora::cabe(entrada))
    return ErroDeEntrada{"entrada aninhada além de " + std::to_string(json_de_fora::profundidade_maxima) + " níveis"};
  gateway::Json j;
  try {
    j = gateway::Json::parse(entrada);
  } catch (const nlohmann::json::exception& e) {
    return ErroDeEntrada{json_de_fora::citar(e.what(), json_de_fora::mensagem_maxima)};
  }
  auto r = gateway_.despachar(std::move(j));
  if (auto* erro = std::get_if<std::string>(&r)) return ErroDeEntrada{json_de_fora::citar(*erro, json_de_fora::mensagem_maxima)};
  return std::get<gateway::Json>(r).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Cliente::marcacao(std::string_view texto) const { return tuq::marcacao(texto); }

}  // namespace tuq
