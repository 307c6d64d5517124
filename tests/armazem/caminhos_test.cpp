// From a request path to a key, and the content type of an answer.
#include "armazem/servir.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace pirela::armazem;
using namespace std::string_literals;

struct CasoDeCaminho {
  std::string url;
  std::string pedido;
  std::string chave;
  friend void PrintTo(const CasoDeCaminho& c, std::ostream* os) { *os << testing::PrintToString(c.url); }
};

class CaminhoPedido : public testing::TestWithParam<CasoDeCaminho> {};

TEST_P(CaminhoPedido, DecodificaEChegaNaChave) {
  const auto& c = GetParam();
  std::string pedido = caminho_pedido(c.url);
  EXPECT_EQ(pedido, c.pedido);
  EXPECT_EQ(chave_do_caminho(pedido), c.chave);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CaminhoPedido,
    testing::Values(CasoDeCaminho{"/", "index.html", "/index.html"}, CasoDeCaminho{"", "index.html", "/index.html"},
                    CasoDeCaminho{"/entrar", "entrar", "/entrar"}, CasoDeCaminho{"/entrar/", "entrar", "/entrar"},
                    // Only one trailing "/" is dropped; the empty component then goes.
                    CasoDeCaminho{"/entrar//", "entrar/", "/entrar"},
                    CasoDeCaminho{"/vitrine/produto", "vitrine/produto", "/vitrine/produto"},
                    CasoDeCaminho{"/com%20espa%C3%A7o.txt", "com espaço.txt", "/com espaço.txt"},
                    CasoDeCaminho{"/a%2Fb", "a/b", "/a/b"},
                    CasoDeCaminho{"/a%5Cb", "a\\b", "/a/b"},
                    CasoDeCaminho{"/_next\\static\\a.js", "_next\\static\\a.js", "/_next/static/a.js"},
                    CasoDeCaminho{"/a//b/./c", "a//b/./c", "/a/b/c"},
                    CasoDeCaminho{"/../../etc/passwd", "../../etc/passwd", "/../../etc/passwd"},
                    // Escapes that are not two hex digits stay as written.
                    CasoDeCaminho{"/%zz%4", "%zz%4", "/%zz%4"},
                    CasoDeCaminho{"/100%", "100%", "/100%"},
                    // Invalid UTF-8: one U+FFFD per maximal invalid sequence.
                    CasoDeCaminho{"/%FF", "\xEF\xBF\xBD", "/\xEF\xBF\xBD"},
                    CasoDeCaminho{"/a%E2%82b", "a\xEF\xBF\xBD" "b", "/a\xEF\xBF\xBD" "b"},
                    CasoDeCaminho{"/%C0%AF", "\xEF\xBF\xBD\xEF\xBF\xBD", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
                    CasoDeCaminho{"/%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                    CasoDeCaminho{"/%F0%9F%90%B8.svg", "\xF0\x9F\x90\xB8.svg", "/\xF0\x9F\x90\xB8.svg"},
                    CasoDeCaminho{"/a%00b", "a\0b"s, "/a\0b"s},
                    // The page runtime asks for its data with a query.
                    CasoDeCaminho{"/entrar.txt?_rsc=1x2", "entrar.txt", "/entrar.txt"},
                    CasoDeCaminho{"/entrar#topo", "entrar", "/entrar"},
                    CasoDeCaminho{"/a%3Fb", "a?b", "/a?b"},
                    CasoDeCaminho{"//", "index.html", "/index.html"},
                    CasoDeCaminho{"///", "/", "/"}));

struct CasoDeTipo {
  std::string caminho;
  std::string conteudo;
  std::string tipo;
  friend void PrintTo(const CasoDeTipo& c, std::ostream* os) { *os << c.caminho << " " << testing::PrintToString(c.conteudo); }
};

class TipoDeConteudo : public testing::TestWithParam<CasoDeTipo> {};

TEST_P(TipoDeConteudo, PeloCaminhoEPeloConteudo) {
  const auto& c = GetParam();
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(c.conteudo.data()), c.conteudo.size());
  EXPECT_EQ(tipo_de_conteudo(c.caminho, bytes), c.tipo) << c.caminho;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TipoDeConteudo,
    testing::Values(
        // ".svg" first, whatever the content.
        CasoDeTipo{"avatares/sapo.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "image/svg+xml"},
        CasoDeTipo{"estranho.svg", "\x89PNG\r\n\x1a\n\0\0"s, "image/svg+xml"},
        // Then the content's signature, whatever the extension.
        CasoDeTipo{"modulo.wasm", "\0asm\1\0\0\0"s, "application/wasm"},
        CasoDeTipo{"modulo.bin", "\0asm\1\0\0\0"s, "application/wasm"},
        CasoDeTipo{"emoji.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, "image/png"},
        CasoDeTipo{"fonte.woff2", "wOF2\0\1\0\0"s, "application/font-woff"},
        CasoDeTipo{"fonte.woff", "wOFF\0\1\0\0"s, "application/font-woff"},
        CasoDeTipo{"foto.jpg", "\xff\xd8\xff\xe0\0\x10JFIF"s, "image/jpeg"},
        CasoDeTipo{"entrar", "<!DOCTYPE html><html>", "text/html"},
        CasoDeTipo{"entrar", " \r\n\t<html lang=pt-BR>", "text/html"},
        CasoDeTipo{"fragmento.txt", "<!-- comentario -->", "text/html"},
        CasoDeTipo{"fragmento.txt", "<P>x", "text/html"},
        CasoDeTipo{"quase.txt", "<htmlx>", "text/plain"},
        CasoDeTipo{"quase.txt", "<html", "text/plain"},
        // Then the last extension.
        CasoDeTipo{"_next/static/chunks/2bn.js", "(globalThis.TURBOPACK||[]).push()", "text/javascript"},
        CasoDeTipo{"a.mjs", "export{}", "text/javascript"},
        CasoDeTipo{"a.css", "body{}", "text/css"},
        CasoDeTipo{"a.less", "x", "text/css"},
        CasoDeTipo{"a.sass", "x", "text/css"},
        CasoDeTipo{"a.styl", "x", "text/css"},
        CasoDeTipo{"a.csv", "a,b", "text/csv"},
        CasoDeTipo{"a.html", "texto", "text/html"},
        CasoDeTipo{"a.ico", "x", "image/vnd.microsoft.icon"},
        CasoDeTipo{"a.json", "{}", "application/json"},
        CasoDeTipo{"a.jsonld", "{}", "application/ld+json"},
        CasoDeTipo{"a.mp4", "x", "video/mp4"},
        CasoDeTipo{"a.bin", "x", "application/octet-stream"},
        CasoDeTipo{"a.rtf", "x", "application/rtf"},
        CasoDeTipo{"index.txt", "1:\"$Sreact.fragment\"", "text/plain"},
        CasoDeTipo{"manifest.webmanifest", "{\"name\":\"Pirela\"}", "text/html"},
        CasoDeTipo{"a.xyz", "x", "text/html"},
        CasoDeTipo{"a.JS", "x", "text/html"},
        CasoDeTipo{".well-known/assetlinks.json", "[]", "application/json"},
        CasoDeTipo{"semextensao", "dados", "application/octet-stream"},
        CasoDeTipo{"vazio.js", "", "text/javascript"}));

}  // namespace
