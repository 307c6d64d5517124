// Serving request paths from the fixture store.
#include "armazem/armazem_de_exemplo.hpp"
#include "armazem/servir.hpp"
#include "paginas.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace {

using namespace pirela::armazem;
using pirela::contexto::politica_de_conteudo;

std::string texto(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::string politica_de(const RespostaDoArmazem& r) {
  for (const auto& [nome, valor] : r.cabecalhos) {
    if (nome == "Content-Security-Policy") return valor;
  }
  return {};
}

// The decimal digits right after the first `prefixo` in `texto`.
std::string digitos_depois(const std::string& texto, const std::string& prefixo) {
  std::size_t i = texto.find(prefixo);
  if (i == std::string::npos) return {};
  i += prefixo.size();
  std::size_t fim = i;
  while (fim < texto.size() && texto[fim] >= '0' && texto[fim] <= '9') ++fim;
  return texto.substr(i, fim - i);
}

struct CasoDeServico {
  std::string url;
  std::string chave;  // the file whose bytes answer
  std::string tipo;
  friend void PrintTo(const CasoDeServico& c, std::ostream* os) { *os << testing::PrintToString(c.url); }
};

class Servir : public testing::TestWithParam<CasoDeServico> {};

TEST_P(Servir, RespondeDoArmazem) {
  const auto& c = GetParam();
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), c.url);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.tipo_de_conteudo, c.tipo);
  auto esperado = arquivos.obter_arquivo(c.chave);
  ASSERT_TRUE(esperado);
  // The fixture's pages other than 404 carry no placeholder: same bytes.
  EXPECT_EQ(texto(r.corpo), texto(*esperado));
  std::string politica = politica_de(r);
  if (c.chave.ends_with(".html")) {
    ASSERT_EQ(r.cabecalhos.size(), 1u);
    EXPECT_NE(politica.find("default-src 'none'"), std::string::npos);
    for (auto h : arquivos.hashes_da_pagina(c.chave)) EXPECT_NE(politica.find(h), std::string::npos) << h;
  } else {
    EXPECT_TRUE(r.cabecalhos.empty()) << politica;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Servir,
    testing::Values(CasoDeServico{"/", "/index.html", "text/html"}, CasoDeServico{"", "/index.html", "text/html"},
                    CasoDeServico{"/entrar", "/entrar.html", "text/html"},
                    CasoDeServico{"/entrar/", "/entrar.html", "text/html"},
                    CasoDeServico{"/entrar.html", "/entrar.html", "text/html"},
                    CasoDeServico{"/Entrar.html", "/index.html", "text/html"},
                    CasoDeServico{"/ENTRAR", "/index.html", "text/html"},
                    CasoDeServico{"/vitrine/produto", "/vitrine/produto.html", "text/html"},
                    CasoDeServico{"/vitrine/produto?id=12", "/vitrine/produto.html", "text/html"},
                    CasoDeServico{"/docs", "/docs/index.html", "text/html"},
                    CasoDeServico{"/docs/", "/docs/index.html", "text/html"},
                    CasoDeServico{"/a/b/c/d/e/f/g/nada", "/index.html", "text/html"},
                    CasoDeServico{"/nada.xyz", "/index.html", "text/html"},
                    CasoDeServico{"/nada.js", "/index.html", "text/html"},
                    CasoDeServico{"/../../../etc/passwd", "/index.html", "text/html"},
                    CasoDeServico{"/com%20espa%C3%A7o.txt", "/com espaço.txt", "text/plain"},
                    CasoDeServico{"/_next/static/chunks/a.js", "/_next/static/chunks/a.js", "text/javascript"},
                    CasoDeServico{"/_next\\static\\chunks\\a.js", "/_next/static/chunks/a.js", "text/javascript"},
                    CasoDeServico{"/_next/static/chunks/estilo.css", "/_next/static/chunks/estilo.css", "text/css"},
                    CasoDeServico{"/_next/static/media/modulo.wasm", "/_next/static/media/modulo.wasm",
                                  "application/wasm"},
                    CasoDeServico{"/_next/static/media/fonte.woff2", "/_next/static/media/fonte.woff2",
                                  "application/font-woff"},
                    CasoDeServico{"/_next/static/media/fonte.woff", "/_next/static/media/fonte.woff",
                                  "application/font-woff"},
                    CasoDeServico{"/avatares/sapo.svg", "/avatares/sapo.svg", "image/svg+xml"},
                    CasoDeServico{"/avatares/sapo.png", "/avatares/sapo.png", "image/png"},
                    CasoDeServico{"/manifest.webmanifest", "/manifest.webmanifest", "text/html"},
                    CasoDeServico{"/.well-known/assetlinks.json", "/.well-known/assetlinks.json", "application/json"},
                    CasoDeServico{"/index.txt?_rsc=3lb4g", "/index.txt", "text/plain"},
                    CasoDeServico{"/semextensao", "/semextensao", "application/octet-stream"}));

