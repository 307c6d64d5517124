#include "chamadas.hpp"
#include "context/politica.hpp"
#include "ipc/ipc.hpp"

#include "nome_do_caso.hpp"

#include <gtest/gtest.h>


namespace {

using pirela::teste::nome_do_caso;

using pirela::Json;
using pirela::ipc::Carga;
using pirela::ipc::Chamada;
using pirela::ipc::PedidoDeIpc;
using pirela::ipc::Ponte;
using pirela::ipc::RespostaDeIpc;

constexpr const char* kOrigem = "tuque://localhost";

std::string chave_do_script(const Ponte& p) { return ponte_teste::chave_do_script(p.script_da_pagina()); }

struct Cenario {
  std::vector<Chamada> recebidas;
  bool aceitar = true;
  Ponte ponte = *Ponte::criar(kOrigem, [this](Chamada&& c) {
    if (!aceitar) return false;
    recebidas.push_back(std::move(c));
    return true;
  });

  PedidoDeIpc pedido(std::string comando, std::string corpo = "{}", std::string tipo = "application/json") {
    PedidoDeIpc p;
    p.metodo = "POST";
    p.uri = "ipc://localhost/" + comando;
    p.cabecalhos["Origin"] = kOrigem;
    p.cabecalhos["Content-Type"] = tipo;
    p.cabecalhos["X-Pirela-Chave"] = chave_do_script(ponte);
    p.corpo.assign(corpo.begin(), corpo.end());
    p.rotulo_da_janela = p.rotulo_da_visao_web = "principal";
    p.origem_da_pagina = kOrigem;
    return p;
  }

