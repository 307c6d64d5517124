#include "estado.hpp"

namespace e2ee {

namespace {

constexpr std::uint8_t versao_do_estado = 1;

void u64(Bytes& b, std::uint64_t v) {
  for (int i = 7; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void campo(Bytes& b, Vista v) {
  u64(b, v.size());
  b.insert(b.end(), v.begin(), v.end());
}

class Leitor {
 public:
  explicit Leitor(Vista v) : v_(v) {}
  bool u8(std::uint8_t& x) {
    if (v_.size() - pos_ < 1) return false;
    x = v_[pos_++];
    return true;
  }
  // A length or count: below 2^32.
  bool tamanho(std::uint64_t& x) {
    if (v_.size() - pos_ < 8) return false;
    x = 0;
    for (int i = 0; i < 8; ++i) x = (x << 8) | v_[pos_++];
    return x < (std::uint64_t{1} << 32);
  }
  bool campo(Bytes& b) {
    std::uint64_t n;
    if (!tamanho(n) || n > v_.size() - pos_) return false;
    b.assign(v_.begin() + static_cast<std::ptrdiff_t>(pos_), v_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }
  bool no_fim() const { return pos_ == v_.size(); }
  std::size_t restante() const { return v_.size() - pos_; }

 private:
  Vista v_;
  std::size_t pos_ = 0;
};

}  // namespace

Bytes escrever_estado(const EstadoDoAparelho& e) {
  Bytes b;
  std::size_t n = 1 + 8 + e.identidade.size() + 8 + e.chave_publica.size() + 8;
  for (const auto& [k, v] : e.entradas) n += 16 + k.size() + v.size();
  b.reserve(n);
  b.push_back(versao_do_estado);
  campo(b, e.identidade);
  campo(b, e.chave_publica);
  u64(b, e.entradas.size());
  for (const auto& [k, v] : e.entradas) {
    campo(b, k);
    campo(b, v);
  }
  return b;
}

std::optional<EstadoDoAparelho> ler_estado(Vista dados) {
  Leitor l(dados);
  std::uint8_t versao = 0;
  if (!l.u8(versao) || versao != versao_do_estado) return std::nullopt;
  EstadoDoAparelho e;
  std::uint64_t quantas = 0;
  if (!l.campo(e.identidade) || !l.campo(e.chave_publica) || !l.tamanho(quantas)) return std::nullopt;
  // Each entry takes at least its two lengths: a larger count cannot fit.
  if (quantas > l.restante() / 16) return std::nullopt;
  e.entradas.reserve(quantas);
  for (std::uint64_t i = 0; i < quantas; ++i) {
    std::pair<Bytes, Bytes> x;
    if (!l.campo(x.first) || !l.campo(x.second)) return std::nullopt;
    e.entradas.push_back(std::move(x));
  }
  if (!l.no_fim()) return std::nullopt;
  return e;
}

}  // namespace e2ee
