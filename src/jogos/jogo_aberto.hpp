// Which of the executables the page names is running.
#pragma once

#include "comum/resultado.hpp"
#include "processos/processos.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pirela::jogos {

// Only this many leading entries of the page's list are looked at.
inline constexpr std::size_t LIMITE_DE_EXECUTAVEIS = 500;

// Answers the smallest running name (lower-cased) or null; never fails.
Resultado<Json> jogo_aberto(const std::vector<std::string>& executaveis);

// The same with the process list taken from `ler` (called at most once).
using LeitorDeProcessos = std::function<std::vector<processos::Processo>()>;
Resultado<Json> jogo_aberto(const std::vector<std::string>& executaveis, const LeitorDeProcessos& ler);

// Unicode default full lower-case mapping, locale-independent (Final_Sigma and
// one-to-many mappings included); nullopt for text that is not valid UTF-8.
std::optional<std::string> minusculas(std::string_view texto);

// Walks the table once, in its order, handing over the lower-cased name of
// each process whose lower-cased name is in `procurados`.
void procurar_jogo_em_execucao(const std::vector<processos::Processo>& tabela,
                               const std::unordered_set<std::string>& procurados,
                               const std::function<void(std::string)>& achou);

}  // namespace pirela::jogos
