// The build step's page treatment and its collision-free maps.
#include "armazem/armazem.hpp"
#include "mapa.hpp"
#include "paginas.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace pirela::gerador;

TEST(FonteDeHash, Sha256EmBase64EntreAspas) {
  EXPECT_EQ(fonte_de_hash("alert('Hello, world.');"), "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
  EXPECT_EQ(fonte_de_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
}

struct CasoDePagina {
  std::string nome;
  std::string html;
  std::string esperado;                  // the page as stored; "M" is the placeholder
  std::vector<std::string> scripts;      // texts whose hashes the page gets, in order
  friend void PrintTo(const CasoDePagina& c, std::ostream* os) { *os << c.nome; }
};

class PrepararPagina : public testing::TestWithParam<CasoDePagina> {};

TEST_P(PrepararPagina, NonceNosEstilosEHashesDosScripts) {
  const auto& c = GetParam();
  PaginaPreparada p = preparar_pagina(c.html, "M");
  EXPECT_EQ(p.texto, c.esperado);
  std::vector<std::string> esperados;
  for (const auto& s : c.scripts) esperados.push_back(fonte_de_hash(s));
  EXPECT_EQ(p.hashes, esperados);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, PrepararPagina,
    testing::Values(
        CasoDePagina{"estilo", "<head><style>a{}</style></head>", "<head><style nonce=\"M\">a{}</style></head>", {}},
        CasoDePagina{"estilo_com_atributos", "<STYLE media=\"x\">a{}</STYLE><style/>",
                     "<STYLE nonce=\"M\" media=\"x\">a{}</STYLE><style nonce=\"M\"/>", {}},
        CasoDePagina{"nao_eh_estilo", "<styles><stylesheet>", "<styles><stylesheet>", {}},
        CasoDePagina{"estilo_contendo_script", "<style>x{content:\"<script>y</script>\"}</style>",
                     "<style nonce=\"M\">x{content:\"<script>y</script>\"}</style>", {}},
        CasoDePagina{"scripts_em_ordem",
                     "<script>a()</script><script src=\"/x.js\"></script><script></script><script type=module>b()</script>",
                     "<script>a()</script><script src=\"/x.js\"></script><script></script><script type=module>b()</script>",
                     {"a()", "b()"}},
        CasoDePagina{"atributo_com_maior", "<script data-x='>' async>c</script>",
                     "<script data-x='>' async>c</script>", {"c"}},
        CasoDePagina{"srcset_nao_eh_src", "<script srcset=x>d</script>", "<script srcset=x>d</script>", {"d"}},
        CasoDePagina{"src_maiusculo", "<SCRIPT SRC=x>e</SCRIPT>", "<SCRIPT SRC=x>e</SCRIPT>", {}},
        CasoDePagina{"fim_em_maiusculas", "<script>f</SCRIPT >", "<script>f</SCRIPT >", {"f"}},
        CasoDePagina{"menor_dentro_do_script", "<script>if(a</b)g()</script>", "<script>if(a</b)g()</script>",
                     {"if(a</b)g()"}},
        CasoDePagina{"estilo_dentro_do_script", "<script>'<style>'</script>", "<script>'<style>'</script>",
                     {"'<style>'"}},
        CasoDePagina{"comentario", "<!-- <script>x</script><style> --><script>y</script>",
                     "<!-- <script>x</script><style> --><script>y</script>", {"y"}},
        CasoDePagina{"script_sem_fim", "<script>abc", "<script>abc", {"abc"}},
        CasoDePagina{"espacos_contam", "<script>\n  h()\n</script>", "<script>\n  h()\n</script>", {"\n  h()\n"}},
        CasoDePagina{"utf8_byte_a_byte", "<script>\"ç\"</script>", "<script>\"ç\"</script>", {"\"ç\""}},
        CasoDePagina{"tag_sem_fim", "<script", "<script", {}},
        CasoDePagina{"menor_num_atributo", "<meta content=\"<style>\"><div title='<script>x</script>'>",
                     "<meta content=\"<style>\"><div title='<script>x</script>'>", {}}),
    [](const auto& info) { return info.param.nome; });

TEST(ConstruirMapa, CadaChaveNoSeuLugar) {
  for (std::size_t n : {1u, 2u, 5u, 28u, 720u, 3000u}) {
    std::vector<std::string> chaves;
    for (std::size_t i = 0; i < n; ++i) chaves.push_back("/_next/static/chunks/" + std::to_string(i * 7919) + ".js");
    auto mapa = construir_mapa(chaves);
    ASSERT_TRUE(mapa) << n;
    ASSERT_EQ(mapa->ocupante.size(), n);
    EXPECT_EQ(std::set<std::size_t>(mapa->ocupante.begin(), mapa->ocupante.end()).size(), n);
    std::size_t npares = mapa->pares.size() / 2;
    for (std::size_t slot = 0; slot < n; ++slot) {
      auto h = pirela::armazem::hash_da_chave(chaves[mapa->ocupante[slot]], mapa->semente);
      std::size_t par = (h.g % npares) * 2;
      EXPECT_EQ(pirela::armazem::posicao_no_mapa(h, mapa->pares[par], mapa->pares[par + 1], n), slot);
    }
  }
}

}  // namespace
