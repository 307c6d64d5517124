// Bounded fuzz run of the markup parser, the AutoMod test and the field
// validators: inputs mixed from markup tokens, Unicode edge characters and
// raw bytes, with mutations of earlier inputs. Every answer must be valid
// JSON of the documented shape; the sanitizer build catches the rest.
// Usage: nucleo_fuzz [iterations] [seed]
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "marcacao.hpp"
#include "texto.hpp"
#include "validadores.hpp"

namespace {

const std::vector<std::string> pecas = {
    "**", "__", "~~", "||", "*", "_", "`", "```", "```rs\n", "[", "](", ")", "](https://a.b/c)", "http://",
    "https://x.com", "mailto:", "<@", "<@&", "<#", ">", "<@123>", ":", ":qz_frevo:", ":qz_", "# ", "## ",
    "### ", "-# ", "> ", ">", "- ", "* ", "1. ", "123. ", "\n", "\r\n", " ", "\t", "a", "Z", "9", "é",
    "\u200D", "\uFE0F", "\U0001F600", "\U0001F3F4\U000E0067\U000E007F", "\u00A0", "\u3164", "@everyone",
    "529.982.247-25", "(11) 98765-4321", "+55", "4111 1111 1111 1111", "rg ", "conta ", "bit.ly", ".",
    "-", "/", "x", "X", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", std::string("\0", 1)};

void falhar(const char* o_que, const std::string& entrada) {
  std::fprintf(stderr, "%s for input of %zu bytes:\n", o_que, entrada.size());
  for (unsigned char c : entrada) std::fprintf(stderr, "\\x%02x", c);
  std::fprintf(stderr, "\n");
  std::exit(1);
}

void conferir_nos(const nlohmann::json& nos, const std::string& entrada) {
  if (!nos.is_array()) falhar("markup answer is not an array", entrada);
  for (const auto& n : nos) {
    if (!n.is_object() || !n.contains("tipo") || !n["tipo"].is_string()) falhar("node without tipo", entrada);
    const std::string t = n["tipo"];
    if (t == "quebra_de_linha") continue;
    const auto& d = n.at("dados");
    if (t == "negrito" || t == "italico" || t == "riscado" || t == "sublinhado" || t == "subtexto" || t == "citacao" ||
        t == "spoiler") {
      conferir_nos(d, entrada);
    } else if (t == "titulo") {
      conferir_nos(d.at("filhos"), entrada);
    } else if (t == "lista") {
      for (const auto& item : d.at("itens")) conferir_nos(item, entrada);
    } else if (t == "bloco") {
      if (!d.at("codigo").is_string()) falhar("bloco without codigo", entrada);
    } else if (t == "link") {
      if (!d.at("url").is_string() || !d.at("texto").is_string()) falhar("bad link", entrada);
    } else if (t == "texto" || t == "codigo" || t == "mencao" || t == "mencao_papel" || t == "mencao_canal" ||
               t == "emoji") {
      if (!d.is_string()) falhar("bad leaf", entrada);
      if (t == "texto" && d.get<std::string>().empty()) falhar("empty texto node", entrada);
    } else {
      falhar("unknown tipo", entrada);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long iteracoes = argc > 1 ? std::atol(argv[1]) : 20000;
  std::mt19937_64 rng(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261231);
  std::vector<std::string> anteriores;
  const std::vector<std::string> regras = {"risco_infantil", "dados_pessoais", "links", "termos", "spam_de_mencoes", "rajada"};
  const char* campos[] = {"email", "username", "senha", "nome_de_exibicao", "nome_do_servidor", "nome_do_canal", "apelido",
                          "titulo_da_postagem", "telefone", "cpf", "pronomes", "sobre_mim", "status_texto", "status_emoji"};

  for (long it = 0; it < iteracoes; ++it) {
    std::string entrada;
    if (!anteriores.empty() && rng() % 3 == 0) {
      entrada = anteriores[rng() % anteriores.size()];
      const int mutacoes = 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < mutacoes && !entrada.empty(); ++k) {
        const std::size_t p = rng() % entrada.size();
        switch (rng() % 3) {
          case 0: entrada[p] = static_cast<char>(rng()); break;
          case 1: entrada.erase(p, 1 + rng() % 8); break;
          default: entrada.insert(p, pecas[rng() % pecas.size()]);
        }
      }
    } else {
      const int n = static_cast<int>(rng() % 40);
      for (int k = 0; k < n; ++k) entrada += pecas[rng() % pecas.size()];
    }
    if (anteriores.size() < 256) {
      anteriores.push_back(entrada);
    } else {
      anteriores[rng() % anteriores.size()] = entrada;
    }

    // The binding layer hands the library valid UTF-8 only.
    const std::string texto = tuq::sanear_utf8(entrada);
    try {
      conferir_nos(nlohmann::json::parse(tuq::marcacao(texto)), entrada);
      std::vector<std::string> termos;
      for (int k = 0; k < static_cast<int>(rng() % 4); ++k) termos.push_back(tuq::sanear_utf8(pecas[rng() % pecas.size()] + pecas[rng() % pecas.size()]));
      const auto r = nlohmann::json::parse(tuq::testar_automod(texto, regras, termos));
      const std::string nivel = r.at("nivel");
      if (nivel != "ok" && nivel != "aviso" && nivel != "bloqueio") falhar("bad nivel", entrada);
      if ((nivel == "aviso") != r.contains("texto")) falhar("texto present without aviso", entrada);
      if (nivel == "aviso" && r["texto"].get<std::string>().find("[dado oculto]") == std::string::npos)
        falhar("aviso without a hidden finding", entrada);
      const auto v = tuq::validar_campo(campos[rng() % 14], texto);
      if (!v.campo_conhecido) falhar("known field refused", entrada);
      if (v.mensagem && (v.mensagem->empty() || v.mensagem->back() != '.')) falhar("message not closed", entrada);
    } catch (const std::exception& e) {
      falhar(e.what(), entrada);
    }
  }
  std::printf("%ld inputs, no failure\n", iteracoes);
  return 0;
}
