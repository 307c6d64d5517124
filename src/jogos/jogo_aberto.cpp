#include "jogos/jogo_aberto.hpp"

#include <algorithm>

namespace pirela::jogos {

void procurar_jogo_em_execucao(const std::vector<processos::Processo>& tabela,
                               const std::unordered_set<std::string>& procurados,
                               const std::function<void(std::string)>& achou) {
  for (const auto& processo : tabela) {
    auto nome = minusculas(processo.nome);
    if (!nome) continue;  // not valid Unicode: never matches
    if (procurados.contains(*nome)) achou(std::move(*nome));
  }
}

Resultado<Json> jogo_aberto(const std::vector<std::string>& executaveis, const LeitorDeProcessos& ler) {
  std::unordered_set<std::string> procurados;
  const auto n = std::min(executaveis.size(), LIMITE_DE_EXECUTAVEIS);
  for (std::size_t i = 0; i < n; ++i) {
    // An entry that is not valid UTF-8 can equal no valid name; keep it as it is.
    auto baixo = minusculas(executaveis[i]);
    procurados.insert(baixo ? std::move(*baixo) : executaveis[i]);
  }
  if (procurados.empty()) return Json(nullptr);

  std::vector<std::string> achados;
  procurar_jogo_em_execucao(ler(), procurados, [&](std::string nome) { achados.push_back(std::move(nome)); });
  if (achados.empty()) return Json(nullptr);
  // std::string compares as unsigned bytes: byte order of the UTF-8 text.
  return Json(*std::min_element(achados.begin(), achados.end()));
}

Resultado<Json> jogo_aberto(const std::vector<std::string>& executaveis) {
  return jogo_aberto(executaveis, [] { return processos::instantaneo(); });
}

}  // namespace pirela::jogos
