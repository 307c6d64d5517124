// The session and pairing commands end to end: the stand-in REST API over TLS
// and the real keyring (run inside scripts/com-servicos).
#include "api_de_teste.hpp"
#include "cofre/cofre.hpp"
#include "sessao/api.hpp"
#include "sessao/cofre_de_sessao.hpp"
#include "sessao/sessao.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <random>
#include <set>
#include <thread>

namespace pirela::sessao {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

const json SESSAO = {{"conta", "77"},
                     {"expira_em", "2027-01-30T00:00:00Z"},
                     {"acesso_expira_em", "2026-12-31T01:15:00Z"},
                     {"acesso", "ac-1"},
                     {"refresh", "rf-1"}};

const std::string RESUMO =
    R"({"acesso":"ac-1","acesso_expira_em":"2026-12-31T01:15:00Z","expira_em":"2027-01-30T00:00:00Z","conta":"77"})";

json regra(const std::string& metodo, const std::string& caminho, int status, const json& corpo = json()) {
  json r = {{"metodo", metodo}, {"caminho", caminho}, {"status", status}};
  if (!corpo.is_null()) r["corpo"] = corpo;
  return r;
}

// The header values a request carried under this name, compared case-blind.
std::vector<std::string> cabecalho(const json& req, const std::string& nome) {
  std::vector<std::string> valores;
  for (const auto& par : req["cabecalhos"]) {
    std::string n = par[0];
    if (strcasecmp(n.c_str(), nome.c_str()) == 0) valores.push_back(par[1]);
  }
  return valores;
}

// A loopback port on which nothing listens.
int porta_fechada() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

class Comandos : public testing::Test {
 protected:
  void SetUp() override {
    ambiente.base_da_api = api.base();
    ambiente.ca_extra = api.ca();
    ambiente.servico_do_cofre =
        "br.com.pirela.app.teste." + std::to_string(getpid()) + "." + std::to_string(std::random_device{}());
    auto e = entrada_do_cofre(ambiente);
    ASSERT_TRUE(e);
    entrada = *e;
  }
  void TearDown() override { (void)cofre::apagar(entrada); }

  std::optional<std::string> guardado() { return cofre::ler(entrada); }
  void guardar(const std::string& token) { ASSERT_TRUE(cofre::guardar(entrada, token)); }
  json requisicoes() { return api.requisicoes(); }

  // Waits (bounded) until the server has recorded n requests.
  json esperar_requisicoes(std::size_t n) {
    const auto limite = std::chrono::steady_clock::now() + 10s;
    json r = api.requisicoes();
    while (r.size() < n && std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(10ms);
      r = api.requisicoes();
    }
    return r;
  }

  static void espera_erro(const Resultado<Json>& r, const std::string& codigo) {
    ASSERT_FALSE(r.ok()) << r.valor().dump();
    EXPECT_EQ(r.erro().codigo, codigo);
  }

