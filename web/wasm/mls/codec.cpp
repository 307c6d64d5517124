#include "codec.hpp"

namespace mls {

void Escritor::varint(std::uint64_t v) {
  if (v < (1u << 6)) {
    u8(static_cast<std::uint8_t>(v));
  } else if (v < (1u << 14)) {
    u16(static_cast<std::uint16_t>(0x4000 | v));
  } else if (v < (1u << 30)) {
    u32(static_cast<std::uint32_t>(0x80000000u | v));
  } else {
    falhar_formato("comprimento grande demais para um vetor MLS");
  }
}

void Escritor::prefixar(std::size_t inicio) {
  const std::uint64_t n = dados_.size() - inicio;
  std::uint8_t p[4];
  std::size_t k;
  if (n < (1u << 6)) {
    p[0] = static_cast<std::uint8_t>(n);
    k = 1;
  } else if (n < (1u << 14)) {
    p[0] = static_cast<std::uint8_t>(0x40 | (n >> 8));
    p[1] = static_cast<std::uint8_t>(n);
    k = 2;
  } else if (n < (1u << 30)) {
    p[0] = static_cast<std::uint8_t>(0x80 | (n >> 24));
    p[1] = static_cast<std::uint8_t>(n >> 16);
    p[2] = static_cast<std::uint8_t>(n >> 8);
    p[3] = static_cast<std::uint8_t>(n);
    k = 4;
  } else {
    falhar_formato("comprimento grande demais para um vetor MLS");
  }
  dados_.insert(dados_.begin() + static_cast<std::ptrdiff_t>(inicio), p, p + k);
}

std::uint64_t Leitor::varint() {
  exigir_formato(restante() >= 1, "bytes MLS truncados");
  std::uint8_t primeiro = v_[pos_];
  int prefixo = primeiro >> 6;
  exigir_formato(prefixo != 3, "inteiro variável com prefixo inválido");
  std::uint64_t r;
  if (prefixo == 0) {
    r = u8();
  } else if (prefixo == 1) {
    r = u16() & 0x3fff;
    exigir_formato(r >= (1u << 6), "inteiro variável não mínimo");
  } else {
    r = u32() & 0x3fffffffu;
    exigir_formato(r >= (1u << 14), "inteiro variável não mínimo");
  }
  return r;
}

std::string para_hex(Vista dados) {
  static const char* d = "0123456789abcdef";
  std::string r;
  r.reserve(dados.size() * 2);
  for (auto b : dados) {
    r.push_back(d[b >> 4]);
    r.push_back(d[b & 15]);
  }
  return r;
}

Bytes de_hex(std::string_view hex) {
  auto valor = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  exigir_formato(hex.size() % 2 == 0, "hexadecimal de tamanho ímpar");
  Bytes r;
  r.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int a = valor(hex[i]), b = valor(hex[i + 1]);
    exigir_formato(a >= 0 && b >= 0, "hexadecimal inválido");
    r.push_back(static_cast<std::uint8_t>(a * 16 + b));
  }
  return r;
}

bool iguais_em_tempo_constante(Vista a, Vista b) {
  if (a.size() != b.size()) return false;
  std::uint8_t d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d |= a[i] ^ b[i];
  return d == 0;
}

}  // namespace mls
