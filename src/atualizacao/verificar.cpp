#include "atualizacao/atualizacao.hpp"
#include "atualizacao/pendente.hpp"

namespace pirela::atualizacao {
namespace {

// The first `limite` code points of valid UTF-8, never cutting a sequence.
std::string primeiros_caracteres(const std::string& texto, std::size_t limite) {
  std::size_t contados = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const bool inicio = (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
    if (inicio && contados++ == limite) return texto.substr(0, i);
  }
  return texto;
}

}  // namespace

Resultado<Json> atualizacao_verificar(ServicoDeAtualizacao& servico, Pendente& pendente) {
  auto verificador = servico.fazer_verificador();
  if (!verificador.ok()) return Json(nullptr);
  auto achado = verificador.valor().verificar();
  if (!achado.ok() || !achado.valor()) return Json(nullptr);
  Atualizacao& atualizacao = *achado.valor();

  Json resumo = Json::object();
  resumo["versao"] = atualizacao.versao;
  resumo["notas"] = atualizacao.notas ? Json(primeiros_caracteres(*atualizacao.notas, LIMITE_DAS_NOTAS)) : Json(nullptr);
  pendente.guardar(std::move(atualizacao));
  return resumo;
}

}  // namespace pirela::atualizacao
