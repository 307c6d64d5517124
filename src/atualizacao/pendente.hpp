// The update found by the last check, kept until an install takes it.
#pragma once

#include "atualizador/atualizador.hpp"

#include <mutex>
#include <optional>
#include <utility>

namespace pirela::atualizacao {

class Pendente {
 public:
  Pendente() = default;
  Pendente(const Pendente&) = delete;
  Pendente& operator=(const Pendente&) = delete;

  // Replaces what is pending; the update held before is discarded.
  void guardar(Atualizacao atualizacao) {
    std::lock_guard trava(mutex_);
    atualizacao_ = std::move(atualizacao);
  }

  // Takes the pending update out, leaving nothing pending.
  std::optional<Atualizacao> tomar() {
    std::lock_guard trava(mutex_);
    return std::exchange(atualizacao_, std::nullopt);
  }

 private:
  std::mutex mutex_;
  std::optional<Atualizacao> atualizacao_;
};

}  // namespace pirela::atualizacao
