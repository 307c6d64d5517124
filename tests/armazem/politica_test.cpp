// The configured policy and its extension for one page.
#include "context/politica.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace pirela::contexto;

// "scheme://authority" of a build setting, read apart from the library's own code.
std::string origem(std::string_view endereco, std::string_view esquema) {
  std::string_view resto = endereco.substr(endereco.find("://") + 3);
  return std::string(esquema) + "://" + std::string(resto.substr(0, resto.find('/')));
}

const std::string WEB = origem(BASE_DA_API, "https");
const std::string GATEWAY = origem(ENDERECO_DO_GATEWAY, "wss");

std::map<std::string, std::vector<std::string>> ler_cabecalho(const std::string& cabecalho) {
  std::map<std::string, std::vector<std::string>> diretivas;
  std::size_t i = 0;
  while (i <= cabecalho.size()) {
    std::size_t fim = cabecalho.find("; ", i);
    if (fim == std::string::npos) fim = cabecalho.size();
    std::string diretiva = cabecalho.substr(i, fim - i);
    std::vector<std::string> partes;
    std::size_t j = 0;
    while (j <= diretiva.size()) {
      std::size_t k = diretiva.find(' ', j);
      if (k == std::string::npos) k = diretiva.size();
      partes.push_back(diretiva.substr(j, k - j));
      j = k + 1;
    }
    std::string nome = partes.front();
    partes.erase(partes.begin());
    EXPECT_FALSE(diretivas.contains(nome)) << nome;
    diretivas[nome] = partes;
    i = fim + 2;
  }
  return diretivas;
}

TEST(Politica, DozeDiretivasComAsOrigensDaBuild) {
  PoliticaDeConteudo esperada{
      {"base-uri", "'none'"},
      {"connect-src", "'self' blob: ipc: http://ipc.localhost " + WEB + " " + GATEWAY},
      {"default-src", "'none'"},
      {"font-src", "'self'"},
      {"form-action", "'self'"},
      {"frame-src", "'none'"},
      {"img-src", "'self' data: blob: " + WEB},
      {"manifest-src", "'self'"},
      {"media-src", "'self' blob: mediastream:"},
      {"object-src", "'none'"},
      {"script-src", "'self' 'wasm-unsafe-eval'"},
      {"style-src", "'self' 'unsafe-inline'"},
  };
  EXPECT_EQ(politica_de_conteudo(), esperada);
}

TEST(Politica, SoAsOrigensDaWebEDoGatewaySaoRemotas) {
  std::string pagina = "<style nonce=\"" + std::string(MARCADOR_DE_NONCE_DE_ESTILO) + "\"></style>";
  std::vector<std::string_view> hashes{"'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"};
  auto cabecalho = estender_politica(politica_de_conteudo(), hashes, pagina);
  ASSERT_TRUE(cabecalho);
  std::set<std::string> remotas;
  for (const auto& [nome, fontes] : ler_cabecalho(*cabecalho)) {
    for (const auto& f : fontes) {
      if (f.find("://") != std::string::npos) remotas.insert(f);
      // No scheme-wide source (such as "https:") and no wildcard.
      EXPECT_TRUE(f == "blob:" || f == "data:" || f == "ipc:" || f == "mediastream:" || f.back() != ':') << f;
      EXPECT_EQ(f.find('*'), std::string::npos) << f;
    }
  }
  EXPECT_EQ(remotas, (std::set<std::string>{"http://ipc.localhost", WEB, GATEWAY}));
}

TEST(Politica, SemMarcadoresNemHashesOCabecalhoEhOConfigurado) {
  PoliticaDeConteudo politica{{"script-src", "  'self'\t 'wasm-unsafe-eval'  "}, {"default-src", "'none'"},
                              {"style-src", "'self'   'unsafe-inline'"}};
  std::string pagina = "<p>nada</p>";
  auto cabecalho = estender_politica(politica, {}, pagina);
  ASSERT_TRUE(cabecalho);
  EXPECT_EQ(*cabecalho, "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'");
  EXPECT_EQ(pagina, "<p>nada</p>");
}

struct CasoDeExtensao {
  std::string nome;
  PoliticaDeConteudo politica;
  std::vector<std::string_view> hashes;
  std::string pagina;            // "S" and "E" stand for the script and style placeholders
  std::string script_esperado;   // "N1", "N2" stand for the nonces, in order of appearance
  std::string estilo_esperado;
  friend void PrintTo(const CasoDeExtensao& c, std::ostream* os) { *os << c.nome; }
};

