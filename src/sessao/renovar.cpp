#include "sessao/cofre_de_sessao.hpp"

namespace pirela::sessao {

Resultado<Json> sessao_renovar(const Ambiente& ambiente) {
  std::optional<std::string> token;
  if (auto entrada = entrada_do_cofre(ambiente)) token = cofre::ler(*entrada);
  // A failed read deletes nothing: the page may sign in again.
  if (!token) return falha("SEM_SESSAO");
  return trocar_sessao(ambiente, "/auth/refresh", nlohmann::json{{"refresh", std::move(*token)}});
}

}  // namespace pirela::sessao
