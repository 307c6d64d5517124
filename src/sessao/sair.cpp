#include "sessao/api.hpp"
#include "sessao/cofre_de_sessao.hpp"

namespace pirela::sessao {

Resultado<Json> sessao_sair(const Ambiente& ambiente, const std::string& acesso) {
  // Forget the renewal token before the server hears anything, so the
  // session cannot come back even when the server is never reached.
  apagar_do_cofre(ambiente);
  if (auto cliente = novo_cliente(ambiente)) {
    rede::Requisicao req;
    req.metodo = "POST";
    req.url = ambiente.base_da_api + "/auth/logout";
    req.cabecalhos = {{"Authorization", "Bearer " + acesso}};
    req.ler_corpo = false;
    // A control byte in the token stops the request before it is sent; the
    // server's answer, or its absence, changes nothing.
    (void)cliente->enviar(req);
  }
  return Json(nullptr);
}

}  // namespace pirela::sessao
