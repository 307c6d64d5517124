#include "texto.hpp"

#include <algorithm>
#include <cstdint>

namespace tuq {
namespace {

struct Faixa {
  char32_t inicio, fim;
};
struct FaixaDeQuebra {
  char32_t inicio, fim;
  std::uint8_t valor;
};
struct Mapeamento {
  char32_t ponto;
  char32_t alvo[3];
};

#include "unicode/tabelas.inc"

template <std::size_t N>
bool dentro(const Faixa (&faixas)[N], char32_t c) {
  const auto* fim = faixas + N;
  const auto* f = std::upper_bound(faixas, fim, c, [](char32_t v, const Faixa& x) { return v < x.inicio; });
  return f != faixas && c <= (f - 1)->fim;
}

template <std::size_t N>
const Mapeamento* mapeamento(const Mapeamento (&tabela)[N], char32_t c) {
  const auto* fim = tabela + N;
  const auto* m = std::lower_bound(tabela, fim, c, [](const Mapeamento& x, char32_t v) { return x.ponto < v; });
  return m != fim && m->ponto == c ? m : nullptr;
}

enum Quebra : std::uint8_t {
  Outro, CR, LF, Controle, Extensao, ZWJ, Regional, Prefixo, Espacadora, L, V, T, LV, LVT
};

Quebra quebra(char32_t c) {
  constexpr std::size_t n = sizeof(quebras_de_grafema) / sizeof(quebras_de_grafema[0]);
  const auto* fim = quebras_de_grafema + n;
  const auto* f = std::upper_bound(quebras_de_grafema, fim, c,
                                   [](char32_t v, const FaixaDeQuebra& x) { return v < x.inicio; });
  if (f != quebras_de_grafema && c <= (f - 1)->fim) return static_cast<Quebra>((f - 1)->valor);
  return Outro;
}

bool pictografico(char32_t c) { return dentro(pictograficos, c); }

constexpr char32_t substituto = 0xFFFD;

}  // namespace

void anexar_utf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

Pontos decodificar(std::string_view s) {
  Pontos saida;
  saida.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      saida.push_back(b0);
      ++i;
      continue;
    }
    std::size_t tamanho;
    char32_t c;
    unsigned char menor = 0x80, maior = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      tamanho = 2;
      c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      tamanho = 3;
      c = b0 & 0x0F;
      if (b0 == 0xE0) menor = 0xA0;
      if (b0 == 0xED) maior = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      tamanho = 4;
      c = b0 & 0x07;
      if (b0 == 0xF0) menor = 0x90;
      if (b0 == 0xF4) maior = 0x8F;
    } else {
      saida.push_back(substituto);
      ++i;
      continue;
    }
    std::size_t j = 1;
    for (; j < tamanho && i + j < n; ++j) {
      const auto b = static_cast<unsigned char>(s[i + j]);
      if (b < menor || b > maior) break;
      menor = 0x80;
      maior = 0xBF;
      c = (c << 6) | (b & 0x3F);
    }
    if (j == tamanho) {
      saida.push_back(c);
    } else {
      saida.push_back(substituto);
    }
    i += j;
  }
  return saida;
}

std::string codificar(std::u32string_view pontos) {
  std::string s;
  s.reserve(pontos.size());
  for (char32_t c : pontos) anexar_utf8(s, c);
  return s;
}

std::string de_utf16(std::u16string_view t) {
  std::string s;
  s.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = substituto;
    }
    anexar_utf8(s, c);
  }
  return s;
}

std::string sanear_utf8(std::string_view texto) { return codificar(decodificar(texto)); }

bool eh_espaco_branco(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return dentro(espacos_brancos, c);
}
bool eh_emoji(char32_t c) { return dentro(emojis, c); }
bool eh_alfabetico(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return dentro(alfabeticos, c);
}
bool eh_alfanumerico(char32_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return dentro(alfanumericos, c);
}
bool eh_invisivel_por_categoria(char32_t c) { return dentro(invisiveis_por_categoria, c); }

