#include "marcacao.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "json.hpp"
#include "texto.hpp"

namespace tuq {

extern const char catalogo_de_emoji[];

namespace {

// The known names: every shortcode and former shortcode of the catalogue,
// read the first time a parse needs them.
const std::vector<std::string>& conjunto_de_emoji() {
  static const std::vector<std::string> conjunto = [] {
    std::vector<std::string> v;
    try {
      const auto catalogo = nlohmann::json::parse(catalogo_de_emoji);
      for (const auto& e : catalogo.at("emojis")) {
        v.push_back(e.at("shortcode").get<std::string>());
        for (const auto& antigo : e.value("antigos", nlohmann::json::array())) v.push_back(antigo.get<std::string>());
      }
    } catch (const nlohmann::json::exception&) {
      v.clear();  // a broken build-time catalogue means no emoji, never a failed parse
    }
    std::sort(v.begin(), v.end());
    return v;
  }();
  return conjunto;
}

bool eh_digito(char c) { return c >= '0' && c <= '9'; }

bool comeca_com(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

bool comeca_sem_caixa(std::string_view s, std::string_view p) {
  if (s.size() < p.size()) return false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != p[i]) return false;
  }
  return true;
}

bool comeca_com_esquema(std::string_view s) {
  return comeca_sem_caixa(s, "http://") || comeca_sem_caixa(s, "https://") || comeca_sem_caixa(s, "mailto:");
}

std::size_t tamanho_do_caractere(unsigned char b) {
  if (b < 0x80) return 1;
  if (b >= 0xF0) return 4;
  if (b >= 0xE0) return 3;
  return 2;
}

// The character starting at byte i, and the one ending at byte fim
// (exclusive). The text is valid UTF-8: no allocation, no checks beyond bounds.
char32_t caractere_em(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  const std::size_t n = tamanho_do_caractere(b0);
  if (i + n > s.size()) return 0xFFFD;
  if (n == 1) return b0;
  char32_t c = b0 & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return c;
}
char32_t caractere_antes(std::string_view s, std::size_t fim) {
  std::size_t i = fim;
  do {
    --i;
  } while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
  return caractere_em(s, i);
}

// Next white-space character at or after i (byte offset), or s.size().
std::size_t proximo_espaco(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = tamanho_do_caractere(b);
    if (b < 0x80 ? eh_espaco_branco(b) : eh_espaco_branco(caractere_em(s, i))) return i;
    i += n;
  }
  return s.size();
}

bool tem_espaco(std::string_view s) { return proximo_espaco(s, 0) != s.size(); }

std::string_view aparar_bytes(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size()) {
    const std::size_t n = tamanho_do_caractere(static_cast<unsigned char>(s[a]));
    if (!eh_espaco_branco(caractere_em(s, a))) break;
    a += n;
  }
  std::size_t b = s.size();
  while (b > a) {
    std::size_t i = b;
    do {
      --i;
    } while (i > a && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
    if (!eh_espaco_branco(caractere_em(s, i))) break;
    b = i;
  }
  return s.substr(a, b - a);
}

// Sorted positions of a marker in one line, so that "the next one" is a
// binary search instead of a scan (a line of '[' without "](" stays linear).
struct Marcas {
  std::vector<std::size_t> posicoes;
  Marcas(std::string_view linha, std::string_view marca) {
    for (std::size_t p = linha.find(marca); p != std::string_view::npos; p = linha.find(marca, p + 1))
      posicoes.push_back(p);
  }
  std::size_t proxima(std::size_t desde, std::size_t limite) const {
    const auto it = std::lower_bound(posicoes.begin(), posicoes.end(), desde);
    return it != posicoes.end() && *it < limite ? *it : std::string_view::npos;
  }
};

class Analisador {
 public:
  Analisador(std::string_view linha, std::string& saida)
      : linha_(linha), fecha_texto_(linha, "]("), fecha_parentese_(linha, ")"), saida_(saida) {}

