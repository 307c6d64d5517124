#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_set>
#include <variant>

#include "json.hpp"
#include "validadores.hpp"

namespace tuq {
namespace {

enum Regra : unsigned {
  risco_infantil = 1u << 0,
  dados_pessoais = 1u << 1,
  links = 1u << 2,
  termos = 1u << 3,
  spam_de_mencoes = 1u << 4,
  rajada = 1u << 5,
};

constexpr std::array<std::pair<std::string_view, unsigned>, 6> nomes_das_regras = {{
    {"risco_infantil", risco_infantil},
    {"dados_pessoais", dados_pessoais},
    {"links", links},
    {"termos", termos},
    {"spam_de_mencoes", spam_de_mencoes},
    {"rajada", rajada},
}};

constexpr std::array<std::string_view, 12> encurtadores = {
    "bit.ly", "tinyurl.com", "t.co",    "goo.gl",  "ow.ly",       "is.gd",
    "buff.ly", "cutt.ly",   "rebrand.ly", "shorturl.at", "tiny.cc", "encurtador.com.br"};

constexpr std::string_view frase_ok =
    "Nenhuma regra deste servidor seria acionada. O classificador da plataforma ainda analisa depois do envio.";
constexpr std::string_view frase_aviso =
    "Dados pessoais detectados — o trecho seria ocultado antes de a mensagem ir para o canal.";
constexpr std::string_view frase_links = "Links encurtados escondem o destino. Cole o endereço completo.";
constexpr std::string_view frase_termos = "Esta mensagem tem um termo que a moderação deste servidor não permite.";
constexpr std::string_view frase_mencoes =
    "Menções demais numa mensagem só — mencione no máximo 5 pessoas ou cargos.";

bool eh_digito(char c) { return c >= '0' && c <= '9'; }
bool eh_letra_ascii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Stretches of the text outside inline code and code blocks.
std::vector<std::string_view> fora_de_codigo(std::string_view s) {
  std::vector<std::string_view> trechos;
  std::size_t inicio = 0, i = 0;
  while (i < s.size()) {
    if (s[i] != '`') {
      ++i;
      continue;
    }
    const std::string_view cerca = s.substr(i, 3) == "```" ? "```" : "`";
    if (i > inicio) trechos.push_back(s.substr(inicio, i - inicio));
    const std::size_t fim = s.find(cerca, i + cerca.size());
    if (fim == std::string_view::npos) return trechos;  // never closed: the rest is code
    i = inicio = fim + cerca.size();
  }
  if (s.size() > inicio) trechos.push_back(s.substr(inicio));
  return trechos;
}

// A decimal id that fits in 63 bits.
std::optional<std::uint64_t> id_de(std::string_view d) {
  if (d.empty() || d.size() > 19) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : d) {
    if (!eh_digito(c)) return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v > 0x7FFFFFFFFFFFFFFFull) return std::nullopt;
  return v;
}

bool mencoes_demais(const std::vector<std::string_view>& trechos) {
  constexpr std::size_t limite_por_tipo = 50;
  std::unordered_set<std::uint64_t> usuarios, papeis, canais;
  bool todos = false;
  auto guardar = [](std::unordered_set<std::uint64_t>& c, std::uint64_t id) {
    if (c.size() < limite_por_tipo) c.insert(id);
  };
  for (std::string_view t : trechos) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '@' && t.substr(i, 9) == "@everyone") {
        todos = true;
        continue;
      }
      if (t[i] != '<' || i + 1 >= t.size()) continue;
      std::size_t de;
      std::unordered_set<std::uint64_t>* alvo;
      if (t.substr(i, 3) == "<@&") {
        de = i + 3;
        alvo = &papeis;
      } else if (t[i + 1] == '@') {
        de = i + 2;
        alvo = &usuarios;
      } else if (t[i + 1] == '#') {
        de = i + 2;
        alvo = &canais;
      } else {
        continue;
      }
      std::size_t j = de;
      while (j < t.size() && eh_digito(t[j])) ++j;
      if (j < t.size() && t[j] == '>') {
        if (auto id = id_de(t.substr(de, j - de))) guardar(*alvo, *id);
      }
    }
  }
  return usuarios.size() + papeis.size() + (todos ? 1 : 0) > 5;
}

