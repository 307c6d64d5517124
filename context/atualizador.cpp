#include "context/atualizador.hpp"

namespace pirela::atualizador {

std::string_view endereco_de_atualizacao() { return PIRELA_ENDERECO_DE_ATUALIZACAO; }

std::string_view chave_publica() { return PIRELA_CHAVE_DE_ATUALIZACAO; }

Json configuracao_dos_servicos() {
  Json atualizador = Json::object();
  atualizador["endpoints"] = Json::array({std::string(endereco_de_atualizacao())});
  atualizador["pubkey"] = std::string(chave_publica());
  atualizador["windows"] = Json{{"installMode", std::string(kModoDeInstalacao)}};
  return Json{{"updater", std::move(atualizador)}};
}

}  // namespace pirela::atualizador