  apoio::ApiDeTeste api;
  Ambiente ambiente;
  cofre::Entrada entrada;
};

// ---- sign-in -------------------------------------------------------------

struct CasoDeEntrada {
  const char* nome;
  std::string email;
  std::string senha;
  std::optional<std::uint32_t> mfa;
  std::string corpo;  // exactly what the server must receive
};

class EntradaNoServico : public Comandos, public testing::WithParamInterface<CasoDeEntrada> {};

TEST_P(EntradaNoServico, PostaOCorpoExatoGuardaOTokenEDevolveOResumo) {
  api.roteiro(json::array({regra("POST", "/auth/login", 200, SESSAO)}));
  auto r = sessao_entrar(ambiente, GetParam().email, GetParam().senha, GetParam().mfa);
  ASSERT_TRUE(r.ok()) << r.erro().codigo;
  EXPECT_EQ(r.valor().dump(), RESUMO);
  EXPECT_EQ(guardado(), "rf-1");
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["metodo"], "POST");
  EXPECT_EQ(reqs[0]["url"], "/api/v1/auth/login");
  EXPECT_EQ(reqs[0]["corpo"], GetParam().corpo);
  EXPECT_EQ(cabecalho(reqs[0], "content-type"), std::vector<std::string>{"application/json"});
  EXPECT_TRUE(cabecalho(reqs[0], "user-agent").empty());
  EXPECT_TRUE(cabecalho(reqs[0], "authorization").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, EntradaNoServico,
    testing::Values(
        CasoDeEntrada{"sem_codigo", "ana@exemplo.com", "s3nha", std::nullopt,
                      R"({"codigo_mfa":null,"email":"ana@exemplo.com","plataforma":"windows","senha":"s3nha"})"},
        CasoDeEntrada{"codigo_zero", "a", "b", 0u, R"({"codigo_mfa":0,"email":"a","plataforma":"windows","senha":"b"})"},
        CasoDeEntrada{"codigo_com_zeros_a_esquerda_chega_sem_eles", "a", "b", 42u,
                      R"({"codigo_mfa":42,"email":"a","plataforma":"windows","senha":"b"})"},
        CasoDeEntrada{"maior_codigo", "a", "b", 4294967295u,
                      R"({"codigo_mfa":4294967295,"email":"a","plataforma":"windows","senha":"b"})"},
        CasoDeEntrada{"sem_aparar_nem_mudar_caixa", " Ana@Exemplo.COM ", " x ", std::nullopt,
                      R"({"codigo_mfa":null,"email":" Ana@Exemplo.COM ","plataforma":"windows","senha":" x "})"},
        CasoDeEntrada{"vazios", "", "", std::nullopt, R"({"codigo_mfa":null,"email":"","plataforma":"windows","senha":""})"},
        CasoDeEntrada{"escapes", "a/\"\\\b\t\n\f\r\x01\x1f", "ção😀", 7u,
                      "{\"codigo_mfa\":7,\"email\":\"a/\\\"\\\\\\b\\t\\n\\f\\r\\u0001\\u001f\",\"plataforma\":"
                      "\"windows\",\"senha\":\"ção😀\"}"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Comandos, EntradaSemRefreshEInvalidaEMantemOTokenAnterior) {
  guardar("antigo");
  json sem_refresh = SESSAO;
  sem_refresh.erase("refresh");
  json refresh_nulo = SESSAO;
  refresh_nulo["refresh"] = nullptr;
  for (const auto& corpo : {sem_refresh, refresh_nulo}) {
    api.roteiro(json::array({regra("POST", "/auth/login", 200, corpo)}));
    espera_erro(sessao_entrar(ambiente, "a", "b", std::nullopt), "RESPOSTA_INVALIDA");
    EXPECT_EQ(guardado(), "antigo");
  }
}

TEST_F(Comandos, RecusaComA401ApagaOTokenEARenovacaoNaoPedeNada) {
  guardar("antigo");
  api.roteiro(json::array({regra("POST", "/auth/login", 401, {{"code", "CREDENCIAIS"}, {"message", "não"}})}));
  espera_erro(sessao_entrar(ambiente, "a", "b", std::nullopt), "CREDENCIAIS");
  EXPECT_FALSE(guardado());
  api.limpar();
  espera_erro(sessao_renovar(ambiente), "SEM_SESSAO");
  EXPECT_TRUE(requisicoes().empty());
}

TEST_F(Comandos, RecusaComOutroStatusMantemOToken) {
  guardar("antigo");
  api.roteiro(json::array({regra("POST", "/auth/login", 403, {{"code", "BLOQUEADA"}})}));
  espera_erro(sessao_entrar(ambiente, "a", "b", std::nullopt), "BLOQUEADA");
  EXPECT_EQ(guardado(), "antigo");
}

TEST_F(Comandos, PostarJsonDevolveStatusECorpoComoVieram) {
  const struct {
    int status;
    std::string base64;
    std::string bytes;
  } casos[] = {{401, "eyJjb2RlIjoiWCJ9", R"({"code":"X"})"},
               {204, "", ""},
               {500, "AP8Aw6c=", std::string("\0\xFF\0\xC3\xA7", 5)},
               {299, "IA==", " "}};
  for (const auto& caso : casos) {
    api.roteiro(json::array({{{"status", caso.status}, {"corpo_base64", caso.base64}}}));
    auto r = postar_json(ambiente, "/auth/x", json{{"b", 1}, {"a", {{"d", 2}, {"c", 3}}}});
    ASSERT_TRUE(r.ok()) << caso.status;
    EXPECT_EQ(r.valor().status, caso.status);
    EXPECT_EQ(r.valor().corpo, caso.bytes);
  }
  // Members sorted at every level, whatever order they were added in.
  EXPECT_EQ(requisicoes()[0]["corpo"], R"({"a":{"c":3,"d":2},"b":1})");
}

// ---- reading a session answer ----------------------------------------------

struct CasoDeResposta {
  const char* nome;
  std::uint16_t status;
  std::string corpo;
  std::optional<std::string> codigo;   // none: the summary comes back
  std::optional<std::string> no_cofre;  // what the vault holds afterwards
};

class RespostaDeSessaoLida : public Comandos, public testing::WithParamInterface<CasoDeResposta> {};

TEST_P(RespostaDeSessaoLida, DecideResumoErroECofre) {
  guardar("antigo");
  auto r = ler_resposta_de_sessao(ambiente, GetParam().status, GetParam().corpo);
  if (GetParam().codigo) {
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().codigo, *GetParam().codigo);
  } else {
    ASSERT_TRUE(r.ok()) << r.erro().codigo;
    EXPECT_EQ(resumo_em_json(r.valor()), RESUMO);
  }
  EXPECT_EQ(guardado(), GetParam().no_cofre);
}

const std::string COM_REFRESH = SESSAO.dump();

INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaDeSessaoLida,
    testing::Values(
        CasoDeResposta{"s200", 200, COM_REFRESH, std::nullopt, "rf-1"},
        CasoDeResposta{"s201", 201, COM_REFRESH, std::nullopt, "rf-1"},
        CasoDeResposta{"s299", 299, COM_REFRESH, std::nullopt, "rf-1"},
        CasoDeResposta{"s199_e_erro", 199, COM_REFRESH, "INDISPONIVEL", "antigo"},
        CasoDeResposta{"s300_e_erro", 300, R"({"code":"MOVIDO"})", "MOVIDO", "antigo"},
        CasoDeResposta{"refresh_vazio_e_token", 200,
                       R"({"acesso":"ac-1","acesso_expira_em":"2026-12-31T01:15:00Z","expira_em":"2027-01-30T00:00:00Z","conta":"77","refresh":""})",
                       std::nullopt, ""},
        CasoDeResposta{"s204_vazio", 204, "", "RESPOSTA_INVALIDA", "antigo"},
        CasoDeResposta{"token_longo_demais", 200,
                       R"({"acesso":"ac-1","acesso_expira_em":"x","expira_em":"y","conta":"77","refresh":")" +
                           std::string(1281, 'r') + "\"}",
                       "COFRE_INDISPONIVEL", "antigo"},
        CasoDeResposta{"s401_com_code", 401, R"({"code":"EXPIRADA"})", "EXPIRADA", std::nullopt},
        CasoDeResposta{"s401_html", 401, "<html>não</html>", "INDISPONIVEL", std::nullopt},
        CasoDeResposta{"s500_com_mensagem", 500, R"({"message":"falhou","code":"INTERNO"})", "INTERNO", "antigo"},
        CasoDeResposta{"s429_code_vazio", 429, R"({"code":""})", "", "antigo"},
        CasoDeResposta{"s503_code_numero", 503, R"({"code":503})", "INDISPONIVEL", "antigo"},
        CasoDeResposta{"s400_code_com_aspas", 400, R"({"code":"A\"B\\C"})", "A\"B\\C", "antigo"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Comandos, ApagarSemNadaGuardadoNaoFalha) {
  apagar_do_cofre(ambiente);
  apagar_do_cofre(ambiente);
  EXPECT_FALSE(guardado());
}

