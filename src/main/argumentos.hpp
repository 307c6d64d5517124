// Pulling a command's arguments by name from the call's payload. A failure is
// a plain text of the shell, which the page reads as "INDISPONIVEL".
#pragma once

#include "ipc/ipc.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pirela::argumentos {

template <class T>
class Puxado {
 public:
  Puxado(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  static Puxado falha(std::string texto) { return Puxado(std::in_place_index<1>, std::move(texto)); }

  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  T& valor() { return std::get<0>(estado_); }
  const std::string& erro() const { return std::get<1>(estado_); }

 private:
  template <std::size_t I>
  Puxado(std::in_place_index_t<I> i, std::string texto) : estado_(i, std::move(texto)) {}
  std::variant<T, std::string> estado_;
};

// A JSON string, and nothing else.
Puxado<std::string> puxar_texto(std::string_view comando, std::string_view nome, const ipc::Carga& carga);
// JSON true or false, and nothing else.
Puxado<bool> puxar_booleano(std::string_view comando, std::string_view nome, const ipc::Carga& carga);
// A JSON array whose every element is a string.
Puxado<std::vector<std::string>> puxar_lista_de_textos(std::string_view comando, std::string_view nome,
                                                       const ipc::Carga& carga);
// A missing key or null gives no value; otherwise a whole number from 0 to 4294967295.
Puxado<std::optional<std::uint32_t>> puxar_u32_opcional(std::string_view comando, std::string_view nome,
                                                         const ipc::Carga& carga);

}  // namespace pirela::argumentos