TEST(ServirPagina, DuasVezesDaoNoncesDiferentesQueBatemComOEstilo) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  std::set<std::string> nonces;
  for (int vez = 0; vez < 2; ++vez) {
    RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), "/404.html");
    std::string corpo = texto(r.corpo), politica = politica_de(r);
    std::string nonce = digitos_depois(corpo, "<style nonce=\"");
    ASSERT_FALSE(nonce.empty()) << corpo;
    ASSERT_LE(nonce.size(), 20u);
    EXPECT_NE(corpo.find("<style nonce=\"" + nonce + "\">body{margin:0}</style>"), std::string::npos) << corpo;
    std::string estilo = "style-src 'self' 'unsafe-inline' 'nonce-" + nonce + "'";
    std::size_t pos = politica.find(estilo);
    ASSERT_NE(pos, std::string::npos) << politica;
    std::size_t depois = pos + estilo.size();
    EXPECT_TRUE(depois == politica.size() || politica[depois] == ';') << politica;
    nonces.insert(nonce);
  }
  EXPECT_EQ(nonces.size(), 2u);
}

TEST(ServirPagina, SoPaginasComEstiloMudamOStyleSrc) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  std::string politica = politica_de(servir(arquivos, politica_de_conteudo(), "/entrar"));
  EXPECT_NE(politica.find("style-src 'self' 'unsafe-inline'"), std::string::npos);
  EXPECT_EQ(politica.find("nonce"), std::string::npos);
  EXPECT_NE(politica.find("script-src 'self' 'wasm-unsafe-eval' " + pirela::gerador::fonte_de_hash("self.entrar=1")),
            std::string::npos)
      << politica;
}

TEST(ServirPagina, TextoInvalidoEhSubstituido) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), "/invalido");
  EXPECT_NE(texto(r.corpo).find("inv\xEF\xBF\xBD" "alido"), std::string::npos);
  EXPECT_FALSE(politica_de(r).empty());
}

// Any request path is answered with a stored file (or the start page), never
// an error and never anything from outside the store.
TEST(ServirQualquerCaminho, SempreUmArquivoDoArmazem) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  std::set<std::string> conteudos;
  for (const ArquivoGuardado& a : arquivos) conteudos.insert(texto(*arquivos.obter_arquivo(a.chave)));

  const std::vector<std::string> pedacos{"/",   "\\",    "%",    "%2",  "%2F", "%5c", "%00", "..", ".",  "%2e%2e",
                                         "entrar", ".html", "index", "docs", "?",  "#",   "%FF", "\xC3", "\xFF", "%E2%82",
                                         "\0",  "vitrine", "produto", "%25", "a.js", "_next", " ", "%20"};
  std::mt19937 gerador(20261231);
  auto conferir = [&](const std::string& url) {
    RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), url);
    ASSERT_EQ(r.status, 200) << url;
    ASSERT_FALSE(r.tipo_de_conteudo.empty());
    std::string corpo = texto(r.corpo);
    if (politica_de(r).empty()) {
      ASSERT_TRUE(conteudos.contains(corpo)) << url;
    } else {
      ASSERT_NE(corpo.find("<!DOCTYPE html>"), std::string::npos) << url;
    }
  };
  for (int i = 0; i < 20000; ++i) {
    std::string url;
    int partes = std::uniform_int_distribution<int>(0, 12)(gerador);
    for (int p = 0; p < partes; ++p) {
      if (gerador() % 5 == 0) {
        url += static_cast<char>(gerador() & 0xff);
      } else {
        url += pedacos[gerador() % pedacos.size()];
      }
    }
    conferir(url);
  }
  std::string fundo;
  for (int i = 0; i < 20000; ++i) fundo += "/a";
  conferir(fundo);
  conferir(std::string(100000, '/'));
  conferir(std::string(30000, '%'));
}

}  // namespace
