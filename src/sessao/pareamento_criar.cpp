#include "sessao/api.hpp"
#include "sessao/registros.hpp"

namespace pirela::sessao {

namespace {

constexpr std::size_t LIMITE_DO_DISPOSITIVO = 64;

// The first `limite` code points of a UTF-8 text, cut on a code-point boundary.
std::string primeiros_pontos(const std::string& texto, std::size_t limite) {
  std::size_t pontos = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const bool inicio = (static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80;
    if (inicio && pontos++ == limite) return texto.substr(0, i);
  }
  return texto;
}

}  // namespace

Resultado<Json> pareamento_criar(const Ambiente& ambiente, const std::string& dispositivo, bool lembrar) {
  nlohmann::json corpo = nlohmann::json::object();
  corpo["dispositivo"] = primeiros_pontos(dispositivo, LIMITE_DO_DISPOSITIVO);
  corpo["plataforma"] = "windows";
  corpo["lembrar"] = lembrar;
  auto resposta = postar_json(ambiente, "/auth/pairing", corpo);
  if (!resposta) return resposta.erro();
  // The API's own code is not passed on here, and a 401 keeps the vault.
  if (resposta.valor().status < 200 || resposta.valor().status > 299) return falha("INDISPONIVEL");
  auto codigo = ler_codigo_de_pareamento(resposta.valor().corpo);
  if (!codigo) return falha("RESPOSTA_INVALIDA");
  return codigo_para_json(*codigo);
}

}  // namespace pirela::sessao