  // Writes the nodes of linha_[inicio, fim) as JSON array members; answers
  // whether any node was written (so the caller knows about commas).
  void nos(std::size_t inicio, std::size_t fim, bool& primeiro) {
    std::size_t pendente = inicio;  // start of the pending text
    std::size_t i = inicio;
    auto emitir_texto = [&](std::size_t ate) {
      if (ate > pendente) {
        abrir_no(primeiro, "texto");
        saida_ += ",\"dados\":";
        anexar_json(saida_, linha_.substr(pendente, ate - pendente));
        saida_ += '}';
      }
    };
    while (i < fim) {
      const std::size_t antes = i;
      if (tentar(i, inicio, fim, primeiro, emitir_texto)) {
        pendente = i;
        continue;
      }
      i = antes + std::min(tamanho_do_caractere(static_cast<unsigned char>(linha_[antes])), fim - antes);
    }
    emitir_texto(fim);
  }

 private:
  std::string_view linha_;
  Marcas fecha_texto_;
  Marcas fecha_parentese_;
  std::string& saida_;

  void abrir_no(bool& primeiro, std::string_view tipo) {
    if (!primeiro) saida_ += ',';
    primeiro = false;
    saida_ += "{\"tipo\":\"";
    saida_ += tipo;
    saida_ += '"';
  }

  template <class EmitirTexto>
  bool tentar(std::size_t& i, std::size_t inicio, std::size_t fim, bool& primeiro, EmitirTexto& emitir_texto) {
    const char c = linha_[i];
    // Most characters start nothing: skip them without trying each rule.
    static constexpr std::string_view iniciais = "`*_~|[hHmM<:";
    if (iniciais.find(c) == std::string_view::npos) return false;
    const std::string_view resto = linha_.substr(i, fim - i);

    // Inline code.
    if (c == '`') {
      const std::size_t j = resto.find('`', 1);
      if (j != std::string_view::npos && j > 1) {
        emitir_texto(i);
        abrir_no(primeiro, "codigo");
        saida_ += ",\"dados\":";
        anexar_json(saida_, resto.substr(1, j - 1));
        saida_ += '}';
        i += j + 1;
        return true;
      }
    }

    // Paired delimiters.
    static constexpr std::pair<std::string_view, std::string_view> pares[] = {
        {"**", "negrito"}, {"__", "sublinhado"}, {"~~", "riscado"}, {"||", "spoiler"}, {"*", "italico"}};
    for (const auto& [delimitador, tipo] : pares) {
      if (c != delimitador[0] || !comeca_com(resto, delimitador)) continue;
      const std::size_t j = resto.find(delimitador, delimitador.size());
      if (j == std::string_view::npos || j == delimitador.size()) continue;
      emitir_texto(i);
      span(primeiro, tipo, i + delimitador.size(), i + j);
      i += j + delimitador.size();
      return true;
    }

    // Single "_" between non-alphanumeric neighbours.
    if (c == '_' && !comeca_com(resto, "__") && (i == inicio || !eh_alfanumerico(caractere_antes(linha_, i)))) {
      const std::size_t j = resto.find('_', 1);
      if (j != std::string_view::npos && j > 1 &&
          (i + j + 1 >= fim || !eh_alfanumerico(caractere_em(linha_, i + j + 1)))) {
        emitir_texto(i);
        span(primeiro, "italico", i + 1, i + j);
        i += j + 1;
        return true;
      }
    }

    // Link with text.
    if (c == '[') {
      const std::size_t k = fecha_texto_.proxima(i + 1, fim);
      if (k != std::string_view::npos && k > i + 1 && k + 2 <= fim) {
        const std::string_view rotulo = linha_.substr(i + 1, k - i - 1);
        const std::size_t m = fecha_parentese_.proxima(k + 2, fim);
        if (rotulo.find('[') == std::string_view::npos && m != std::string_view::npos) {
          const std::string_view endereco = aparar_bytes(linha_.substr(k + 2, m - k - 2));
          if (comeca_com_esquema(endereco) && !tem_espaco(endereco)) {
            emitir_texto(i);
            link(primeiro, rotulo, endereco);
            i = m + 1;
            return true;
          }
        }
      }
    }

    // Bare address.
    if ((c == 'h' || c == 'H' || c == 'm' || c == 'M') && comeca_com_esquema(resto)) {
      std::size_t n = proximo_espaco(resto, 0);
      while (n > 0 && std::string_view(".,);:!?").find(resto[n - 1]) != std::string_view::npos) --n;
      if (n >= 9) {
        emitir_texto(i);
        link(primeiro, resto.substr(0, n), resto.substr(0, n));
        i += n;
        return true;
      }
    }

    // Mentions.
    if (c == '<' && resto.size() > 2) {
      std::string_view tipo;
      std::size_t de = 0;
      if (comeca_com(resto, "<@&")) {
        tipo = "mencao_papel";
        de = 3;
      } else if (comeca_com(resto, "<@")) {
        tipo = "mencao";
        de = 2;
      } else if (comeca_com(resto, "<#")) {
        tipo = "mencao_canal";
        de = 2;
      }
      if (de) {
        std::size_t j = de;
        while (j < resto.size() && eh_digito(resto[j])) ++j;
        if (j > de && j < resto.size() && resto[j] == '>') {
          emitir_texto(i);
          abrir_no(primeiro, tipo);
          saida_ += ",\"dados\":";
          anexar_json(saida_, resto.substr(de, j - de));
          saida_ += '}';
          i += j + 1;
          return true;
        }
      }
    }

    // Service emoji.
    if (c == ':' && comeca_com(resto.substr(1), "qz_")) {
      std::size_t j = 1;
      while (j < resto.size() && j <= 41) {
        const char d = resto[j];
        if (!((d >= 'a' && d <= 'z') || eh_digito(d) || d == '_')) break;
        ++j;
      }
      if (j < resto.size() && resto[j] == ':' && j - 1 <= 40 && eh_emoji_do_servico(resto.substr(1, j - 1))) {
        emitir_texto(i);
        abrir_no(primeiro, "emoji");
        saida_ += ",\"dados\":";
        anexar_json(saida_, resto.substr(1, j - 1));
        saida_ += '}';
        i += j + 1;
        return true;
      }
    }
    return false;
  }

