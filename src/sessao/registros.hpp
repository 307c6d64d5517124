// The REST API's records as the session commands read them, and the JSON the
// page receives. Readers say only whether a body could be read, never why.
#pragma once

#include "comum/resultado.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pirela::sessao {

struct RespostaDeSessao {
  std::string acesso;
  std::string acesso_expira_em;
  std::string expira_em;
  std::string conta;
  std::optional<std::string> refresh;  // missing and null both mean none
};

struct ErroDaApi {
  std::string code;
};

struct ResumoDaSessao {
  std::string acesso;
  std::string acesso_expira_em;
  std::string expira_em;
  std::string conta;
  friend bool operator==(const ResumoDaSessao&, const ResumoDaSessao&) = default;
};

struct CodigoDePareamento {
  std::string codigo;
  std::uint64_t vale_por_s = 0;
};

// One JSON text with white space around it; an object whose fields may come
// in any order (other members skipped, a field twice refused) or an array of
// exactly the fields in declared order.
std::optional<RespostaDeSessao> ler_registro_de_sessao(std::string_view corpo);
std::optional<ErroDaApi> ler_erro_da_api(std::string_view corpo);
std::optional<CodigoDePareamento> ler_codigo_de_pareamento(std::string_view corpo);

// Members acesso, acesso_expira_em, expira_em, conta, in this order.
Json resumo_para_json(const ResumoDaSessao&);
void escrever_resumo(const ResumoDaSessao&, std::string& destino);
std::string resumo_em_json(ResumoDaSessao);
// Members codigo, vale_por_s, in this order.
Json codigo_para_json(const CodigoDePareamento&);

}  // namespace pirela::sessao
