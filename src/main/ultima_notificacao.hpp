// The in-app route of the last native notification, kept until the window
// is brought forward.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace pirela::sistema {

class UltimaNotificacao {
 public:
  UltimaNotificacao() = default;
  UltimaNotificacao(const UltimaNotificacao&) = delete;
  UltimaNotificacao& operator=(const UltimaNotificacao&) = delete;

  // A newer route replaces an older one: at most one is pending.
  void guardar(std::string rota) {
    std::lock_guard trava(mutex_);
    rota_ = std::move(rota);
  }

  // Takes the pending route, leaving nothing pending.
  std::optional<std::string> tomar() {
    std::lock_guard trava(mutex_);
    return std::exchange(rota_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<std::string> rota_;
};

}  // namespace pirela::sistema
