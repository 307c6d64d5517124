#pragma once

#include <gtest/gtest.h>

#include "aparelho.hpp"

namespace e2ee::teste {

template <class T>
T valor(Resultado<T> r) {
  if (!r) {
    ADD_FAILURE() << "falhou: " << mensagem(r.falha());
    throw std::runtime_error(mensagem(r.falha()));
  }
  return std::move(r).valor();
}

template <class T>
std::string erro(const Resultado<T>& r) {
  return r ? std::string("(sem erro)") : mensagem(r.falha());
}

}  // namespace e2ee::teste