  void span(bool& primeiro, std::string_view tipo, std::size_t de, std::size_t ate) {
    abrir_no(primeiro, tipo);
    saida_ += ",\"dados\":[";
    bool dentro = true;
    nos(de, ate, dentro);
    saida_ += "]}";
  }

  void link(bool& primeiro, std::string_view texto, std::string_view url) {
    abrir_no(primeiro, "link");
    saida_ += ",\"dados\":{\"texto\":";
    anexar_json(saida_, texto);
    saida_ += ",\"url\":";
    anexar_json(saida_, url);
    saida_ += "}}";
  }
};

void inline_em(std::string& saida, std::string_view linha, bool& primeiro) {
  Analisador a(linha, saida);
  a.nos(0, linha.size(), primeiro);
}

// A wrapper node whose content is the inline parse of `resto`.
void envolto(std::string& saida, bool& primeiro, std::string_view tipo, std::string_view resto) {
  if (!primeiro) saida += ',';
  primeiro = false;
  saida += "{\"tipo\":\"";
  saida += tipo;
  saida += "\",\"dados\":[";
  bool dentro = true;
  inline_em(saida, resto, dentro);
  saida += "]}";
}

enum class Item { nenhum, simples, numerado };

Item item(std::string_view linha, std::string_view& resto) {
  if (comeca_com(linha, "- ") || comeca_com(linha, "* ")) {
    resto = linha.substr(2);
    return Item::simples;
  }
  std::size_t d = 0;
  while (d < linha.size() && d < 4 && eh_digito(linha[d])) ++d;
  if (d >= 1 && d <= 3 && comeca_com(linha.substr(d), ". ")) {
    resto = linha.substr(d + 2);
    return Item::numerado;
  }
  return Item::nenhum;
}

