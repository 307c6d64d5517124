// The store built from the fixture folder: keys, exact bytes, page hashes.
#include "armazem/armazem_de_exemplo.hpp"
#include "context/politica.hpp"
#include "paginas.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace pirela::armazem;
namespace fs = std::filesystem;

std::map<std::string, std::string> arquivos_da_pasta() {
  std::map<std::string, std::string> arquivos;
  for (const auto& e : fs::recursive_directory_iterator(PASTA_DE_EXEMPLO)) {
    if (!e.is_regular_file()) continue;
    std::ifstream f(e.path(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    std::string chave(1, '/');
    chave += fs::relative(e.path(), PASTA_DE_EXEMPLO).generic_string();
    arquivos[chave] = s.str();
  }
  return arquivos;
}

std::string texto(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

bool eh_pagina(const std::string& chave) { return chave.ends_with(".html"); }

TEST(Armazem, GuardaCadaArquivoDaPastaComOsMesmosBytes) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  auto pasta = arquivos_da_pasta();
  std::set<std::string> chaves;
  for (const ArquivoGuardado& a : arquivos) chaves.insert(std::string(a.chave));
  std::set<std::string> esperadas;
  for (const auto& [chave, _] : pasta) esperadas.insert(chave);
  EXPECT_EQ(chaves, esperadas);
  EXPECT_EQ(arquivos.quantidade(), pasta.size());

  for (const auto& [chave, bytes] : pasta) {
    auto guardado = arquivos.obter_arquivo(chave);
    ASSERT_TRUE(guardado) << chave;
    if (!eh_pagina(chave)) {
      EXPECT_EQ(texto(*guardado), bytes) << chave;
    } else if (bytes.find("<style") == std::string::npos) {
      EXPECT_EQ(texto(*guardado), bytes) << chave;
    }
  }
}

TEST(Armazem, PaginasComEstiloLevamOMarcadorComoNonce) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  for (const char* chave : {"/404.html", "/_not-found.html"}) {
    auto guardado = arquivos.obter_arquivo(chave);
    ASSERT_TRUE(guardado);
    EXPECT_NE(texto(*guardado).find("<style nonce=\"" + std::string(pirela::contexto::MARCADOR_DE_NONCE_DE_ESTILO) +
                                    "\">body{margin:0}</style>"),
              std::string::npos)
        << chave;
  }
  auto entrada = arquivos.obter_arquivo("/index.html");
  ASSERT_TRUE(entrada);
  EXPECT_EQ(texto(*entrada).find("nonce"), std::string::npos);
}

TEST(Armazem, CadaChamadaDescomprimeNumBufferNovo) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  auto a = arquivos.obter_arquivo("/entrar.html");
  auto b = arquivos.obter_arquivo("/entrar.html");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_NE(a->data(), b->data());
  (*a)[0] = 'X';
  auto c = arquivos.obter_arquivo("/entrar.html");
  EXPECT_EQ(texto(*c).substr(0, 9), "<!DOCTYPE");
}

TEST(Armazem, ChavesSaoExatas) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  for (const char* chave : {"/Entrar.html", "/entrar", "entrar.html", "/entrar.html/", "//entrar.html", "", "/",
                            "/docs", "/com%20espaço.txt"}) {
    EXPECT_FALSE(arquivos.obter_arquivo(chave)) << chave;
    EXPECT_FALSE(arquivos.contem(chave)) << chave;
  }
  EXPECT_TRUE(arquivos.obter_arquivo("/com espaço.txt"));
}

TEST(Armazem, ConteudosIguaisEmChavesDiferentes) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  EXPECT_EQ(arquivos.obter_arquivo("/404.html"), arquivos.obter_arquivo("/_not-found.html"));
}

TEST(Armazem, HashesDosScriptsDaPaginaEmOrdem) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  using pirela::gerador::fonte_de_hash;
  // The external script and the empty one carry no hash.
  std::vector<std::string_view> esperados_inicio;
  std::string h1 = fonte_de_hash("self.inicio=1"), h2 = fonte_de_hash("(self.__next_f=self.__next_f||[]).push([0])");
  EXPECT_EQ(arquivos.hashes_da_pagina("/index.html"), (std::vector<std::string_view>{h1, h2}));
  std::string h404 = fonte_de_hash("self.erro=404");
  EXPECT_EQ(arquivos.hashes_da_pagina("/404.html"), (std::vector<std::string_view>{h404}));
  EXPECT_TRUE(arquivos.hashes_da_pagina("/vitrine/produto.html").empty());
  EXPECT_TRUE(arquivos.hashes_da_pagina("/_next/static/chunks/a.js").empty());
  EXPECT_TRUE(arquivos.hashes_da_pagina("/nada.html").empty());
}

TEST(Armazem, CorrentesBrotliComJanelaDe22Bits) {
  const ArquivosEmbutidos arquivos = armazem_de_exemplo();
  for (const ArquivoGuardado& a : arquivos) {
    ASSERT_FALSE(a.bytes.empty()) << a.chave;
    // The stream header's first bits: 1, then 5 (22 = 17 + 5), least significant first.
    EXPECT_EQ(a.bytes[0] & 0x0f, 0x0b) << a.chave;
  }
}

}  // namespace
