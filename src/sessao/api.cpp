#include "sessao/api.hpp"

namespace pirela::sessao {

std::optional<rede::Cliente> novo_cliente(const Ambiente& ambiente) {
  if (auto c = rede::Cliente::criar({ambiente.prazo, ambiente.ca_extra})) return c;
  return rede::Cliente::criar({std::nullopt, ambiente.ca_extra});
}

Resultado<RespostaDaApi> postar_json(const Ambiente& ambiente, std::string_view caminho, const nlohmann::json& corpo) {
  std::string texto;
  try {
    texto = corpo.dump();
  } catch (const nlohmann::json::exception&) {
    // Text that is not UTF-8 cannot be written; nothing is sent.
    return falha("SEM_REDE");
  }
  auto cliente = novo_cliente(ambiente);
  if (!cliente) return falha("SEM_REDE");
  rede::Requisicao req;
  req.metodo = "POST";
  req.url = ambiente.base_da_api + std::string(caminho);
  req.cabecalhos = {{"Content-Type", "application/json"}};
  req.corpo = std::move(texto);
  auto troca = cliente->enviar(req);
  auto* resposta = std::get_if<rede::Resposta>(&troca);
  if (!resposta) return falha("SEM_REDE");
  return RespostaDaApi{resposta->status, std::move(resposta->corpo)};
}

}  // namespace pirela::sessao