// ---- renewal -------------------------------------------------------------

TEST_F(Comandos, RenovacaoSemTokenNaoPedeNada) {
  espera_erro(sessao_renovar(ambiente), "SEM_SESSAO");
  EXPECT_TRUE(requisicoes().empty());
}

TEST_F(Comandos, CofreInalcancavelDaSemSessaoSemPedido) {
  Ambiente sem_cofre = ambiente;
  sem_cofre.servico_do_cofre = "";  // a name the store cannot hold: the entry does not open
  espera_erro(sessao_renovar(sem_cofre), "SEM_SESSAO");
  EXPECT_TRUE(requisicoes().empty());
  api.roteiro(json::array({regra("POST", "/auth/login", 200, SESSAO)}));
  espera_erro(sessao_entrar(sem_cofre, "a", "b", std::nullopt), "COFRE_INDISPONIVEL");
}

TEST_F(Comandos, RenovacaoPostaOTokenDaUltimaResposta) {
  api.roteiro(json::array({regra("POST", "/auth/login", 200, SESSAO)}));
  ASSERT_TRUE(sessao_entrar(ambiente, "a", "b", std::nullopt).ok());
  json nova = SESSAO;
  nova["refresh"] = "rf-2\"\\ç";
  api.roteiro(json::array({regra("POST", "/auth/refresh", 200, nova)}));
  auto r = sessao_renovar(ambiente);
  ASSERT_TRUE(r.ok()) << r.erro().codigo;
  EXPECT_EQ(r.valor().dump(), RESUMO);
  EXPECT_EQ(r.valor().dump().find("rf-"), std::string::npos);
  ASSERT_TRUE(sessao_renovar(ambiente).ok());
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), 3u);
  EXPECT_EQ(reqs[1]["url"], "/api/v1/auth/refresh");
  EXPECT_EQ(reqs[1]["corpo"], R"({"refresh":"rf-1"})");
  EXPECT_EQ(reqs[2]["corpo"], R"({"refresh":"rf-2\"\\ç"})");
  EXPECT_EQ(cabecalho(reqs[2], "content-type"), std::vector<std::string>{"application/json"});
}

