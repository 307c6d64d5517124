#include "sessao/cofre_de_sessao.hpp"

#include "sessao/api.hpp"

namespace pirela::sessao {

std::optional<cofre::Entrada> entrada_do_cofre(const Ambiente& ambiente) {
  return cofre::abrir_entrada(ambiente.servico_do_cofre, "refresh");
}

void apagar_do_cofre(const Ambiente& ambiente) {
  if (auto entrada = entrada_do_cofre(ambiente)) (void)cofre::apagar(*entrada);
}

Resultado<ResumoDaSessao> ler_resposta_de_sessao(const Ambiente& ambiente, std::uint16_t status,
                                                 std::string_view corpo) {
  if (status >= 200 && status <= 299) {
    auto resposta = ler_registro_de_sessao(corpo);
    if (!resposta || !resposta->refresh) return falha("RESPOSTA_INVALIDA");
    auto entrada = entrada_do_cofre(ambiente);
    if (!entrada || !cofre::guardar(*entrada, *resposta->refresh)) return falha("COFRE_INDISPONIVEL");
    return ResumoDaSessao{std::move(resposta->acesso), std::move(resposta->acesso_expira_em),
                          std::move(resposta->expira_em), std::move(resposta->conta)};
  }
  if (status == 401) apagar_do_cofre(ambiente);
  auto erro = ler_erro_da_api(corpo);
  if (!erro) return falha("INDISPONIVEL");
  return falha(std::move(erro->code));
}

Resultado<Json> trocar_sessao(const Ambiente& ambiente, std::string_view caminho, const nlohmann::json& corpo) {
  auto resposta = postar_json(ambiente, caminho, corpo);
  if (!resposta) return resposta.erro();
  auto resumo = ler_resposta_de_sessao(ambiente, resposta.valor().status, resposta.valor().corpo);
  if (!resumo) return resumo.erro();
  return resumo_para_json(resumo.valor());
}

}  // namespace pirela::sessao
