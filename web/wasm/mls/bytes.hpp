// Byte strings and the library's failure type.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mls {

using Bytes = std::vector<std::uint8_t>;
using Vista = std::span<const std::uint8_t>;

// Raised inside the library; every public entry point turns it into a value.
class FalhaMls : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes that do not parse as the structure asked for.
class FalhaDeFormato : public FalhaMls {
 public:
  using FalhaMls::FalhaMls;
};

[[noreturn]] inline void falhar(const std::string& texto) { throw FalhaMls(texto); }
inline void exigir(bool condicao, const char* texto) {
  if (!condicao) falhar(texto);
}
[[noreturn]] inline void falhar_formato(const std::string& texto) { throw FalhaDeFormato(texto); }
inline void exigir_formato(bool condicao, const char* texto) {
  if (!condicao) falhar_formato(texto);
}

enum class TipoDeErro {
  malformado,        // bytes that do not parse
  tipo_inesperado,   // a well-formed message of the wrong kind
  grupo_desconhecido,
  recusado,          // anything the protocol refuses
};

struct Erro {
  TipoDeErro tipo = TipoDeErro::recusado;
  std::string texto;
};

template <class T>
class Resultado {
 public:
  Resultado(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  Resultado(Erro erro) : estado_(std::in_place_index<1>, std::move(erro)) {}
  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& valor() & { return std::get<0>(estado_); }
  const T& valor() const& { return std::get<0>(estado_); }
  T&& valor() && { return std::get<0>(std::move(estado_)); }
  const Erro& erro() const { return std::get<1>(estado_); }

 private:
  std::variant<T, Erro> estado_;
};

struct Nada {};

// Inside a handler: the error value of the failure being handled. What is not
// a library or allocation failure goes on as it came.
inline Erro erro_da_falha() {
  try {
    throw;
  } catch (const FalhaDeFormato& e) {
    return Erro{TipoDeErro::malformado, e.what()};
  } catch (const FalhaMls& e) {
    return Erro{TipoDeErro::recusado, e.what()};
  } catch (const std::bad_alloc&) {
    return Erro{TipoDeErro::recusado, "memória esgotada"};
  } catch (const std::length_error&) {
    return Erro{TipoDeErro::recusado, "tamanho inválido"};
  }
}

// Runs `f` and turns a library failure (or an allocation failure) into an error value.
template <class F>
auto proteger(F&& f) -> Resultado<decltype(f())> {
  try {
    return f();
  } catch (...) {
    return erro_da_falha();
  }
}

inline Bytes bytes_de(std::string_view texto) { return Bytes(texto.begin(), texto.end()); }
inline Bytes concatenar(Vista a, Vista b) {
  Bytes r(a.size() + b.size());
  if (!a.empty()) std::memcpy(r.data(), a.data(), a.size());
  if (!b.empty()) std::memcpy(r.data() + a.size(), b.data(), b.size());
  return r;
}
std::string para_hex(Vista dados);
Bytes de_hex(std::string_view hex);
// Constant-time comparison for MACs and tags.
bool iguais_em_tempo_constante(Vista a, Vista b);

}  // namespace mls