TEST_F(Comandos, RenovacaoRecusadaCom401ApagaEASeguinteNaoPede) {
  guardar("rf-0");
  api.roteiro(json::array({regra("POST", "/auth/refresh", 401, {{"code", "REVOGADA"}})}));
  espera_erro(sessao_renovar(ambiente), "REVOGADA");
  EXPECT_FALSE(guardado());
  espera_erro(sessao_renovar(ambiente), "SEM_SESSAO");
  EXPECT_EQ(requisicoes().size(), 1u);
}

TEST_F(Comandos, RenovacaoQueFalhaMantemOTokenParaATentativaSeguinte) {
  guardar("rf-0");
  api.roteiro(json::array({regra("POST", "/auth/refresh", 500, "<html>erro</html>")}));
  espera_erro(sessao_renovar(ambiente), "INDISPONIVEL");
  api.roteiro(json::array({{{"metodo", "POST"}, {"caminho", "/auth/refresh"}, {"acao", "fechar"}}}));
  espera_erro(sessao_renovar(ambiente), "SEM_REDE");
  EXPECT_EQ(guardado(), "rf-0");
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0]["corpo"], reqs[1]["corpo"]);
  EXPECT_EQ(reqs[1]["corpo"], R"({"refresh":"rf-0"})");
}

// ---- sign-out ------------------------------------------------------------

TEST_F(Comandos, SaidaApagaOTokenAntesDeAvisarOServidor) {
  guardar("rf-0");
  api.roteiro(json::array({{{"metodo", "POST"}, {"caminho", "/auth/logout"}, {"status", 204}, {"atraso_ms", 800}}}));
  auto saida = std::async(std::launch::async, [&] { return sessao_sair(ambiente, "ac-1"); });
  auto reqs = esperar_requisicoes(1);
  ASSERT_EQ(reqs.size(), 1u);
  // The server has the request but has not answered yet: the vault is empty already.
  EXPECT_FALSE(guardado());
  auto r = saida.get();
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.valor().is_null());
  EXPECT_EQ(reqs[0]["metodo"], "POST");
  EXPECT_EQ(reqs[0]["url"], "/api/v1/auth/logout");
  EXPECT_EQ(reqs[0]["corpo"], "");
  EXPECT_TRUE(cabecalho(reqs[0], "content-type").empty());
  EXPECT_EQ(cabecalho(reqs[0], "authorization"), std::vector<std::string>{"Bearer ac-1"});
  espera_erro(sessao_renovar(ambiente), "SEM_SESSAO");
  EXPECT_EQ(requisicoes().size(), 1u);
}

struct CasoDeSaida {
  const char* nome;
  std::string acesso;
  bool enviado;
};

class Saida : public Comandos, public testing::WithParamInterface<CasoDeSaida> {};

