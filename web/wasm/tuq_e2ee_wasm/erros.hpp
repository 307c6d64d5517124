// The library's failure kinds and the texts the page receives for them.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace e2ee {

enum class ErroE2ee {
  chave_nao_confere,      // the recovery key does not open the vault
  malformado,             // bytes that do not parse
  tipo_inesperado,        // a well-formed message of the wrong kind
  base64_invalido,
  conversa_desconhecida,  // no group under that conversation key
  mensagem_nao_texto,
  cofre_nao_texto,
  recusado,               // refused by the group-messaging library, with its own text
};

struct Falha {
  ErroE2ee tipo = ErroE2ee::recusado;
  std::string texto;  // only for `recusado`
};

// The message of the Error thrown to the page.
inline std::string mensagem(const Falha& f) {
  switch (f.tipo) {
    case ErroE2ee::chave_nao_confere: return "a chave de recuperação não confere";
    case ErroE2ee::malformado: return "bytes MLS malformados";
    case ErroE2ee::tipo_inesperado: return "o pacote não é do tipo esperado";
    case ErroE2ee::base64_invalido: return "base64 inválido";
    case ErroE2ee::conversa_desconhecida: return "conversa desconhecida neste aparelho";
    case ErroE2ee::mensagem_nao_texto: return "mensagem não é texto";
    case ErroE2ee::cofre_nao_texto: return "cofre não é texto";
    case ErroE2ee::recusado: return f.texto;
  }
  return f.texto;
}

struct Nada {};

template <class T>
class Resultado {
 public:
  Resultado(T valor) : estado_(std::in_place_index<0>, std::move(valor)) {}
  Resultado(Falha falha) : estado_(std::in_place_index<1>, std::move(falha)) {}
  Resultado(ErroE2ee tipo) : estado_(std::in_place_index<1>, Falha{tipo, {}}) {}
  [[nodiscard]] bool ok() const { return estado_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& valor() & { return std::get<0>(estado_); }
  const T& valor() const& { return std::get<0>(estado_); }
  T&& valor() && { return std::get<0>(std::move(estado_)); }
  const Falha& falha() const { return std::get<1>(estado_); }

 private:
  std::variant<T, Falha> estado_;
};

}  // namespace e2ee
