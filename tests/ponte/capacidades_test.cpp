#include "context/atualizador.hpp"
#include "context/capacidades.hpp"

#include "nome_do_caso.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using pirela::teste::nome_do_caso;

using pirela::capacidades::Contexto;
using pirela::capacidades::Origem;

TEST(Capacidades, TabelaResolvidaTemAsDozeRegrasIguais) {
  auto tabela = pirela::capacidades::tabela_resolvida();
  ASSERT_EQ(tabela.size(), 12u);
  EXPECT_TRUE(std::is_sorted(tabela.begin(), tabela.end(),
                             [](const auto& a, const auto& b) { return a.comando < b.comando; }));
  for (const auto& entrada : tabela) {
    ASSERT_EQ(entrada.regras.size(), 1u) << entrada.comando;
    EXPECT_EQ(entrada.regras[0].contexto, Contexto::local);
    EXPECT_EQ(entrada.regras[0].janelas, std::vector<std::string>{"principal"});
    EXPECT_TRUE(entrada.regras[0].visoes_web.empty());
  }
}

TEST(Capacidades, ManifestoDoAppPermiteENegaCadaComando) {
  const auto& m = pirela::capacidades::manifesto_do_app();
  EXPECT_EQ(m.nome, "__app-acl__");
  ASSERT_EQ(m.permissoes.size(), 24u);
  EXPECT_TRUE(std::is_sorted(m.permissoes.begin(), m.permissoes.end(),
                             [](const auto& a, const auto& b) { return a.identificador < b.identificador; }));
  std::set<std::string> identificadores;
  for (const auto& p : m.permissoes) identificadores.insert(p.identificador);
  EXPECT_TRUE(identificadores.count("allow-definir-abrir-com-o-sistema"));
  EXPECT_TRUE(identificadores.count("deny-sessao-sair"));
  for (const auto& p : m.permissoes) {
    bool permite = p.identificador.starts_with("allow-");
    EXPECT_EQ(p.permite.size(), permite ? 1u : 0u) << p.identificador;
    EXPECT_EQ(p.nega.size(), permite ? 0u : 1u) << p.identificador;
  }
}

struct CasoDeAcesso {
  std::string comando;
  std::string janela;
  Contexto contexto;
  bool permitido;
};

void PrintTo(const CasoDeAcesso& c, std::ostream* os) {
  *os << nome_do_caso(c.comando) << "@" << nome_do_caso(c.janela) << (c.contexto == Contexto::local ? ",local" : ",remoto")
      << (c.permitido ? ",permitido" : ",recusado");
}


class Acesso : public testing::TestWithParam<CasoDeAcesso> {};

TEST_P(Acesso, SoOsDozeNaJanelaPrincipalComPaginaLocal) {
  const auto& c = GetParam();
  EXPECT_EQ(pirela::capacidades::permitido(c.comando, Origem{c.janela, c.janela, c.contexto}), c.permitido);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Acesso,
    testing::Values(CasoDeAcesso{"sessao_sair", "principal", Contexto::local, true},
                    CasoDeAcesso{"salvar_arquivo", "principal", Contexto::local, true},
                    CasoDeAcesso{"atualizacao_instalar", "principal", Contexto::local, true},
                    CasoDeAcesso{"sessao_sair", "principal", Contexto::remoto, false},
                    CasoDeAcesso{"sessao_sair", "outra", Contexto::local, false},
                    CasoDeAcesso{"sessao_sair", "Principal", Contexto::local, false},
                    CasoDeAcesso{"Sessao_sair", "principal", Contexto::local, false},
                    CasoDeAcesso{"sessao_sair ", "principal", Contexto::local, false},
                    CasoDeAcesso{"sessao_sai", "principal", Contexto::local, false},
                    CasoDeAcesso{"plugin:opener|open_url", "principal", Contexto::local, false},
                    CasoDeAcesso{"plugin:notification|notify", "principal", Contexto::local, false},
                    CasoDeAcesso{"plugin:notification|request_permission", "principal", Contexto::local, false},
                    CasoDeAcesso{"", "principal", Contexto::local, false}));

TEST(Capacidades, TodosOsDozeSaoPermitidosENadaDoShell) {
  for (auto c : pirela::capacidades::comandos_do_app())
    EXPECT_TRUE(pirela::capacidades::permitido(c, Origem{"principal", "principal", Contexto::local})) << c;
  // The shell's own manifests exist, and not one of their names is in the table.
  EXPECT_EQ(pirela::capacidades::manifestos_sem_concessao().size(), 14u);
  for (auto m : pirela::capacidades::manifestos_sem_concessao())
    for (const auto& e : pirela::capacidades::tabela_resolvida()) EXPECT_FALSE(e.comando.starts_with(m)) << m;
}

TEST(Capacidades, TextoDeRecusa) {
  EXPECT_EQ(pirela::capacidades::texto_de_recusa("plugin:opener|open_url"),
            "Command plugin:opener|open_url not allowed by ACL");
}

std::string base64_decodificado(std::string_view s) {
  auto valor = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string saida;
  int acumulado = 0, bits = 0;
  for (char c : s) {
    if (c == '=') break;
    int v = valor(c);
    if (v < 0) return {};
    acumulado = (acumulado << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      saida += static_cast<char>((acumulado >> bits) & 0xFF);
    }
  }
  return saida;
}

TEST(Atualizador, TresChavesComEnderecoHttpsChaveEModoPassivo) {
  auto c = pirela::atualizador::configuracao_dos_servicos();
  ASSERT_EQ(c.size(), 1u);
  const auto& u = c.at("updater");
  ASSERT_EQ(u.size(), 3u);
  ASSERT_EQ(u.at("endpoints").size(), 1u);
  auto endereco = u.at("endpoints")[0].get<std::string>();
  EXPECT_TRUE(endereco.starts_with("https://")) << endereco;
  EXPECT_TRUE(endereco.ends_with("/downloads/atualizacao.json")) << endereco;
  EXPECT_EQ(endereco.find('{'), std::string::npos);
  EXPECT_EQ(u.at("windows"), pirela::Json({{"installMode", "passive"}}));

  // Two lines of a minisign public-key file: comment, then tag + id + Ed25519 key.
  auto chave = u.at("pubkey").get<std::string>();
  ASSERT_EQ(chave.size(), 152u);
  auto arquivo = base64_decodificado(chave);
  ASSERT_GE(arquivo.size(), 113u);
  auto quebra = arquivo.find('\n');
  ASSERT_NE(quebra, std::string::npos);
  EXPECT_TRUE(arquivo.starts_with("untrusted comment: "));
  EXPECT_EQ(arquivo.back(), '\n');
  auto linha_da_chave = base64_decodificado(arquivo.substr(quebra + 1, arquivo.size() - quebra - 2));
  ASSERT_EQ(linha_da_chave.size(), 42u);
  EXPECT_EQ(linha_da_chave.substr(0, 2), "Ed");
}

}  // namespace
