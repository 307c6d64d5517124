// Starts the stand-in REST API (api-de-teste.mjs) with a fresh test CA for the
// life of one value, and drives it: rules in, recorded requests out.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <sys/types.h>

namespace pirela::apoio {

class ApiDeTeste {
 public:
  // Makes the CA in a temporary folder, starts the server and waits for its
  // port; aborts the test program if that fails.
  ApiDeTeste();
  ~ApiDeTeste();
  ApiDeTeste(const ApiDeTeste&) = delete;
  ApiDeTeste& operator=(const ApiDeTeste&) = delete;

  int porta() const { return porta_; }
  // "https://127.0.0.1:PORT/api/v1"
  std::string base() const;
  // The CA bundle the clients must trust to reach the server.
  std::string ca() const { return pasta_ + "/ca.pem"; }

  // Replaces every rule (see api-de-teste.mjs for their form).
  void roteiro(const nlohmann::json& regras);
  void regra(const nlohmann::json& regra);
  // Recorded requests, oldest first.
  nlohmann::json requisicoes() const;
  void limpar();

 private:
  nlohmann::json controlar(const std::string& metodo, const std::string& caminho, const std::string& corpo) const;

  std::string pasta_;
  pid_t pid_ = -1;
  int entrada_ = -1;  // the server's stdin; closing it ends the server
  int porta_ = 0;
};

}  // namespace pirela::apoio
