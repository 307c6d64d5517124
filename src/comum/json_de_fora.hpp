// JSON that comes from outside (a page's call, a server's answer, a
// manifest): how deep it may nest, and how an error text quotes it. The JSON
// library reads and frees any depth without recursion, but copying, comparing
// and writing a value recurse once per level, so a value deeper than the
// limit is refused before anything of that kind touches it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::json_de_fora {

// Far above any record the system reads; far below what recursion can take.
inline constexpr std::size_t kProfundidadeMaxima = 512;

// The most bytes an error text quotes of a refused value.
inline constexpr std::size_t kCitacaoMaxima = 80;

// Whether the text's arrays and objects nest at most `limite` deep ("[]" is
// one level, a scalar none). Text that is not JSON may pass: the reader
// refuses it then.
inline bool cabe(std::string_view texto, std::size_t limite = kProfundidadeMaxima) {
  std::size_t profundidade = 0;
  bool em_texto = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (em_texto) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        em_texto = false;
      }
    } else if (c == '"') {
      em_texto = true;
    } else if (c == '[' || c == '{') {
      if (++profundidade > limite) return false;
    } else if ((c == ']' || c == '}') && profundidade > 0) {
      --profundidade;
    }
  }
  return true;
}

// The same for a value already read, walked without recursion.
template <class BasicJson>
bool cabe(const BasicJson& valor, std::size_t limite = kProfundidadeMaxima) {
  if (!valor.is_structured()) return true;
  std::vector<std::pair<const BasicJson*, std::size_t>> pilha{{&valor, 1}};
  while (!pilha.empty()) {
    auto [v, nivel] = pilha.back();
    pilha.pop_back();
    if (nivel > limite) return false;
    for (const auto& filho : *v)
      if (filho.is_structured()) pilha.emplace_back(&filho, nivel + 1);
  }
  return true;
}

namespace detalhe {

// Cuts at `maximo` bytes without splitting a UTF-8 sequence, marking the cut.
inline void cortar(std::string& s, std::size_t maximo) {
  if (s.size() <= maximo) return;
  std::size_t fim = maximo;
  while (fim > 0 && (static_cast<unsigned char>(s[fim]) & 0xC0) == 0x80) --fim;
  s.resize(fim);
  s += "…";
}

template <class BasicJson>
std::string escalar(const BasicJson& v) {
  return v.dump(-1, ' ', false, BasicJson::error_handler_t::replace);
}

}  // namespace detalhe

// The value as compact JSON, cut after `maximo` bytes. Written without
// recursion and stopping at the cut, so no depth or size reaches the text.
template <class BasicJson>
std::string citar(const BasicJson& valor, std::size_t maximo = kCitacaoMaxima) {
  using Iterador = typename BasicJson::const_iterator;
  struct Nivel {
    const BasicJson* v;
    Iterador atual;
    bool primeiro;
  };
  std::string saida;
  std::vector<Nivel> pilha;
  auto abrir = [&](const BasicJson& v) {
    if (!v.is_structured()) {
      saida += detalhe::escalar(v);
      return;
    }
    saida += v.is_object() ? '{' : '[';
    pilha.push_back(Nivel{&v, v.cbegin(), true});
  };
  abrir(valor);
  while (!pilha.empty() && saida.size() <= maximo) {
    auto& n = pilha.back();
    if (n.atual == n.v->cend()) {
      saida += n.v->is_object() ? '}' : ']';
      pilha.pop_back();
      continue;
    }
    if (!n.primeiro) saida += ',';
    n.primeiro = false;
    const auto it = n.atual++;
    if (n.v->is_object()) saida += detalhe::escalar(BasicJson(it.key())) + ':';
    abrir(*it);  // may grow the stack: `n` is not used after this
  }
  detalhe::cortar(saida, maximo);
  return saida;
}

// A text of outside origin inside an error text: cut the same way.
inline std::string citar_texto(std::string_view texto, std::size_t maximo = kCitacaoMaxima) {
  std::string s(texto.substr(0, maximo + 1));
  detalhe::cortar(s, maximo);
  return s;
}

}  // namespace pirela::json_de_fora
