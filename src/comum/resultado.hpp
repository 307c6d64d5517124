// Failures are values: a command body answers its result or an ErroDeComando.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <variant>

namespace pirela {

// Answers keep the members in the order they were written.
using Json = nlohmann::ordered_json;

struct ErroDeComando {
  std::string codigo;
  friend bool operator==(const ErroDeComando&, const ErroDeComando&) = default;
};

// The page receives an ErroDeComando as an object with its one member.
inline Json para_json(const ErroDeComando& erro) { return Json{{"codigo", erro.codigo}}; }

template <class T>
class Resultado {
 public:
  Resultado(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  Resultado(ErroDeComando erro) : estado_(std::in_place_index<1>, std::move(erro)) {}

  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& valor() & { return std::get<0>(estado_); }
  const T& valor() const& { return std::get<0>(estado_); }
  T&& valor() && { return std::get<0>(std::move(estado_)); }
  const ErroDeComando& erro() const { return std::get<1>(estado_); }

 private:
  std::variant<T, ErroDeComando> estado_;
};

inline ErroDeComando falha(std::string codigo) { return ErroDeComando{std::move(codigo)}; }

}  // namespace pirela