// Maximal runs of alphanumeric characters, as spans of the text.
using Palavra = std::u32string_view;
std::vector<Palavra> palavras(std::u32string_view t) {
  std::vector<Palavra> p;
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && !eh_alfanumerico(t[i])) ++i;
    const std::size_t inicio = i;
    while (i < t.size() && eh_alfanumerico(t[i])) ++i;
    if (i > inicio) p.push_back(t.substr(inicio, i - inicio));
  }
  return p;
}

bool tem_termo(std::string_view texto, const std::vector<std::string>& lista) {
  if (lista.empty()) return false;
  std::vector<Pontos> limpos;
  for (std::size_t k = 0; k < lista.size() && k < 100; ++k) {
    Pontos t = minusculas(aparar(decodificar(lista[k])));
    if (t.size() < 2 || t.size() > 40) return false;  // the whole list is discarded
    limpos.push_back(std::move(t));
  }
  std::vector<std::vector<Palavra>> termos;
  for (const auto& t : limpos) {
    auto p = palavras(t);
    // A term without a single word would match any text: it matches nothing.
    if (p.empty()) continue;
    if (std::find(termos.begin(), termos.end(), p) == termos.end()) termos.push_back(std::move(p));
  }
  if (termos.empty()) return false;
  const Pontos minusculo = minusculas(decodificar(texto));
  const auto texto_p = palavras(minusculo);
  // Knuth-Morris-Pratt over words: terms made to almost match at every
  // position ("a a a … b" against "a a a …") stay linear in the text.
  std::vector<std::size_t> falha;
  for (const auto& termo : termos) {
    if (termo.size() > texto_p.size()) continue;
    falha.assign(termo.size(), 0);
    for (std::size_t i = 1, k = 0; i < termo.size(); ++i) {
      while (k > 0 && termo[i] != termo[k]) k = falha[k - 1];
      if (termo[i] == termo[k]) ++k;
      falha[i] = k;
    }
    for (std::size_t i = 0, k = 0; i < texto_p.size(); ++i) {
      while (k > 0 && texto_p[i] != termo[k]) k = falha[k - 1];
      if (texto_p[i] == termo[k]) ++k;
      if (k == termo.size()) return true;
    }
  }
  return false;
}

bool link_encurtado(const std::vector<std::string_view>& trechos) {
  constexpr std::size_t limite = 5;
  std::vector<std::string> hosts;
  for (std::string_view t : trechos) {
    for (std::size_t i = t.find("http"); i != std::string_view::npos && hosts.size() < limite;
         i = t.find("http", i + 1)) {
      std::size_t de;
      if (t.substr(i, 7) == "http://") {
        de = i + 7;
      } else if (t.substr(i, 8) == "https://") {
        de = i + 8;
      } else {
        continue;
      }
      std::size_t fim = t.find_first_of(std::string_view("\t\n \"#,/;<>?)", 12), de);
      if (fim == std::string_view::npos) fim = t.size();
      std::string_view autoridade = t.substr(de, fim - de);
      if (const auto a = autoridade.rfind('@'); a != std::string_view::npos) autoridade.remove_prefix(a + 1);
      if (const auto c = autoridade.rfind(':'); c != std::string_view::npos) autoridade = autoridade.substr(0, c);
      const auto borda = [](char ch) { return ch == '[' || ch == ']' || ch == '.'; };
      while (!autoridade.empty() && borda(autoridade.front())) autoridade.remove_prefix(1);
      while (!autoridade.empty() && borda(autoridade.back())) autoridade.remove_suffix(1);
      if (autoridade.empty()) continue;
      std::string host = codificar(minusculas(decodificar(autoridade)));
      if (std::find(hosts.begin(), hosts.end(), host) == hosts.end()) hosts.push_back(std::move(host));
    }
    if (hosts.size() >= limite) break;
  }
  for (const auto& h : hosts) {
    for (std::string_view e : encurtadores) {
      if (h == e) return true;
      if (h.size() > e.size() && h.compare(h.size() - e.size(), e.size(), e) == 0 && h[h.size() - e.size() - 1] == '.')
        return true;
    }
  }
  return false;
}

