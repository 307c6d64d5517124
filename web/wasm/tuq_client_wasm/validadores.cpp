#include "validadores.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tuq {
namespace {

bool eh_digito(char32_t c) { return c >= '0' && c <= '9'; }

bool invisivel(char32_t c) {
  if (eh_invisivel_por_categoria(c)) return true;
  switch (c) {
    case 0x034F: case 0x115F: case 0x1160: case 0x17B4: case 0x17B5: case 0x180F:
    case 0x2800: case 0x3164: case 0xFFA0: case 0xFFFC:
      return true;
    default:
      return (c >= 0x180B && c <= 0x180D) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
  }
}

bool emoji_nao_ascii(char32_t c) { return c >= 0x80 && eh_emoji(c); }

std::string numero(std::size_t n) { return std::to_string(n); }

// First character to upper case (full mapping), closed with a full stop.
std::string finalizar(std::string_view mensagem) {
  Pontos p = decodificar(mensagem);
  Pontos saida;
  if (!p.empty()) {
    anexar_maiuscula(saida, p[0]);
    saida.append(p.begin() + 1, p.end());
  }
  if (saida.empty() || saida.back() != '.') saida.push_back('.');
  return codificar(saida);
}

std::size_t bytes_utf8(std::u32string_view p) {
  std::size_t n = 0;
  for (char32_t c : p) n += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  return n;
}

std::optional<std::string> regra_de_nome(std::u32string_view valor, std::size_t minimo, std::size_t maximo) {
  const std::size_t n = limpar_texto(valor).size();
  if (n == 0) return "o nome fica vazio sem os caracteres invisíveis";
  if (n < minimo) return "o nome precisa de pelo menos " + numero(minimo) + " caracteres visíveis";
  if (n > maximo) return "o nome passa de " + numero(maximo) + " caracteres";
  return std::nullopt;
}

std::optional<std::string> email(std::u32string_view valor) {
  const auto t = aparar(valor);
  if (t.empty()) return "e-mail vazio";
  if (bytes_utf8(t) > 254) return "e-mail excede " + numero(254) + " caracteres";
  if (std::count(t.begin(), t.end(), U'@') != 1) return "e-mail sem @ ou com mais de um";
  const std::size_t arroba = t.find(U'@');
  if (arroba == 0) return "parte local vazia";
  const auto dominio = t.substr(arroba + 1);
  bool invalido = std::any_of(dominio.begin(), dominio.end(), eh_espaco_branco);
  std::size_t rotulos = 0;
  for (std::size_t i = 0;; ++rotulos) {
    const std::size_t j = dominio.find(U'.', i);
    const auto rotulo = dominio.substr(i, j == std::u32string_view::npos ? std::u32string_view::npos : j - i);
    if (rotulo.empty()) invalido = true;
    if (j == std::u32string_view::npos) {
      ++rotulos;
      break;
    }
    i = j + 1;
  }
  if (invalido || rotulos < 2) return "domínio inválido";
  return std::nullopt;
}

constexpr std::array<std::u32string_view, 34> reservados = {
    U"admin", U"administrador", U"tuq", U"suporte", U"support", U"moderacao", U"moderador",
    U"sistema", U"system", U"root", U"everyone", U"here", U"oficial", U"seguranca", U"ajuda",
    U"pirela", U"vemra", U"staff", U"equipe", U"mod", U"mods", U"dpo", U"encarregado",
    U"privacidade", U"juridico", U"contato", U"denuncia", U"transparencia", U"bot", U"api",
    U"www", U"app", U"null", U"undefined"};

std::optional<std::string> username(std::u32string_view valor) {
  const Pontos u = minusculas(aparar(valor));
  if (u.size() < 3 || u.size() > 20) return "nome de usuário precisa de " + numero(3) + " a " + numero(20) + " caracteres";
  for (char32_t c : u)
    if (!((c >= 'a' && c <= 'z') || eh_digito(c) || c == '.' || c == '_'))
      return "nome de usuário aceita apenas letras, números, ponto e sublinhado";
  auto borda = [](char32_t c) { return c == '.' || c == '_'; };
  if (borda(u.front()) || borda(u.back()))
    return "nome de usuário não pode começar nem terminar com ponto ou sublinhado";
  std::size_t seguidos = 0;
  for (char32_t c : u) {
    seguidos = eh_digito(c) ? seguidos + 1 : 0;
    if (seguidos >= 8) return "nome de usuário não pode ter 8 números seguidos";
  }
  if (std::find(reservados.begin(), reservados.end(), std::u32string_view(u)) != reservados.end())
    return "nome de usuário reservado";
  return std::nullopt;
}

constexpr std::array<std::string_view, 7> sequencias = {
    "1234567890", "0987654321", "qwertyuiopasdfghjklzxcvbnm", "abcdefghijklmnopqrstuvwxyz",
    "zyxwvutsrqponmlkjihgfedcba", "1q2w3e4r5t6y7u8i9o0p", "qazwsxedcrfvtgbyhnujmikolp"};

constexpr std::array<std::u32string_view, 30> senhas_comuns = {
    U"senha", U"password", U"amor", U"love", U"deus", U"god", U"bemvindo", U"welcome",
    U"flamengo", U"corinthians", U"palmeiras", U"saopaulo", U"vasco", U"gremio", U"cruzeiro",
    U"santos", U"botafogo", U"fluminense", U"internacional", U"atletico", U"brasil", U"pirela",
    U"qwerty", U"qwertyuiop", U"asdfgh", U"asdfghjkl", U"zxcvbn", U"abcdef", U"abcdefgh", U"umdoistres"};

// Longest stretch of `a` that occurs inside `b`.
std::size_t maior_trecho_comum(std::string_view a, std::string_view b) {
  std::size_t melhor = 0;
  std::array<std::size_t, 128> anterior{}, atual{};
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      atual[j] = a[i - 1] == b[j - 1] ? anterior[j - 1] + 1 : 0;
      melhor = std::max(melhor, atual[j]);
    }
    std::swap(anterior, atual);
  }
  return melhor;
}

