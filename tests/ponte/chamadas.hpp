// Building calls as the bridge hands them to the dispatcher, and waiting for
// their one answer.
#pragma once

#include "ipc/ipc.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace ponte_teste {

struct Resposta {
  bool sucesso = false;
  pirela::Json valor;
};

class Caixa {
 public:
  void entregar(bool sucesso, const std::string& json) {
    std::lock_guard t(m_);
    ++vezes_;
    r_ = Resposta{sucesso, pirela::Json::parse(json)};
    cv_.notify_all();
  }
  std::optional<Resposta> esperar(std::chrono::milliseconds limite = std::chrono::seconds(20)) {
    std::unique_lock t(m_);
    cv_.wait_for(t, limite, [&] { return r_.has_value(); });
    return r_;
  }
  int vezes() {
    std::lock_guard t(m_);
    return vezes_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::optional<Resposta> r_;
  int vezes_ = 0;
};

inline pirela::plataforma::ChamadaDeComando chamada(std::string nome, pirela::ipc::Carga carga,
                                                    std::shared_ptr<Caixa> caixa,
                                                    pirela::ipc::Cabecalhos cabecalhos = {}) {
  return pirela::plataforma::ChamadaDeComando{
      nullptr, "principal", std::move(nome), std::move(carga), std::move(cabecalhos),
      pirela::ipc::Responder([caixa](bool s, std::string j) { caixa->entregar(s, j); })};
}

// The run's key, as the page's script carries it.
inline std::string chave_do_script(const std::string& script) {
  const std::string marca = "const chave = \"";
  auto ini = script.find(marca);
  if (ini == std::string::npos) return {};
  ini += marca.size();
  return script.substr(ini, script.find('"', ini) - ini);
}

// A shell text: a plain JSON string, which the page reads as "INDISPONIVEL".
inline bool texto_do_shell(const Resposta& r) { return !r.sucesso && r.valor.is_string(); }

}  // namespace ponte_teste
