// The exported state of a device: version 1, the credential identity, the
// signature public key and every entry of the group-messaging storage, all
// lengths 8-byte big-endian.
#pragma once

#include <optional>
#include <utility>

#include "texto.hpp"

namespace e2ee {

struct EstadoDoAparelho {
  Bytes identidade;
  Bytes chave_publica;
  std::vector<std::pair<Bytes, Bytes>> entradas;
};

Bytes escrever_estado(const EstadoDoAparelho& e);
// Empty on another version, a length of 2^32 or more, a truncated field or trailing bytes.
std::optional<EstadoDoAparelho> ler_estado(Vista dados);

}  // namespace e2ee
