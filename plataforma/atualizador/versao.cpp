#include "atualizador/versao.hpp"

#include <algorithm>

namespace pirela::atualizacao {
namespace {

bool digitos(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool numero(std::string_view s) { return digitos(s) && (s.size() == 1 || s[0] != '0'); }

bool identificador(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
  });
}

std::vector<std::string_view> partes(std::string_view s) {
  std::vector<std::string_view> v;
  for (;;) {
    auto p = s.find('.');
    v.push_back(s.substr(0, p));
    if (p == std::string_view::npos) return v;
    s.remove_prefix(p + 1);
  }
}

// Numbers without leading zeros order by length, then by digits.
std::strong_ordering comparar_numeros(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() <=> b.size();
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<VersaoSemantica> ler_versao(std::string_view texto) {
  auto mais = texto.find('+');
  if (mais != std::string_view::npos) {
    for (auto id : partes(texto.substr(mais + 1)))
      if (!identificador(id)) return std::nullopt;
    texto = texto.substr(0, mais);
  }
  VersaoSemantica v;
  auto traco = texto.find('-');
  if (traco != std::string_view::npos) {
    for (auto id : partes(texto.substr(traco + 1))) {
      if (!identificador(id) || (digitos(id) && !numero(id))) return std::nullopt;
      v.pre.emplace_back(id);
    }
    texto = texto.substr(0, traco);
  }
  auto nucleo = partes(texto);
  if (nucleo.size() != 3) return std::nullopt;
  for (auto n : nucleo)
    if (!numero(n)) return std::nullopt;
  v.maior = nucleo[0];
  v.menor = nucleo[1];
  v.correcao = nucleo[2];
  return v;
}

std::strong_ordering comparar(const VersaoSemantica& a, const VersaoSemantica& b) {
  for (auto [x, y] : {std::pair{&a.maior, &b.maior}, {&a.menor, &b.menor}, {&a.correcao, &b.correcao}}) {
    auto c = comparar_numeros(*x, *y);
    if (c != 0) return c;
  }
  // A pre-release comes before its release.
  if (a.pre.empty() || b.pre.empty()) return a.pre.empty() <=> b.pre.empty();
  const auto n = std::min(a.pre.size(), b.pre.size());
  for (std::size_t i = 0; i < n; ++i) {
    const bool na = digitos(a.pre[i]), nb = digitos(b.pre[i]);
    std::strong_ordering c = std::strong_ordering::equal;
    if (na && nb) c = comparar_numeros(a.pre[i], b.pre[i]);
    else if (na != nb) c = na ? std::strong_ordering::less : std::strong_ordering::greater;
    else c = a.pre[i].compare(b.pre[i]) <=> 0;
    if (c != 0) return c;
  }
  return a.pre.size() <=> b.pre.size();
}

}  // namespace pirela::atualizacao