TEST_P(Saida, SempreNuloEEnviaOAcessoComoVeio) {
  guardar("rf-0");
  api.roteiro(json::array({regra("POST", "/auth/logout", 500, {{"code", "INTERNO"}})}));
  auto r = sessao_sair(ambiente, GetParam().acesso);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.valor().is_null());
  EXPECT_FALSE(guardado());
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), GetParam().enviado ? 1u : 0u);
  if (GetParam().enviado) {
    // The head as it came on the wire: parsed values lose trailing blanks.
    const std::string cabeca = reqs[0]["cabeca"];
    EXPECT_NE(cabeca.find("\r\nAuthorization: Bearer " + GetParam().acesso + "\r\n"), std::string::npos) << cabeca;
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, Saida,
                         testing::Values(CasoDeSaida{"vazio", "", true}, CasoDeSaida{"com_tab", "a\tb", true},
                                         CasoDeSaida{"nao_ascii", "çé😀", true},
                                         CasoDeSaida{"quebra_de_linha", "a\r\nX-Injetado: 1", false},
                                         CasoDeSaida{"controle", std::string("a\x01", 2), false},
                                         CasoDeSaida{"del", "a\x7f", false},
                                         CasoDeSaida{"nulo", std::string("a\0b", 3), false}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Comandos, SaidaSemServidorOuSemTokenAindaENula) {
  Ambiente sem_servidor = ambiente;
  sem_servidor.base_da_api = "https://127.0.0.1:" + std::to_string(porta_fechada()) + "/api/v1";
  guardar("rf-0");
  auto r = sessao_sair(sem_servidor, "ac");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.valor().is_null());
  EXPECT_FALSE(guardado());
  // Nothing stored: the request still goes out.
  ASSERT_TRUE(sessao_sair(ambiente, "ac").ok());
  EXPECT_EQ(requisicoes().size(), 1u);
}

// ---- pairing code --------------------------------------------------------

struct CasoDeDispositivo {
  const char* nome;
  std::string dispositivo;
  bool lembrar;
  std::string enviado;  // the dispositivo the body carries
};