bool eh_linha_simples(std::string_view linha) {
  std::string_view r;
  if (item(linha, r) != Item::nenhum) return false;
  for (std::string_view p : {"# ", "## ", "### ", "-# ", "```", ">"})
    if (comeca_com(linha, p)) return false;
  return true;
}

}  // namespace

bool eh_emoji_do_servico(std::string_view nome) {
  const auto& c = conjunto_de_emoji();
  return std::binary_search(c.begin(), c.end(), nome, std::less<>());
}

std::string marcacao(std::string_view texto) {
  std::vector<std::string_view> linhas;
  for (std::size_t i = 0;;) {
    const std::size_t j = texto.find('\n', i);
    if (j == std::string_view::npos) {
      linhas.push_back(texto.substr(i));
      break;
    }
    linhas.push_back(texto.substr(i, j - i));
    i = j + 1;
  }

  std::string saida;
  saida.reserve(texto.size() + texto.size() / 4 + 16);
  saida += '[';
  bool primeiro = true;
  for (std::size_t n = 0; n < linhas.size();) {
    const std::string_view linha = linhas[n];

    if (comeca_com(linha, "```")) {
      const std::string_view lingua = aparar_bytes(linha.substr(3));
      std::string codigo;
      std::size_t m = n + 1;
      for (; m < linhas.size() && !comeca_com(linhas[m], "```"); ++m) {
        if (m > n + 1) codigo += '\n';
        codigo += linhas[m];
      }
      if (!primeiro) saida += ',';
      primeiro = false;
      saida += "{\"tipo\":\"bloco\",\"dados\":{\"lingua\":";
      if (lingua.empty()) {
        saida += "null";
      } else {
        anexar_json(saida, lingua);
      }
      saida += ",\"codigo\":";
      anexar_json(saida, codigo);
      saida += "}}";
      n = m + 1;  // the closing line, when there is one, is consumed whole
      continue;
    }

    std::string_view resto;
    if (const Item tipo = item(linha, resto); tipo != Item::nenhum) {
      if (!primeiro) saida += ',';
      primeiro = false;
      saida += "{\"tipo\":\"lista\",\"dados\":{\"ordenada\":";
      saida += tipo == Item::numerado ? "true" : "false";
      saida += ",\"itens\":[";
      bool primeiro_item = true;
      while (n < linhas.size() && item(linhas[n], resto) == tipo) {
        if (!primeiro_item) saida += ',';
        primeiro_item = false;
        saida += '[';
        bool dentro = true;
        inline_em(saida, resto, dentro);
        saida += ']';
        ++n;
      }
      saida += "]}}";
      continue;
    }

    int nivel = 0;
    if (comeca_com(linha, "### ")) {
      nivel = 3;
    } else if (comeca_com(linha, "## ")) {
      nivel = 2;
    } else if (comeca_com(linha, "# ")) {
      nivel = 1;
    }
    if (nivel) {
      if (!primeiro) saida += ',';
      primeiro = false;
      saida += "{\"tipo\":\"titulo\",\"dados\":{\"nivel\":";
      saida += static_cast<char>('0' + nivel);
      saida += ",\"filhos\":[";
      bool dentro = true;
      inline_em(saida, linha.substr(static_cast<std::size_t>(nivel) + 1), dentro);
      saida += "]}}";
      ++n;
      continue;
    }
    if (comeca_com(linha, "-# ")) {
      envolto(saida, primeiro, "subtexto", linha.substr(3));
      ++n;
      continue;
    }
    if (comeca_com(linha, ">")) {
      envolto(saida, primeiro, "citacao", linha.substr(comeca_com(linha, "> ") ? 2 : 1));
      ++n;
      continue;
    }

    inline_em(saida, linha, primeiro);
    if (n + 1 < linhas.size() && eh_linha_simples(linhas[n + 1])) {
      if (!primeiro) saida += ',';
      primeiro = false;
      saida += "{\"tipo\":\"quebra_de_linha\"}";
    }
    ++n;
  }
  saida += ']';
  return saida;
}

}  // namespace tuq
