#include "sessao/cofre_de_sessao.hpp"

namespace pirela::sessao {

Resultado<Json> sessao_entrar(const Ambiente& ambiente, const std::string& email, const std::string& senha,
                              std::optional<std::uint32_t> codigo_mfa) {
  // The code travels as a number; no code is null, never a missing key.
  nlohmann::json corpo = nlohmann::json::object();
  corpo["codigo_mfa"] = codigo_mfa ? nlohmann::json(*codigo_mfa) : nlohmann::json(nullptr);
  corpo["email"] = email;
  corpo["plataforma"] = "windows";
  corpo["senha"] = senha;
  return trocar_sessao(ambiente, "/auth/login", corpo);
}

}  // namespace pirela::sessao