std::optional<std::string> senha(std::u32string_view valor) {
  if (valor.size() < 12) return "a senha precisa de pelo menos " + numero(12) + " caracteres";
  if (bytes_utf8(valor) > 256) return "a senha passa do tamanho máximo";
  if (eh_senha_fraca(valor)) return "essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência";
  return std::nullopt;
}

std::string so_digitos(std::u32string_view v) {
  std::string d;
  for (char32_t c : v)
    if (eh_digito(c)) d.push_back(static_cast<char>(c));
  return d;
}

std::optional<std::string> telefone(std::u32string_view valor) {
  std::string d = so_digitos(valor);
  std::size_t inicio = 0;
  while (inicio < valor.size() && eh_espaco_branco(valor[inicio])) ++inicio;
  const bool mais = inicio < valor.size() && valor[inicio] == '+';
  if (d.size() == 11 && !mais) {
  } else if (d.size() == 13 && d.compare(0, 2, "55") == 0) {
    d = d.substr(2);
  } else {
    return "informe o celular com DDD";
  }
  if (d[0] == '0' || d[1] == '0') return "DDD inválido";
  if (d[2] != '9') return "o número precisa ser de celular";
  return std::nullopt;
}

std::optional<std::string> cpf(std::u32string_view valor) {
  const bool so_permitidos =
      std::all_of(valor.begin(), valor.end(), [](char32_t c) { return eh_digito(c) || c == '.' || c == '-'; });
  if (so_permitidos && cpf_valido(so_digitos(valor))) return std::nullopt;
  return "Confira o CPF: os números não fecham";
}

std::optional<std::string> sobre_mim(std::u32string_view valor) {
  Pontos t;
  for (std::size_t i = 0; i < valor.size(); ++i) {
    if (valor[i] == '\r' && i + 1 < valor.size() && valor[i + 1] == '\n') continue;
    t.push_back(valor[i]);
  }
  if (t.size() > 190) return "o \"sobre mim\" passa de " + numero(190) + " caracteres";
  std::vector<Pontos> linhas;
  for (std::size_t i = 0;;) {
    const std::size_t j = t.find(U'\n', i);
    linhas.push_back(cortar_em_grafemas(std::u32string_view(t).substr(i, j == Pontos::npos ? Pontos::npos : j - i), 190));
    if (j == Pontos::npos) break;
    i = j + 1;
  }
  std::vector<Pontos> juntas;
  for (auto& l : linhas) {
    if (l.empty() && (juntas.empty() || juntas.back().empty())) continue;
    juntas.push_back(std::move(l));
  }
  while (!juntas.empty() && juntas.back().empty()) juntas.pop_back();
  if (juntas.size() > 6) return "o \"sobre mim\" passa de " + numero(6) + " linhas";
  return std::nullopt;
}

std::optional<std::string> status_emoji(std::u32string_view valor) {
  const auto t = aparar(valor);
  if (t.empty()) return std::nullopt;
  if (t.size() > 16) return "o status aceita um emoji só";
  const auto f = fronteiras_de_grafemas(t);
  if (f.size() == 2 && emoji_nao_ascii(t[0]) && t.size() <= 16) return std::nullopt;
  return "o status aceita um emoji só";
}

}  // namespace

bool cpf_valido(std::string_view d) {
  if (d.size() != 11 || std::all_of(d.begin(), d.end(), [&](char c) { return c == d[0]; })) return false;
  for (std::size_t n : {std::size_t{9}, std::size_t{10}}) {
    int soma = 0;
    for (std::size_t i = 0; i < n; ++i) soma += (d[i] - '0') * static_cast<int>(n + 1 - i);
    int dv = soma * 10 % 11;
    if (dv == 10) dv = 0;
    if (dv != d[n] - '0') return false;
  }
  return true;
}