  std::vector<RespostaDeIpc> respostas;
  bool tratar(PedidoDeIpc p) {
    return ponte.tratar(std::move(p), [this](RespostaDeIpc r) { respostas.push_back(std::move(r)); });
  }
};

TEST(Ponte, ChavesDiferentesACadaExecucaoESoNoScript) {
  auto a = Ponte::criar(kOrigem, {});
  auto b = Ponte::criar(kOrigem, {});
  ASSERT_TRUE(a && b);
  EXPECT_EQ(chave_do_script(*a).size(), 64u);
  EXPECT_NE(chave_do_script(*a), chave_do_script(*b));
  EXPECT_NE(a->script_da_pagina().find("__PIRELA_IPC__"), std::string::npos);
  EXPECT_NE(a->script_da_pagina().find("__PIRELA_DESKTOP__"), std::string::npos);
}

TEST(Ponte, APoliticaDeConteudoDeixaAPaginaChamarOEsquema) {
  EXPECT_EQ(pirela::ipc::kEsquema, pirela::contexto::ESQUEMA_DE_IPC);
  auto politica = pirela::contexto::politica_de_conteudo();
  EXPECT_NE((" " + politica.at("connect-src") + " ").find(" ipc: "), std::string::npos) << politica.at("connect-src");
  EXPECT_TRUE(pirela::ipc::prefixo_das_chamadas().starts_with("ipc:"));
}

TEST(Ponte, SemAChaveCertaNaoHaResposta) {
  Cenario c;
  auto sem = c.pedido("sessao_sair");
  sem.cabecalhos.erase("x-pirela-chave");
  auto errada = c.pedido("sessao_sair");
  errada.cabecalhos["x-pirela-chave"] = std::string(64, '0');
  auto vazia = c.pedido("sessao_sair");
  vazia.cabecalhos["x-pirela-chave"] = "";
  auto curta = c.pedido("sessao_sair");
  curta.cabecalhos["x-pirela-chave"] = chave_do_script(c.ponte).substr(0, 63);
  auto get = c.pedido("sessao_sair");
  get.metodo = "GET";
  for (auto [nome, p] : {std::pair{"sem", &sem}, {"errada", &errada}, {"vazia", &vazia}, {"curta", &curta}, {"get", &get}})
    EXPECT_FALSE(c.tratar(*p)) << nome;
  EXPECT_TRUE(c.respostas.empty());
  EXPECT_TRUE(c.recebidas.empty());
}

struct CasoDeRecusa {
  std::string comando;
  std::string janela;
  std::string origem_do_cabecalho;
  std::string origem_da_pagina;
};

void PrintTo(const CasoDeRecusa& c, std::ostream* os) {
  *os << nome_do_caso(c.comando) << "@" << nome_do_caso(c.janela) << ",Origin=" << nome_do_caso(c.origem_do_cabecalho)
      << ",pagina=" << nome_do_caso(c.origem_da_pagina);
}


class Recusa : public testing::TestWithParam<CasoDeRecusa> {};

TEST_P(Recusa, ComOTextoDaAcl) {
  const auto& caso = GetParam();
  Cenario c;
  auto p = c.pedido(caso.comando);
  p.rotulo_da_janela = p.rotulo_da_visao_web = caso.janela;
  p.cabecalhos["Origin"] = caso.origem_do_cabecalho;
  p.origem_da_pagina = caso.origem_da_pagina;
  EXPECT_TRUE(c.tratar(p));
  ASSERT_EQ(c.respostas.size(), 1u);
  EXPECT_NE(c.respostas[0].status, 200);
  std::string nome = caso.comando == "plugin%3Aopener%7Copen_url" ? "plugin:opener|open_url" : caso.comando;
  EXPECT_EQ(Json::parse(c.respostas[0].corpo), Json("Command " + nome + " not allowed by ACL"));
  EXPECT_TRUE(c.recebidas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Recusa,
    testing::Values(CasoDeRecusa{"plugin%3Aopener%7Copen_url", "principal", kOrigem, kOrigem},
                    CasoDeRecusa{"desconhecido", "principal", kOrigem, kOrigem},
                    CasoDeRecusa{"sessao_sair", "outra", kOrigem, kOrigem},
                    CasoDeRecusa{"sessao_sair", "principal", "https://pirela.com.br", kOrigem},
                    CasoDeRecusa{"sessao_sair", "principal", kOrigem, "https://exemplo.com"},
                    CasoDeRecusa{"sessao_sair", "principal", "null", kOrigem}));

TEST(Ponte, ChamadaAceitaChegaAoDespachanteComCargaECabecalhos) {
  Cenario c;
  auto json = c.pedido("notificar_nativo", R"({"titulo":"t","corpo":"c","url":"/x"})");
  auto bytes = c.pedido("salvar_arquivo", std::string("\0\1\2", 3), "application/octet-stream");
  bytes.cabecalhos["X-Nome"] = "a.bin";
  EXPECT_TRUE(c.tratar(json));
  EXPECT_TRUE(c.tratar(bytes));
  ASSERT_EQ(c.recebidas.size(), 2u);
  EXPECT_EQ(std::get<Json>(c.recebidas[0].carga)["url"], "/x");
  EXPECT_EQ(std::get<pirela::ipc::Bytes>(c.recebidas[1].carga), (pirela::ipc::Bytes{0, 1, 2}));
  EXPECT_EQ(c.recebidas[1].cabecalhos.at("x-nome"), "a.bin");
  EXPECT_EQ(c.recebidas[1].cabecalhos.count("x-pirela-chave"), 0u);

  c.recebidas[0].responder.sucesso("null");
  c.recebidas[0].responder.falha(R"({"codigo":"X"})");  // a second answer is dropped
  c.recebidas[1].responder.falha(R"({"codigo":"FORMATO"})");
  ASSERT_EQ(c.respostas.size(), 2u);
  EXPECT_EQ(c.respostas[0].status, 200);
  EXPECT_EQ(c.respostas[0].corpo, "null");
  EXPECT_NE(c.respostas[1].status, 200);
  for (auto& r : c.respostas) {
    EXPECT_EQ(r.cabecalhos.at("access-control-allow-origin"), kOrigem);
    EXPECT_EQ(r.cabecalhos.at("content-type"), "application/json");
  }
}

TEST(Ponte, NomeQueODespachanteNaoConheceRespondeNaoEncontrado) {
  Cenario c;
  c.aceitar = false;
  EXPECT_TRUE(c.tratar(c.pedido("sessao_sair")));
  ASSERT_EQ(c.respostas.size(), 1u);
  EXPECT_EQ(Json::parse(c.respostas[0].corpo), Json("Command sessao_sair not found"));
}

}  // namespace