std::string com_marcadores(std::string texto) {
  std::string saida;
  for (char c : texto) {
    if (c == 'S') saida += MARCADOR_DE_NONCE_DE_SCRIPT;
    else if (c == 'E') saida += MARCADOR_DE_NONCE_DE_ESTILO;
    else saida += c;
  }
  return saida;
}

class Extensao : public testing::TestWithParam<CasoDeExtensao> {};

TEST_P(Extensao, AcrescentaSelfNoncesEHashes) {
  const auto& c = GetParam();
  std::string pagina = com_marcadores(c.pagina);
  auto cabecalho = estender_politica(c.politica, c.hashes, pagina);
  ASSERT_TRUE(cabecalho);
  auto diretivas = ler_cabecalho(*cabecalho);

  // Each placeholder became its own decimal nonce (at most 20 digits).
  std::vector<std::string> nonces;
  for (std::size_t i = 0; i < pagina.size();) {
    std::size_t fim = i;
    while (fim < pagina.size() && pagina[fim] >= '0' && pagina[fim] <= '9') ++fim;
    if (fim > i) {
      nonces.push_back(pagina.substr(i, fim - i));
      EXPECT_LE(fim - i, 20u);
    }
    i = fim + 1;
  }
  EXPECT_EQ(pagina.find(MARCADOR_DE_NONCE_DE_SCRIPT), std::string::npos);
  EXPECT_EQ(pagina.find(MARCADOR_DE_NONCE_DE_ESTILO), std::string::npos);
  EXPECT_EQ(std::set<std::string>(nonces.begin(), nonces.end()).size(), nonces.size()) << "nonces repetidos";

  auto juntar = [&](const std::string& nome) {
    std::string s;
    for (const auto& f : diretivas[nome]) s += (s.empty() ? "" : " ") + f;
    for (std::size_t n = 0; n < nonces.size(); ++n) {
      std::string de = "'nonce-" + nonces[n] + "'", para = "'nonce-N" + std::to_string(n + 1) + "'";
      for (std::size_t p = s.find(de); p != std::string::npos; p = s.find(de)) s.replace(p, de.size(), para);
    }
    return s;
  };
  EXPECT_EQ(juntar("script-src"), c.script_esperado);
  EXPECT_EQ(juntar("style-src"), c.estilo_esperado);
}

const PoliticaDeConteudo PADRAO{{"script-src", "'self' 'wasm-unsafe-eval'"}, {"style-src", "'self' 'unsafe-inline'"}};

INSTANTIATE_TEST_SUITE_P(
    Casos, Extensao,
    testing::Values(
        CasoDeExtensao{"hashes", PADRAO, {"'sha256-a'", "'sha256-b'"}, "<script>x</script>",
                       "'self' 'wasm-unsafe-eval' 'sha256-a' 'sha256-b'", "'self' 'unsafe-inline'"},
        CasoDeExtensao{"dois_estilos", PADRAO, {}, "<style nonce=\"E\"></style><style nonce=\"E\"></style>",
                       "'self' 'wasm-unsafe-eval'", "'self' 'unsafe-inline' 'nonce-N1' 'nonce-N2'"},
        CasoDeExtensao{"script_antes_dos_hashes", PADRAO, {"'sha256-a'"}, "<script nonce=\"S\"></script>",
                       "'self' 'wasm-unsafe-eval' 'nonce-N1' 'sha256-a'", "'self' 'unsafe-inline'"},
        CasoDeExtensao{"diretiva_criada", {{"default-src", "'none'"}}, {"'sha256-a'"}, "<style nonce=\"E\">",
                       "'self' 'sha256-a'", "'self' 'nonce-N1'"},
        CasoDeExtensao{"self_acrescentado", {{"script-src", "'none'"}, {"style-src", "https://x"}}, {"'sha256-a'"},
                       "E", "'none' 'self' 'sha256-a'", "https://x 'self' 'nonce-N1'"},
        CasoDeExtensao{"sem_nada_nao_muda", {{"script-src", "'none'"}}, {}, "<p>", "'none'", ""}),
    [](const auto& info) { return info.param.nome; });

TEST(Politica, CadaServicoTemNoncesNovos) {
  std::set<std::string> vistos;
  for (int i = 0; i < 50; ++i) {
    std::string pagina(MARCADOR_DE_NONCE_DE_ESTILO);
    ASSERT_TRUE(estender_politica(PADRAO, {}, pagina));
    vistos.insert(pagina);
  }
  EXPECT_EQ(vistos.size(), 50u);
}

}  // namespace
