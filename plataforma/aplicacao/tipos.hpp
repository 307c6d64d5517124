// Small value types shared by the platform concepts (window, tray, services).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace pirela::plataforma {

// A platform failure: a short text that says what went wrong.
struct Falha {
  std::string texto;
};

// A value or a Falha; platform calls never throw.
template <class T>
class Talvez {
 public:
  Talvez(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  Talvez(Falha falha) : estado_(std::in_place_index<1>, std::move(falha)) {}

  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& valor() & { return std::get<0>(estado_); }
  const T& valor() const& { return std::get<0>(estado_); }
  T&& valor() && { return std::get<0>(std::move(estado_)); }
  const Falha& falha() const { return std::get<1>(estado_); }

 private:
  std::variant<T, Falha> estado_;
};

// Success without a value.
struct Feito {};
using Resultado = Talvez<Feito>;

inline Resultado sucesso() { return Feito{}; }

// An image as 32-bit RGBA pixels, rows from top to bottom.
struct Icone {
  int largura = 0;
  int altura = 0;
  std::vector<std::uint8_t> rgba;  // largura * altura * 4 bytes
};

}  // namespace pirela::plataforma