bool digitos_validos_cnpj(std::string_view d) {
  if (d.size() != 14 || std::all_of(d.begin(), d.end(), [&](char c) { return c == d[0]; })) return false;
  static constexpr int pesos1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static constexpr int pesos2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  auto dv = [&](const int* pesos, std::size_t n) {
    int soma = 0;
    for (std::size_t i = 0; i < n; ++i) soma += (d[i] - '0') * pesos[i];
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
  };
  return dv(pesos1, 12) == d[12] - '0' && dv(pesos2, 13) == d[13] - '0';
}

bool forma_de_rg(std::string_view c) {
  std::size_t i = 0;
  auto digitos = [&](std::size_t n) {
    for (std::size_t k = 0; k < n; ++k, ++i)
      if (i >= c.size() || !eh_digito(c[i])) return false;
    return true;
  };
  std::size_t primeiros = 0;
  while (primeiros < c.size() && eh_digito(c[primeiros])) ++primeiros;
  if (primeiros < 1 || primeiros > 2) return false;
  i = primeiros;
  if (i >= c.size() || c[i++] != '.') return false;
  if (!digitos(3)) return false;
  if (i >= c.size() || c[i++] != '.') return false;
  if (!digitos(3)) return false;
  if (i >= c.size() || c[i++] != '-') return false;
  if (i + 1 != c.size()) return false;
  return eh_digito(c[i]) || c[i] == 'x' || c[i] == 'X';
}

bool luhn(std::string_view d) {
  int soma = 0;
  bool dobrar = false;
  for (std::size_t k = d.size(); k-- > 0;) {
    int v = d[k] - '0';
    if (dobrar) {
      v *= 2;
      if (v > 9) v -= 9;
    }
    soma += v;
    dobrar = !dobrar;
  }
  return soma % 10 == 0;
}

bool contem(std::string_view s, std::string_view p) { return s.find(p) != std::string_view::npos; }

bool classificar_dado(std::string_view candidato, std::string_view contexto) {
  std::string d;
  for (char c : candidato)
    if (eh_digito(c)) d.push_back(c);
  if (cpf_valido(d)) return true;
  if (digitos_validos_cnpj(d)) return true;
  if (forma_de_rg(candidato)) return true;
  if (contem(contexto, "rg") && d.size() >= 7 && d.size() <= 10) return true;
  if (d.size() > 3) {
    for (std::string_view p : {"agencia", "ag.", "ag ", "conta", "c/c", "cc ", "pix"})
      if (contem(contexto, p)) return true;
  }
  if (std::count(candidato.begin(), candidato.end(), '.') <= 1) {
    std::string_view f = d;
    if ((f.size() == 12 || f.size() == 13) && f.substr(0, 2) == "55" &&
        candidato.find_first_of("+ (") != std::string_view::npos)
      f.remove_prefix(2);
    if (f.size() == 10 && f[0] != '0' && f[1] != '0' && f[2] >= '2' && f[2] <= '5' &&
        candidato.find_first_of("(- ") != std::string_view::npos)
      return true;
    if (f.size() == 11 && f[0] != '0' && f[1] != '0' && f[2] == '9') return true;
  }
  if (d.size() >= 13 && d.size() <= 19 && luhn(d) && !contem(candidato, "(")) return true;
  return false;
}

// The last 16 characters before `fim`, lower-cased.
std::string contexto_antes(std::string_view s, std::size_t fim) {
  std::size_t i = fim;
  for (int n = 0; n < 16 && i > 0; ++n) {
    do {
      --i;
    } while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
  }
  return codificar(minusculas(decodificar(s.substr(i, fim - i))));
}

bool eh_parte_do_candidato(char c) { return eh_digito(c) || std::string_view(" .-()/+").find(c) != std::string_view::npos; }

bool fronteira_antes(std::string_view s, std::size_t p) {
  if (p == 0) return true;
  const char a = s[p - 1];
  return !(eh_digito(a) || eh_letra_ascii(a) || std::string_view("@#&/=_?<:.-").find(a) != std::string_view::npos);
}

