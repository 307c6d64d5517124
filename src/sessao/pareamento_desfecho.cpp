#include "sessao/api.hpp"
#include "sessao/cofre_de_sessao.hpp"

namespace pirela::sessao {

namespace {

// 32 to 64 bytes of letters, digits, "-" and "_": nothing to escape in a path.
bool codigo_bem_formado(const std::string& codigo) {
  if (codigo.size() < 32 || codigo.size() > 64) return false;
  for (unsigned char c : codigo) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

Resultado<Json> pareamento_desfecho(const Ambiente& ambiente, const std::string& codigo) {
  if (!codigo_bem_formado(codigo)) return falha("VENCIDO");
  auto cliente = novo_cliente(ambiente);
  if (!cliente) return falha("SEM_REDE");
  rede::Requisicao req;
  req.metodo = "GET";
  req.url = ambiente.base_da_api + "/auth/pairing/" + codigo;
  auto troca = cliente->enviar(req);
  const auto* resposta = std::get_if<rede::Resposta>(&troca);
  if (!resposta) return falha("SEM_REDE");
  if (resposta->status == 202) return Json(nullptr);
  if (resposta->status == 404) return falha("VENCIDO");
  auto resumo = ler_resposta_de_sessao(ambiente, resposta->status, resposta->corpo);
  if (!resumo) return resumo.erro();
  return resumo_para_json(resumo.valor());
}

}  // namespace pirela::sessao
