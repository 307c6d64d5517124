// The store the program links, built from the web build's output folder.
#include "armazem/arquivos_embutidos.hpp"
#include "armazem/servir.hpp"
#include "paginas.hpp"

#include <gtest/gtest.h>

#include <map>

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

// The key as a URL path, percent-encoded the way a browser would.
std::string como_url(std::string_view chave) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url;
  for (unsigned char c : chave) {
    bool livre = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos;
    if (livre) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

std::string tipo_esperado(std::string_view chave) {
  static const std::map<std::string, std::string, std::less<>> por_extensao{
      {"html", "text/html"},        {"js", "text/javascript"},          {"css", "text/css"},
      {"svg", "image/svg+xml"},     {"png", "image/png"},               {"woff", "application/font-woff"},
      {"woff2", "application/font-woff"}, {"wasm", "application/wasm"}, {"txt", "text/plain"},
      {"json", "application/json"}, {"webmanifest", "text/html"},       {"ico", "image/vnd.microsoft.icon"}};
  auto it = por_extensao.find(chave.substr(chave.rfind('.') + 1));
  return it == por_extensao.end() ? "" : it->second;
}

TEST(ArmazemDaWeb, TemAPaginaDeEntrada) {
  const ArquivosEmbutidos arquivos = arquivos_embutidos();
  EXPECT_TRUE(arquivos.contem("/index.html"));
  for (const char* url : {"/", ""}) {
    RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), url);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.tipo_de_conteudo, "text/html");
    EXPECT_FALSE(politica_de(r).empty());
    EXPECT_EQ(texto(r.corpo).substr(0, 9), "<!DOCTYPE");
  }
}

TEST(ArmazemDaWeb, CadaArquivoServidoPeloSeuCaminho) {
  const ArquivosEmbutidos arquivos = arquivos_embutidos();
  for (const ArquivoGuardado& a : arquivos) {
    std::string chave(a.chave);
    RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), como_url(chave));
    ASSERT_EQ(r.status, 200) << chave;
    std::string esperado = tipo_esperado(chave);
    if (!esperado.empty()) {
      EXPECT_EQ(r.tipo_de_conteudo, esperado) << chave;
    }
    bool pagina = chave.ends_with(".html");
    EXPECT_EQ(politica_de(r).empty(), !pagina) << chave;
    if (!pagina) {
      EXPECT_EQ(r.corpo, arquivos.obter_arquivo(chave)) << chave;
    }
  }
}

// Every route is reached without its extension and with a trailing "/",
// with the hashes of exactly the inline scripts it carries.
TEST(ArmazemDaWeb, PaginasComSeusHashesESeusNonces) {
  const ArquivosEmbutidos arquivos = arquivos_embutidos();
  std::size_t paginas = 0;
  for (const ArquivoGuardado& a : arquivos) {
    std::string chave(a.chave);
    if (!chave.ends_with(".html")) continue;
    ++paginas;
    std::string rota = chave.substr(0, chave.size() - 5);
    for (const std::string& url : {como_url(rota), como_url(rota) + "/"}) {
      RespostaDoArmazem r = servir(arquivos, politica_de_conteudo(), url);
      std::string corpo = texto(r.corpo), politica = politica_de(r);
      EXPECT_EQ(r.tipo_de_conteudo, "text/html") << url;
      if (rota != "/index" && arquivos.contem(rota)) continue;  // a file of the same name wins
      auto recalculados = pirela::gerador::preparar_pagina(corpo, "x").hashes;
      auto guardados = arquivos.hashes_da_pagina(chave);
      ASSERT_EQ(std::vector<std::string>(guardados.begin(), guardados.end()), recalculados) << url;
      for (const auto& h : recalculados) EXPECT_NE(politica.find(h), std::string::npos) << url;
      const std::string abertura = "<style nonce=\"";
      for (std::size_t i = corpo.find(abertura); i != std::string::npos; i = corpo.find(abertura, i + 1)) {
        std::size_t inicio = i + abertura.size(), fim = inicio;
        while (fim < corpo.size() && corpo[fim] >= '0' && corpo[fim] <= '9') ++fim;
        ASSERT_GT(fim, inicio) << url;
        EXPECT_NE(politica.find("'nonce-" + corpo.substr(inicio, fim - inicio) + "'"), std::string::npos) << url;
      }
      EXPECT_EQ(corpo.find(pirela::contexto::MARCADOR_DE_NONCE_DE_ESTILO), std::string::npos) << url;
    }
  }
  EXPECT_GT(paginas, 0u);
}

}  // namespace