std::string repetir(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class CriarPareamento : public Comandos, public testing::WithParamInterface<CasoDeDispositivo> {};

TEST_P(CriarPareamento, CortaEm64PontosEPostaNaOrdem) {
  guardar("rf-0");
  api.roteiro(json::array({regra("POST", "/auth/pairing", 200, R"({"vale_por_s":120,"x":{"y":1},"codigo":"c\"ó"})")}));
  auto r = pareamento_criar(ambiente, GetParam().dispositivo, GetParam().lembrar);
  ASSERT_TRUE(r.ok()) << r.erro().codigo;
  EXPECT_EQ(r.valor().dump(), R"({"codigo":"c\"ó","vale_por_s":120})");
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0]["url"], "/api/v1/auth/pairing");
  EXPECT_EQ(reqs[0]["corpo"], json({{"dispositivo", GetParam().enviado},
                                    {"lembrar", GetParam().lembrar},
                                    {"plataforma", "windows"}})
                                  .dump());
  EXPECT_EQ(cabecalho(reqs[0], "content-type"), std::vector<std::string>{"application/json"});
  EXPECT_EQ(guardado(), "rf-0");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CriarPareamento,
    testing::Values(CasoDeDispositivo{"ascii_70", std::string(70, 'a'), true, std::string(64, 'a')},
                    CasoDeDispositivo{"ascii_64", std::string(64, 'b'), false, std::string(64, 'b')},
                    CasoDeDispositivo{"dois_bytes_65", repetir("ç", 65), true, repetir("ç", 64)},
                    CasoDeDispositivo{"quatro_bytes_65", repetir("😀", 65), true, repetir("😀", 64)},
                    CasoDeDispositivo{"acento_combinante_fica_de_fora", std::string(64, 'e') + "\xCC\x81", true,
                                      std::string(64, 'e')},
                    CasoDeDispositivo{"espacos_em_volta", "  PC da sala  ", false, "  PC da sala  "},
                    CasoDeDispositivo{"vazio", "", true, ""}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Comandos, CodigoDePareamentoPorStatus) {
  guardar("rf-0");
  // As text: the stand-in's own JSON numbers would lose the last digits.
  const std::string codigo = R"({"codigo":"abc","vale_por_s":18446744073709551615})";
  for (int status : {200, 201, 299}) {
    api.roteiro(json::array({regra("POST", "/auth/pairing", status, codigo)}));
    auto r = pareamento_criar(ambiente, "pc", true);
    ASSERT_TRUE(r.ok()) << status;
    EXPECT_EQ(r.valor().dump(), R"({"codigo":"abc","vale_por_s":18446744073709551615})");
  }
  for (int status : {300, 401, 404, 429, 500}) {
    api.roteiro(json::array({regra("POST", "/auth/pairing", status, {{"code", "PROPRIO"}})}));
    espera_erro(pareamento_criar(ambiente, "pc", true), "INDISPONIVEL");
  }
  api.roteiro(json::array({regra("POST", "/auth/pairing", 200, "<html></html>")}));
  espera_erro(pareamento_criar(ambiente, "pc", true), "RESPOSTA_INVALIDA");
  api.roteiro(json::array({regra("POST", "/auth/pairing", 204)}));
  espera_erro(pareamento_criar(ambiente, "pc", true), "RESPOSTA_INVALIDA");
  // A 401 here is no session answer: the stored token stays.
  EXPECT_EQ(guardado(), "rf-0");
}

// ---- pairing outcome -----------------------------------------------------

class CodigoMalFormado : public Comandos, public testing::WithParamInterface<std::string> {};

TEST_P(CodigoMalFormado, VencidoSemPedido) {
  espera_erro(pareamento_desfecho(ambiente, GetParam()), "VENCIDO");
  EXPECT_TRUE(requisicoes().empty());
}

INSTANTIATE_TEST_SUITE_P(Casos, CodigoMalFormado,
                         testing::Values(std::string(31, 'a'), std::string(65, 'a'), "", std::string(31, 'a') + ".",
                                         std::string(31, 'a') + "+", std::string(31, 'a') + "/",
                                         std::string(31, 'a') + "=", std::string(31, 'a') + "%",
                                         std::string(31, 'a') + " ", std::string(30, 'a') + "ç",
                                         std::string(40, 'a') + "?x=1", std::string(32, 'a') + "\n"));

TEST_F(Comandos, DesfechoPendenteEnviaGetNuNoLimite) {
  api.roteiro(json::array({{{"metodo", "GET"}, {"prefixo", "/auth/pairing/"}, {"status", 202}, {"corpo", "não é JSON"}}}));
  const std::string limites[] = {std::string(16, 'A') + std::string(16, '-'), std::string(32, 'z') + std::string(32, '_'),
                                 "0123456789abcdefghijklmnopqrstuvwxyzABCDEF"};
  for (const auto& codigo : limites) {
    auto r = pareamento_desfecho(ambiente, codigo);
    ASSERT_TRUE(r.ok()) << r.erro().codigo;
    EXPECT_TRUE(r.valor().is_null());
  }
  auto reqs = requisicoes();
  ASSERT_EQ(reqs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(reqs[i]["metodo"], "GET");
    EXPECT_EQ(reqs[i]["url"], "/api/v1/auth/pairing/" + limites[i]);
    EXPECT_EQ(reqs[i]["corpo"], "");
    EXPECT_TRUE(cabecalho(reqs[i], "authorization").empty());
    EXPECT_TRUE(cabecalho(reqs[i], "user-agent").empty());
  }
}

TEST_F(Comandos, DesfechoPorStatus) {
  const std::string codigo(43, 'k');
  guardar("rf-0");
  api.roteiro(json::array({regra("GET", "/auth/pairing/" + codigo, 404, {{"code", "NAO_EXISTE"}})}));
  espera_erro(pareamento_desfecho(ambiente, codigo), "VENCIDO");
  api.roteiro(json::array({regra("GET", "/auth/pairing/" + codigo, 410, {{"code", "EXPIRADO"}})}));
  espera_erro(pareamento_desfecho(ambiente, codigo), "EXPIRADO");
  api.roteiro(json::array({regra("GET", "/auth/pairing/" + codigo, 410, "fim")}));
  espera_erro(pareamento_desfecho(ambiente, codigo), "INDISPONIVEL");
  EXPECT_EQ(guardado(), "rf-0");
  api.roteiro(json::array({regra("GET", "/auth/pairing/" + codigo, 401, {{"code", "NEGADO"}})}));
  espera_erro(pareamento_desfecho(ambiente, codigo), "NEGADO");
  EXPECT_FALSE(guardado());
}

TEST_F(Comandos, DesfechoConfirmadoEntraComoOLogin) {
  const std::string codigo(48, 'Q');
  api.roteiro(json::array({regra("GET", "/auth/pairing/" + codigo, 200, SESSAO)}));
  auto r = pareamento_desfecho(ambiente, codigo);
  ASSERT_TRUE(r.ok()) << r.erro().codigo;
  EXPECT_EQ(r.valor().dump(), RESUMO);
  EXPECT_EQ(guardado(), "rf-1");
}

TEST_F(Comandos, DesfechoComCorpoCortadoESemRedeMesmoEm202) {
  const std::string codigo(40, 'c');
  api.roteiro(json::array({{{"metodo", "GET"},
                            {"prefixo", "/auth/pairing/"},
                            {"status", 202},
                            {"corpo", std::string(64, 'x')},
                            {"acao", "cortar"}}}));
  espera_erro(pareamento_desfecho(ambiente, codigo), "SEM_REDE");
}

// ---- no exchange ---------------------------------------------------------

TEST_F(Comandos, SemTrocaCompletaESemRedeEOCofreFica) {
  guardar("rf-0");
  ambiente.prazo = 700ms;
  const json casos[] = {
      {{"acao", "silencio"}},
      {{"acao", "fechar"}},
      {{"acao", "cortar"}, {"status", 200}, {"corpo", SESSAO}},
      {{"acao", "cortar"}, {"status", 401}, {"corpo", {{"code", "X"}}}},
  };
  for (const auto& caso : casos) {
    api.roteiro(json::array({caso}));
    espera_erro(sessao_entrar(ambiente, "a", "b", std::nullopt), "SEM_REDE");
    espera_erro(pareamento_criar(ambiente, "pc", false), "SEM_REDE");
    espera_erro(pareamento_desfecho(ambiente, std::string(32, 'a')), "SEM_REDE");
    EXPECT_TRUE(sessao_sair(ambiente, "ac").valor().is_null());
    guardar("rf-0");
    espera_erro(sessao_renovar(ambiente), "SEM_REDE");
    EXPECT_EQ(guardado(), "rf-0") << caso.dump();
  }
}

TEST_F(Comandos, ServidorSemCertificadoConfiavelESemRede) {
  Ambiente sem_ca = ambiente;
  sem_ca.ca_extra.clear();
  espera_erro(sessao_entrar(sem_ca, "a", "b", std::nullopt), "SEM_REDE");
  EXPECT_TRUE(requisicoes().empty());
  Ambiente http = ambiente;
  http.base_da_api = "http://127.0.0.1:" + std::to_string(api.porta()) + "/api/v1";
  espera_erro(sessao_entrar(http, "a", "b", std::nullopt), "SEM_REDE");
  Ambiente fechado = ambiente;
  fechado.base_da_api = "https://127.0.0.1:" + std::to_string(porta_fechada()) + "/api/v1";
  espera_erro(sessao_entrar(fechado, "a", "b", std::nullopt), "SEM_REDE");
  EXPECT_TRUE(requisicoes().empty());
  EXPECT_FALSE(guardado());
}

// ---- overlapping commands ------------------------------------------------

TEST_F(Comandos, ComandosSobrepostosCadaUmComSuaResposta) {
  // The stand-in's own answers number each session: acesso-N with refresh-N.
  api.roteiro(json::array());
  constexpr int N = 8;
  std::vector<std::future<Resultado<Json>>> entradas;
  for (int i = 0; i < N; ++i) {
    entradas.push_back(std::async(std::launch::async, [&, i] {
      return sessao_entrar(ambiente, "u" + std::to_string(i), "s", std::nullopt);
    }));
  }
  std::set<std::string> acessos;
  for (auto& f : entradas) {
    auto r = f.get();
    ASSERT_TRUE(r.ok()) << r.erro().codigo;
    acessos.insert(r.valor()["acesso"].get<std::string>());
  }
  EXPECT_EQ(acessos.size(), static_cast<std::size_t>(N));
  auto token = guardado();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->rfind("refresh-", 0), 0u);
  EXPECT_TRUE(acessos.count("acesso-" + token->substr(8))) << "the vault holds one of the answers' tokens";
  EXPECT_EQ(requisicoes().size(), static_cast<std::size_t>(N));

  // Renewals and pairing polls side by side: every call answers once.
  std::vector<std::future<Resultado<Json>>> outros;
  for (int i = 0; i < N; ++i) {
    outros.push_back(std::async(std::launch::async, [&] { return sessao_renovar(ambiente); }));
    outros.push_back(std::async(std::launch::async, [&] { return pareamento_desfecho(ambiente, std::string(32, 'p')); }));
  }
  for (auto& f : outros) EXPECT_TRUE(f.get().ok());
  EXPECT_TRUE(guardado());
}

}  // namespace
}  // namespace pirela::sessao