Pontos limpar_texto(std::u32string_view t) {
  Pontos r;
  r.reserve(t.size());
  char32_t ultimo = 0;  // the character kept just before; 0 when none
  bool espaco = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (c == 0xFE0E || c == 0xFE0F) {
      if (ultimo && eh_emoji(ultimo)) {
        r.push_back(c);
        ultimo = c;
      }
      continue;
    }
    if (c == 0x200D) {
      if ((ultimo == 0xFE0F || emoji_nao_ascii(ultimo)) && i + 1 < t.size() && emoji_nao_ascii(t[i + 1])) {
        r.push_back(c);
        ultimo = c;
      }
      continue;
    }
    std::size_t fim_da_bandeira = 0;
    if (c == 0x1F3F4) {
      std::size_t j = i + 1;
      while (j < t.size() && t[j] >= 0xE0020 && t[j] <= 0xE007E) ++j;
      if (j > i + 1 && j < t.size() && t[j] == 0xE007F) fim_da_bandeira = j;
    } else if (invisivel(c)) {
      continue;
    } else if (eh_espaco_branco(c)) {
      espaco = true;
      ultimo = 0;
      continue;
    }
    if (espaco && !r.empty()) r.push_back(' ');
    espaco = false;
    if (fim_da_bandeira) {
      r.append(t.substr(i, fim_da_bandeira - i + 1));
      i = fim_da_bandeira;
      ultimo = t[i];
    } else {
      r.push_back(c);
      ultimo = c;
    }
  }
  return r;
}

Pontos cortar_em_grafemas(std::u32string_view texto, std::size_t limite) {
  const Pontos limpo = limpar_texto(texto);
  const auto f = fronteiras_de_grafemas(limpo);
  std::size_t ate = 0;
  for (std::size_t k = 1; k < f.size() && f[k] <= limite; ++k) ate = f[k];
  return limpar_texto(std::u32string_view(limpo).substr(0, ate));
}

bool eh_senha_fraca(std::u32string_view original) {
  const Pontos s = minusculas(original);
  for (std::size_t k = 1; k <= 4; ++k) {
    bool periodica = s.size() > k;
    for (std::size_t i = k; i < s.size() && periodica; ++i) periodica = s[i] == s[i - k];
    if (periodica) return true;
  }

  std::string bytes = codificar(s);
  if (bytes.size() > 64) bytes.resize(64);
  if (bytes.size() >= 8) {
    std::size_t maior = 0;
    for (std::string_view seq : sequencias) {
      std::string tripla;
      for (int r = 0; r < 3; ++r) tripla += seq;
      maior = std::max(maior, maior_trecho_comum(bytes, tripla));
    }
    if (bytes.size() - maior < 5) return true;
  }

  std::size_t a = 0, b = s.size();
  while (a < b && !eh_alfabetico(s[a])) ++a;
  while (b > a && !eh_alfabetico(s[b - 1])) --b;
  Pontos nucleo = s.substr(a, b - a);
  auto comum = [](std::u32string_view p) {
    return std::find(senhas_comuns.begin(), senhas_comuns.end(), p) != senhas_comuns.end();
  };
  if (comum(nucleo)) return true;
  for (char32_t& c : nucleo) {
    if (c == '@' || c == '4') c = 'a';
    if (c == '0') c = 'o';
  }
  return comum(nucleo);
}

Validacao validar_campo(std::string_view campo, std::string_view valor_utf8) {
  const Pontos valor = decodificar(valor_utf8);
  std::optional<std::string> m;
  if (campo == "nome_de_exibicao") {
    m = regra_de_nome(valor, 1, 32);
  } else if (campo == "nome_do_servidor") {
    m = regra_de_nome(valor, 2, 100);
  } else if (campo == "nome_do_canal") {
    m = regra_de_nome(valor, 1, 100);
  } else if (campo == "apelido") {
    m = regra_de_nome(valor, 1, 32);
  } else if (campo == "titulo_da_postagem") {
    if (regra_de_nome(valor, 1, 100)) m = "o título precisa de " + numero(1) + " a " + numero(100) + " caracteres";
  } else if (campo == "email") {
    m = email(valor);
  } else if (campo == "username") {
    m = username(valor);
  } else if (campo == "senha") {
    m = senha(valor);
  } else if (campo == "telefone") {
    m = telefone(valor);
  } else if (campo == "cpf") {
    m = cpf(valor);
  } else if (campo == "pronomes") {
    if (valor.size() > 24) m = "os pronomes passam de " + numero(24) + " caracteres";
  } else if (campo == "status_texto") {
    if (valor.size() > 60) m = "o status passa de " + numero(60) + " caracteres";
  } else if (campo == "sobre_mim") {
    m = sobre_mim(valor);
  } else if (campo == "status_emoji") {
    m = status_emoji(valor);
  } else {
    return Validacao{false, std::nullopt};
  }
  if (m) m = finalizar(*m);
  return Validacao{true, std::move(m)};
}

}  // namespace tuq
