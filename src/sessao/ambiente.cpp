#include "sessao/sessao.hpp"

namespace pirela::sessao {

const Ambiente& ambiente_padrao() {
  static const Ambiente ambiente{PIRELA_BASE_DA_API, PRAZO_DA_REQUISICAO, PIRELA_CA_EXTRA, PIRELA_IDENTIFICADOR};
  return ambiente;
}

}  // namespace pirela::sessao