void anexar_minuscula(Pontos& saida, char32_t c) {
  if (c < 0x80) {
    saida.push_back(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return;
  }
  const auto* m = mapeamento(para_minusculas, c);
  if (!m) {
    saida.push_back(c);
    return;
  }
  for (char32_t a : m->alvo)
    if (a) saida.push_back(a);
}

void anexar_maiuscula(Pontos& saida, char32_t c) {
  if (c < 0x80) {
    saida.push_back(c >= 'a' && c <= 'z' ? c - 32 : c);
    return;
  }
  const auto* m = mapeamento(para_maiusculas, c);
  if (!m) {
    saida.push_back(c);
    return;
  }
  for (char32_t a : m->alvo)
    if (a) saida.push_back(a);
}

namespace {
// Final_Sigma: a capital sigma lowers to final sigma when a cased letter comes
// before it and none after it, case-ignorable characters (accents, apostrophes,
// format marks) skipped on both sides.
bool letra_com_caixa_ao_lado(std::u32string_view texto, std::size_t i, int passo) {
  for (std::size_t k = i;;) {
    if (passo < 0 ? k == 0 : k + 1 >= texto.size()) return false;
    k = passo < 0 ? k - 1 : k + 1;
    if (dentro(com_caixa, texto[k])) return true;
    if (!dentro(ignoraveis_na_caixa, texto[k])) return false;
  }
}
}  // namespace

Pontos minusculas(std::u32string_view texto) {
  Pontos saida;
  saida.reserve(texto.size());
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char32_t c = texto[i];
    if (c == 0x03A3 && letra_com_caixa_ao_lado(texto, i, -1) && !letra_com_caixa_ao_lado(texto, i, 1)) {
      saida.push_back(0x03C2);
      continue;
    }
    anexar_minuscula(saida, c);
  }
  return saida;
}

std::u32string_view aparar(std::u32string_view t) {
  std::size_t a = 0, b = t.size();
  while (a < b && eh_espaco_branco(t[a])) ++a;
  while (b > a && eh_espaco_branco(t[b - 1])) --b;
  return t.substr(a, b - a);
}

std::vector<std::size_t> fronteiras_de_grafemas(std::u32string_view t) {
  std::vector<std::size_t> f;
  f.push_back(0);
  if (t.empty()) return f;
  Quebra anterior = quebra(t[0]);
  // GB11: inside "ExtPict Extend*" (ZWJ then ExtPict joins); GB12/13: odd count of RI so far.
  bool em_pictograma = pictografico(t[0]);
  std::size_t regionais = anterior == Regional ? 1 : 0;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const Quebra atual = quebra(t[i]);
    bool junta;
    if (anterior == CR && atual == LF) {
      junta = true;
    } else if (anterior == CR || anterior == LF || anterior == Controle) {
      junta = false;
    } else if (atual == CR || atual == LF || atual == Controle) {
      junta = false;
    } else if (anterior == L && (atual == L || atual == V || atual == LV || atual == LVT)) {
      junta = true;
    } else if ((anterior == LV || anterior == V) && (atual == V || atual == T)) {
      junta = true;
    } else if ((anterior == LVT || anterior == T) && atual == T) {
      junta = true;
    } else if (atual == Extensao || atual == ZWJ || atual == Espacadora) {
      junta = true;
    } else if (anterior == Prefixo) {
      junta = true;
    } else if (anterior == ZWJ && em_pictograma && pictografico(t[i])) {
      junta = true;
    } else if (anterior == Regional && atual == Regional) {
      junta = regionais % 2 == 1;
    } else {
      junta = false;
    }
    if (!junta) f.push_back(i);

    // State for the next step.
    if (pictografico(t[i])) {
      em_pictograma = true;
    } else if (!(em_pictograma && (atual == Extensao || (atual == ZWJ && anterior != ZWJ)))) {
      em_pictograma = false;
    }
    regionais = atual == Regional ? regionais + 1 : 0;
    anterior = atual;
  }
  f.push_back(t.size());
  return f;
}

}  // namespace tuq
