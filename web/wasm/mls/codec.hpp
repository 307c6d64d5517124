// Reading and writing the TLS presentation language with MLS variable-length vectors.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "bytes.hpp"

namespace mls {

class Escritor {
 public:
  void u8(std::uint8_t v) { dados_.push_back(v); }
  void u16(std::uint16_t v) { inteiro(v, 2); }
  void u32(std::uint32_t v) { inteiro(v, 4); }
  void u64(std::uint64_t v) { inteiro(v, 8); }
  void cru(Vista v) {
    if (v.empty()) return;
    auto n = dados_.size();
    dados_.resize(n + v.size());
    std::memcpy(dados_.data() + n, v.data(), v.size());
  }
  void varint(std::uint64_t v);
  // opaque data<V>
  void vetor(Vista v) {
    varint(v.size());
    cru(v);
  }
  // A vector whose items are written by `f`: length prefix fixed up afterwards,
  // in place (no buffer of its own for each nested vector).
  template <class F>
  void lista(F&& f) {
    const auto inicio = dados_.size();
    f(*this);
    prefixar(inicio);
  }
  void reservar(std::size_t n) { dados_.reserve(n); }
  const Bytes& dados() const& { return dados_; }
  Bytes&& dados() && { return std::move(dados_); }

 private:
  // Inserts at `inicio` the varint length of everything written after it.
  void prefixar(std::size_t inicio);
  void inteiro(std::uint64_t v, int n) {
    const auto k = dados_.size();
    dados_.resize(k + static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) dados_[k + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - i)));
  }
  Bytes dados_;
};

class Leitor {
 public:
  explicit Leitor(Vista v) : v_(v) {}
  std::uint8_t u8() { return static_cast<std::uint8_t>(inteiro(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(inteiro(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(inteiro(4)); }
  std::uint64_t u64() { return inteiro(8); }
  Vista cru(std::size_t n) {
    exigir_formato(n <= restante(), "bytes MLS truncados");
    Vista r = v_.subspan(pos_, n);
    pos_ += n;
    return r;
  }
  std::uint64_t varint();
  Bytes vetor() {
    auto n = varint();
    exigir_formato(n <= restante(), "comprimento maior que os bytes restantes");
    auto r = cru(static_cast<std::size_t>(n));
    return Bytes(r.begin(), r.end());
  }
  // Reads a vector and calls `f` on a reader of its contents until it is used up.
  template <class F>
  void lista(F&& f) {
    auto n = varint();
    exigir_formato(n <= restante(), "comprimento maior que os bytes restantes");
    Leitor dentro(cru(static_cast<std::size_t>(n)));
    while (!dentro.fim()) f(dentro);
  }
  bool presente() {
    auto b = u8();
    exigir_formato(b <= 1, "marca de opcional inválida");
    return b == 1;
  }
  std::size_t restante() const { return v_.size() - pos_; }
  bool fim() const { return pos_ == v_.size(); }
  void terminar() const { exigir_formato(fim(), "bytes sobrando depois da estrutura"); }
  std::size_t posicao() const { return pos_; }
  Vista vista() const { return v_; }

 private:
  std::uint64_t inteiro(int n) {
    auto b = cru(static_cast<std::size_t>(n));
    std::uint64_t r = 0;
    for (auto x : b) r = (r << 8) | x;
    return r;
  }
  Vista v_;
  std::size_t pos_ = 0;
};

// Decodes a whole byte string as T with `ler`, refusing trailing bytes.
template <class T, class F>
T decodificar_inteiro(Vista v, F&& ler) {
  Leitor l(v);
  T r = ler(l);
  l.terminar();
  return r;
}

}  // namespace mls
