#include "atualizacao/atualizacao.hpp"
#include "atualizacao/pendente.hpp"

namespace pirela::atualizacao {

Resultado<Json> atualizacao_instalar(ServicoDeAtualizacao& servico, Pendente& pendente) {
  // Taken out for good: a failed install does not put it back.
  auto atualizacao = pendente.tomar();
  if (!atualizacao) return falha("SEM_ATUALIZACAO");
  auto f = servico.baixar_e_instalar(*atualizacao, [](std::size_t, std::optional<std::size_t>) {}, [] {});
  if (f) return falha("FALHOU");
  // Reached only when the service's end step returns instead of ending the process.
  return Json(nullptr);
}

}  // namespace pirela::atualizacao