// Byte ranges of personal data in the text.
std::vector<std::pair<std::size_t, std::size_t>> achados(std::string_view s) {
  std::vector<std::pair<std::size_t, std::size_t>> r;
  std::size_t p = 0;
  while (p < s.size()) {
    const char c = s[p];
    bool comeca = c == '(' || c == '+';
    if (eh_digito(c)) {
      comeca = p + 1 == s.size() || eh_digito(s[p + 1]) ||
               std::string_view(" .-()/").find(s[p + 1]) != std::string_view::npos;
    }
    if (!comeca || !fronteira_antes(s, p)) {
      ++p;
      continue;
    }
    std::size_t q = p;
    while (q < s.size()) {
      if (eh_parte_do_candidato(s[q])) {
        ++q;
      } else {
        if ((s[q] == 'x' || s[q] == 'X') && q > p && s[q - 1] == '-') ++q;
        break;
      }
    }
    std::size_t fim = q;
    while (fim > p && !(eh_digito(s[fim - 1]) || s[fim - 1] == ')' || s[fim - 1] == 'x' || s[fim - 1] == 'X')) --fim;
    if (fim == p) {
      p = q > p ? q : p + 1;
      continue;
    }
    const std::string_view candidato = s.substr(p, fim - p);
    if (classificar_dado(candidato, contexto_antes(s, p))) {
      r.emplace_back(p, fim);
    } else {
      std::size_t i = p;
      while (i < fim) {
        // Only inside the candidate: a text without spaces must not be rescanned per candidate.
        std::size_t j = s.substr(0, fim).find(' ', i);
        if (j == std::string_view::npos) j = fim;
        std::string_view peca = s.substr(i, j - i);
        const auto apara = [](char ch) { return ch == '.' || ch == '-' || ch == '(' || ch == ')'; };
        std::size_t a = 0, b = peca.size();
        while (a < b && apara(peca[a])) ++a;
        while (b > a && apara(peca[b - 1])) --b;
        if (b > a && classificar_dado(peca.substr(a, b - a), contexto_antes(s, i))) {
          const std::size_t primeiro = peca.find_first_of("0123456789(+");
          if (primeiro != std::string_view::npos) r.emplace_back(i + primeiro, j);
        }
        i = j + 1;
      }
    }
    p = q > p ? q : p + 1;
  }
  return r;
}

// What would happen to the text.
struct Permitir {};
struct Ocultar {
  std::string texto;  // with every finding replaced
};
struct Bloquear {
  unsigned regra;
};
using Veredito = std::variant<Permitir, Ocultar, Bloquear>;

Veredito julgar(std::string_view texto, unsigned ligadas, const std::vector<std::string>& lista_de_termos) {
  std::vector<std::string_view> trechos;
  if (ligadas & (spam_de_mencoes | links)) trechos = fora_de_codigo(texto);

  if ((ligadas & spam_de_mencoes) && mencoes_demais(trechos)) return Bloquear{spam_de_mencoes};
  if ((ligadas & termos) && tem_termo(texto, lista_de_termos)) return Bloquear{termos};
  if ((ligadas & links) && link_encurtado(trechos)) return Bloquear{links};
  if (ligadas & dados_pessoais) {
    const auto r = achados(texto);
    if (!r.empty()) {
      Ocultar o;
      std::size_t de = 0;
      for (const auto& [a, b] : r) {
        o.texto.append(texto.substr(de, a - de));
        o.texto += "[dado oculto]";
        de = b;
      }
      o.texto.append(texto.substr(de));
      return o;
    }
  }
  return Permitir{};
}

std::string para_json(const Veredito& v) {
  std::string_view nivel = "ok", frase = frase_ok;
  const std::string* texto = nullptr;
  if (const auto* o = std::get_if<Ocultar>(&v)) {
    nivel = "aviso";
    frase = frase_aviso;
    texto = &o->texto;
  } else if (const auto* b = std::get_if<Bloquear>(&v)) {
    nivel = "bloqueio";
    frase = b->regra == spam_de_mencoes ? frase_mencoes : b->regra == termos ? frase_termos : frase_links;
  }
  std::string s = "{\"nivel\":";
  anexar_json(s, nivel);
  s += ",\"frase\":";
  anexar_json(s, frase);
  if (texto) {
    s += ",\"texto\":";
    anexar_json(s, *texto);
  }
  s += '}';
  return s;
}

}  // namespace

std::string testar_automod(std::string_view texto, const std::vector<std::string>& regras,
                           const std::vector<std::string>& lista_de_termos) {
  unsigned ligadas = 0;
  for (const auto& nome : regras)
    for (const auto& [n, bit] : nomes_das_regras)
      if (nome == n) ligadas |= bit;
  return para_json(julgar(texto, ligadas, lista_de_termos));
}

}  // namespace tuq
