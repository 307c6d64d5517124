#include "apoio_de_atualizacao.hpp"
#include "api_de_teste.hpp"
#include "atualizacao/atualizacao.hpp"
#include "atualizacao/pendente.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <thread>

extern char** environ;

namespace pirela::atualizacao {
namespace {

using apoio::ApiDeTeste;
using teste::ChaveDeTeste;
using teste::PastaTemporaria;
using nlohmann::json;

constexpr const char* kManifesto = "/downloads/atualizacao.json";
constexpr const char* kPacote = "/pacotes/Pirela.AppImage";

std::string texto_de(const Resultado<Json>& r) { return r.ok() ? r.valor().dump() : para_json(r.erro()).dump(); }

// Waits for a file to appear, within a bound.
bool esperar_arquivo(const std::filesystem::path& arquivo) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < limite) {
    if (std::filesystem::exists(arquivo)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int porta_fechada() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

class Comandos : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    api_ = new ApiDeTeste;
    chave_ = new ChaveDeTeste;
    instalador_ = new std::string(teste::pacote_instalador());
    assinatura_ = new std::string(chave_->assinar(*instalador_));
  }
  static void TearDownTestSuite() {
    delete api_;
    delete chave_;
    delete instalador_;
    delete assinatura_;
  }

  void SetUp() override {
    api_->limpar();
    // Installers are written under TMPDIR: a private one shows what was written.
    setenv("TMPDIR", tmp_.caminho().c_str(), 1);
    setenv("PIRELA_TESTE_REGISTRO", registro().c_str(), 1);
    setenv("PIRELA_TESTE_LIMPEZA", marca().c_str(), 1);
  }

  std::filesystem::path registro() const { return pasta_.caminho() / "registro"; }
  std::filesystem::path marca() const { return pasta_.caminho() / "limpo"; }
  std::string endereco(const std::string& caminho) const { return api_->base() + caminho; }

  AjustesDoAtualizador ajustes() {
    AjustesDoAtualizador a;
    a.enderecos = {endereco(kManifesto)};
    a.chave_publica = chave_->publica();
    a.versao_em_execucao = "0.3.4";
    a.argumentos = {"--oculto"};
    a.ca_extra = api_->ca();
    a.limpar_antes_de_sair = [this] {
      limpezas_++;
      teste::gravar(marca(), "limpo");
    };
    a.encerrar = [this] { encerramentos_++; };
    return a;
  }

  static json manifesto(const std::string& versao, const json& notas = "Novidades", const std::string& assinatura = "") {
    json m = {{"version", versao}, {"pub_date", "2026-12-31T00:00:00Z"}};
    if (!notas.is_null()) m["notes"] = notas;
    m["platforms"] = {{"linux-x86_64",
                       {{"url", api_->base() + kPacote}, {"signature", assinatura.empty() ? *assinatura_ : assinatura}}}};
    return m;
  }

  static void publicar(const json& m) {
    api_->regra({{"metodo", "GET"}, {"caminho", kManifesto}, {"status", 200}, {"corpo", m}});
  }
  static void servir_pacote(const std::string& bytes, json extra = json::object()) {
    json r = {{"metodo", "GET"}, {"caminho", kPacote}, {"status", 200}, {"corpo_base64", teste::base64(bytes)},
              {"cabecalhos", {{"Content-Type", "application/octet-stream"}}}};
    r.update(extra);
    api_->regra(r);
  }

  std::vector<json> pedidos_a(const std::string& caminho) const {
    std::vector<json> v;
    for (const auto& r : api_->requisicoes())
      if (r["caminho"] == caminho) v.push_back(r);
    return v;
  }

  static std::string cabecalho(const json& pedido, const std::string& nome) {
    for (const auto& par : pedido["cabecalhos"])
      if (strcasecmp(par[0].get<std::string>().c_str(), nome.c_str()) == 0) return par[1];
    return {};
  }

  bool nada_gravado() const { return std::filesystem::is_empty(tmp_.caminho()); }

  static ApiDeTeste* api_;
  static ChaveDeTeste* chave_;
  static std::string* instalador_;
  static std::string* assinatura_;
  PastaTemporaria pasta_, tmp_;
  std::atomic<int> limpezas_ = 0, encerramentos_ = 0;
};
ApiDeTeste* Comandos::api_ = nullptr;
ChaveDeTeste* Comandos::chave_ = nullptr;
std::string* Comandos::instalador_ = nullptr;
std::string* Comandos::assinatura_ = nullptr;

// --- check ----------------------------------------------------------------

struct CasoDeVerificacao {
  const char* nome;
  json regra;  // the manifest's answer
  std::string esperado;
};

void PrintTo(const CasoDeVerificacao& c, std::ostream* os) { *os << c.nome; }

class Verificacao : public Comandos, public ::testing::WithParamInterface<CasoDeVerificacao> {};

TEST_P(Verificacao, AnswersTheSummaryOrNull) {
  auto regra = GetParam().regra;
  regra["metodo"] = "GET";
  regra["caminho"] = kManifesto;
  if (regra.contains("corpo") && regra["corpo"].is_object() && regra["corpo"].contains("version") &&
      !regra["corpo"].contains("url") && !regra["corpo"].contains("platforms")) {
    regra["corpo"]["url"] = api_->base() + kPacote;
    regra["corpo"]["signature"] = *assinatura_;
  }
  api_->regra(regra);
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  EXPECT_EQ(texto_de(atualizacao_verificar(servico, pendente)), GetParam().esperado);
  EXPECT_EQ(pendente.tomar().has_value(), GetParam().esperado != "null");
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Verificacao,
    ::testing::Values(
        CasoDeVerificacao{"newer", {{"corpo", {{"version", "0.4.0"}, {"notes", "Novidades \"já\""}}}},
                          R"({"versao":"0.4.0","notas":"Novidades \"já\""})"},
        CasoDeVerificacao{"without_notes", {{"corpo", {{"version", "1.0.0-rc.1"}}}},
                          R"({"versao":"1.0.0-rc.1","notas":null})"},
        CasoDeVerificacao{"empty_notes", {{"corpo", {{"version", "0.3.5"}, {"notes", ""}}}},
                          R"({"versao":"0.3.5","notas":""})"},
        CasoDeVerificacao{"same_version", {{"corpo", {{"version", "0.3.4"}}}}, "null"},
        CasoDeVerificacao{"older_version", {{"corpo", {{"version", "0.2.9"}}}}, "null"},
        CasoDeVerificacao{"unreadable_version", {{"corpo", {{"version", "quatro"}}}}, "null"},
        CasoDeVerificacao{"nothing_published_204", {{"status", 204}}, "null"},
        CasoDeVerificacao{"not_found_404", {{"status", 404}, {"corpo", {{"version", "9.0.0"}}}}, "null"},
        CasoDeVerificacao{"server_error_500", {{"status", 500}}, "null"},
        CasoDeVerificacao{"not_json", {{"corpo", "<html>atualizacao</html>"}}, "null"},
        CasoDeVerificacao{"lacks_signature",
                          {{"corpo", {{"version", "0.4.0"}, {"url", "https://127.0.0.1/x"}}}}, "null"},
        CasoDeVerificacao{"connection_dropped", {{"acao", "fechar"}}, "null"},
        CasoDeVerificacao{"body_cut_off", {{"acao", "cortar"}, {"corpo", {{"version", "0.4.0"}}}}, "null"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Comandos, NotesAreCutAtFiveHundredCharacters) {
  struct Caso {
    std::string notas;
    std::size_t caracteres, bytes;
  } casos[] = {{std::string(500, 'a'), 500, 500}, {std::string(501, 'a'), 500, 500}, {[] {
                                                                                          std::string s;
                                                                                          for (int i = 0; i < 600; ++i) s += "ç";
                                                                                          return s;
                                                                                        }(),
                                                                                        500, 1000}};
  ServicoDeAtualizacao servico(ajustes());
  for (const auto& c : casos) {
    api_->limpar();
    publicar(manifesto("0.4.0", c.notas));
    Pendente pendente;
    auto r = atualizacao_verificar(servico, pendente);
    ASSERT_TRUE(r.ok() && r.valor().is_object());
    const auto notas = r.valor()["notas"].get<std::string>();
    EXPECT_EQ(notas.size(), c.bytes);
    EXPECT_EQ(c.notas.compare(0, notas.size(), notas), 0);
    EXPECT_EQ(r.valor().dump().find(' '), std::string::npos);
    // The pending update keeps its notes whole.
    EXPECT_EQ(pendente.tomar()->notas, c.notas);
  }
}

TEST_F(Comandos, CheckAsksOnceWithItsOwnHeaders) {
  publicar(manifesto("0.4.0"));
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  auto pedidos = api_->requisicoes();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["metodo"], "GET");
  EXPECT_EQ(pedidos[0]["url"], std::string("/api/v1") + kManifesto);
  EXPECT_EQ(cabecalho(pedidos[0], "user-agent"), "pirela-atualizador/0.3.4");
  EXPECT_EQ(cabecalho(pedidos[0], "accept"), "application/json");
}

TEST_F(Comandos, FailedOrEmptyCheckLeavesThePendingUpdate) {
  Pendente pendente;
  pendente.guardar({"0.9.0", "antiga", "https://127.0.0.1/antiga", "assinatura"});
  auto sem_https = ajustes();
  sem_https.enderecos = {"http://127.0.0.1:" + std::to_string(api_->porta()) + "/api/v1" + kManifesto};
  auto inalcancavel = ajustes();
  inalcancavel.enderecos = {"https://127.0.0.1:" + std::to_string(porta_fechada()) + kManifesto};
  auto sem_endereco = ajustes();
  sem_endereco.enderecos = {};
  api_->regra({{"metodo", "GET"}, {"caminho", kManifesto}, {"status", 204}});
  for (auto* a : {&sem_https, &inalcancavel, &sem_endereco}) {
    ServicoDeAtualizacao servico(std::move(*a));
    EXPECT_EQ(texto_de(atualizacao_verificar(servico, pendente)), "null");
  }
  // The refused http endpoint was never asked.
  EXPECT_TRUE(api_->requisicoes().empty());
  ServicoDeAtualizacao servico(ajustes());
  EXPECT_EQ(texto_de(atualizacao_verificar(servico, pendente)), "null");
  EXPECT_EQ(api_->requisicoes().size(), 1u);
  auto guardada = pendente.tomar();
  ASSERT_TRUE(guardada);
  EXPECT_EQ(guardada->versao, "0.9.0");
}

TEST_F(Comandos, OfTwoConcurrentChecksTheLastToFinishIsPending) {
  // The first request answers late, so its update is stored last.
  api_->regra({{"metodo", "GET"}, {"caminho", kManifesto}, {"status", 200}, {"corpo", manifesto("0.5.0")},
               {"atraso_ms", 3000}, {"vezes", 1}});
  publicar(manifesto("0.6.0"));
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  auto a = std::async(std::launch::async, [&] { return texto_de(atualizacao_verificar(servico, pendente)); });
  // The second starts once the first request is at the server.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (api_->requisicoes().empty() && std::chrono::steady_clock::now() < limite)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto b = std::async(std::launch::async, [&] { return texto_de(atualizacao_verificar(servico, pendente)); });
  EXPECT_EQ(b.get(), R"({"versao":"0.6.0","notas":"Novidades"})");
  EXPECT_EQ(a.get(), R"({"versao":"0.5.0","notas":"Novidades"})");
  EXPECT_EQ(pendente.tomar()->versao, "0.5.0");
}

// --- install --------------------------------------------------------------

TEST_F(Comandos, InstallWithNothingPendingMakesNoRequest) {
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"SEM_ATUALIZACAO"})");
  publicar(manifesto("0.3.4"));
  EXPECT_EQ(texto_de(atualizacao_verificar(servico, pendente)), "null");
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"SEM_ATUALIZACAO"})");
  EXPECT_TRUE(pedidos_a(kPacote).empty());
}

TEST_F(Comandos, FailedDownloadIsNotPutBack) {
  publicar(manifesto("0.4.0"));
  api_->regra({{"metodo", "GET"}, {"caminho", kPacote}, {"status", 404}});
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"FALHOU"})");
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"SEM_ATUALIZACAO"})");
  EXPECT_EQ(pedidos_a(kPacote).size(), 1u);
  // A new check finds it again.
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"FALHOU"})");
  EXPECT_TRUE(nada_gravado());
}

struct CasoDePacote {
  const char* nome;
  enum { adulterado, outra_chave, nao_instalador, cortado, fechado, erro_500 } tipo;
};

void PrintTo(const CasoDePacote& c, std::ostream* os) { *os << c.nome; }

class PacoteRecusado : public Comandos, public ::testing::WithParamInterface<CasoDePacote> {};

TEST_P(PacoteRecusado, FailsAndStartsNothing) {
  std::string bytes = *instalador_;
  std::string assinatura = *assinatura_;
  json extra = json::object();
  switch (GetParam().tipo) {
    case CasoDePacote::adulterado: bytes[bytes.size() / 2] ^= 0x20; break;
    case CasoDePacote::outra_chave: assinatura = ChaveDeTeste().assinar(bytes); break;
    case CasoDePacote::nao_instalador:
      bytes = "#!/bin/sh\ntouch \"$PIRELA_TESTE_REGISTRO\"\n";
      assinatura = chave_->assinar(bytes);
      break;
    case CasoDePacote::cortado: extra = {{"acao", "cortar"}}; break;
    case CasoDePacote::fechado: extra = {{"acao", "fechar"}}; break;
    case CasoDePacote::erro_500: extra = {{"status", 500}}; break;
  }
  publicar(manifesto("0.4.0", "Novidades", assinatura));
  servir_pacote(bytes, extra);
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"FALHOU"})");
  EXPECT_FALSE(pendente.tomar().has_value());
  EXPECT_TRUE(nada_gravado());
  EXPECT_FALSE(std::filesystem::exists(registro()));
  EXPECT_EQ(limpezas_, 0);
  EXPECT_EQ(encerramentos_, 0);
}

INSTANTIATE_TEST_SUITE_P(Tabela, PacoteRecusado,
                         ::testing::Values(CasoDePacote{"tampered", CasoDePacote::adulterado},
                                           CasoDePacote{"signed_by_another_key", CasoDePacote::outra_chave},
                                           CasoDePacote{"signed_but_no_installer", CasoDePacote::nao_instalador},
                                           CasoDePacote{"download_cut_off", CasoDePacote::cortado},
                                           CasoDePacote{"connection_dropped", CasoDePacote::fechado},
                                           CasoDePacote{"server_error", CasoDePacote::erro_500}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Failures after verification: the installer cannot be written out, or the
// system refuses to start it (clean-up has run by then; the program goes on).
TEST_F(Comandos, InstallerNotWrittenOrNotStartedFails) {
  std::string falso = std::string("\x7f" "ELF\x02\x01\x01\x00" "AI\x02", 11) + std::string(64, '\0');
  struct Caso {
    const char* nome;
    std::string pacote;
    bool sem_pasta;
    int limpezas;
  } casos[] = {{"no_temporary_folder", *instalador_, true, 0}, {"not_executable", falso, false, 1}};
  for (const auto& c : casos) {
    api_->limpar();
    limpezas_ = 0;
    publicar(manifesto("0.4.0", "Novidades", chave_->assinar(c.pacote)));
    servir_pacote(c.pacote);
    ServicoDeAtualizacao servico(ajustes());
    Pendente pendente;
    ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null") << c.nome;
    const auto ausente = (tmp_.caminho() / "nao-existe").string();
    if (c.sem_pasta) setenv("TMPDIR", ausente.c_str(), 1);
    EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), R"({"codigo":"FALHOU"})") << c.nome;
    setenv("TMPDIR", tmp_.caminho().c_str(), 1);
    EXPECT_EQ(limpezas_, c.limpezas) << c.nome;
    EXPECT_EQ(encerramentos_, 0) << c.nome;
    EXPECT_TRUE(nada_gravado()) << c.nome;
  }
}

TEST_F(Comandos, OfTwoConcurrentInstallsOneFindsNothing) {
  publicar(manifesto("0.4.0"));
  api_->regra({{"metodo", "GET"}, {"caminho", kPacote}, {"status", 404}, {"atraso_ms", 500}});
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  auto a = std::async(std::launch::async, [&] { return texto_de(atualizacao_instalar(servico, pendente)); });
  auto b = std::async(std::launch::async, [&] { return texto_de(atualizacao_instalar(servico, pendente)); });
  std::multiset<std::string> respostas = {a.get(), b.get()};
  EXPECT_EQ(respostas, (std::multiset<std::string>{R"({"codigo":"FALHOU"})", R"({"codigo":"SEM_ATUALIZACAO"})"}));
  EXPECT_EQ(pedidos_a(kPacote).size(), 1u);
}

TEST_F(Comandos, GoodPackageStartsTheInstallerPassively) {
  publicar(manifesto("0.4.0"));
  servir_pacote(*instalador_);
  ServicoDeAtualizacao servico(ajustes());
  Pendente pendente;
  ASSERT_NE(texto_de(atualizacao_verificar(servico, pendente)), "null");
  // With the injected end step the command comes back; the shell's never does.
  EXPECT_EQ(texto_de(atualizacao_instalar(servico, pendente)), "null");
  EXPECT_EQ(limpezas_, 1);
  EXPECT_EQ(encerramentos_, 1);
  ASSERT_TRUE(esperar_arquivo(registro()));
  EXPECT_EQ(teste::ler(registro()), "limpo=1\nstdin_tty=0 sessao_propria=1\n--passive\n--\n--oculto\n");
  auto pedidos = pedidos_a(kPacote);
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(cabecalho(pedidos[0], "accept"), "application/octet-stream");
  EXPECT_EQ(cabecalho(pedidos[0], "user-agent"), "pirela-atualizador/0.3.4");
}

// The real end step, in a child process: the installer starts and the program
// ends with code 0 without answering.
TEST_F(Comandos, SuccessfulInstallEndsTheProgramWithCodeZero) {
  publicar(manifesto("0.4.0"));
  servir_pacote(*instalador_);
  int saida[2];
  ASSERT_EQ(pipe2(saida, O_CLOEXEC), 0);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, saida[1], STDOUT_FILENO);
  std::vector<std::string> args = {PIRELA_PROGRAMA_DE_TESTE, endereco(kManifesto), api_->ca(), chave_->publica(),
                                   marca().string(), "--oculto", "a b"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&acoes);
  close(saida[1]);
  std::string lido;
  char buf[512];
  for (ssize_t n; (n = read(saida[0], buf, sizeof buf)) > 0;) lido.append(buf, static_cast<std::size_t>(n));
  close(saida[0]);
  int estado = 0;
  ASSERT_EQ(waitpid(pid, &estado, 0), pid);
  ASSERT_TRUE(WIFEXITED(estado));
  EXPECT_EQ(WEXITSTATUS(estado), 0);
  // Only the check's summary was written; the install answered nothing.
  EXPECT_EQ(lido, "{\"versao\":\"0.4.0\",\"notas\":\"Novidades\"}\n");
  ASSERT_TRUE(esperar_arquivo(registro()));
  EXPECT_EQ(teste::ler(registro()), "limpo=1\nstdin_tty=0 sessao_propria=1\n--passive\n--\n--oculto\na b\n");
}

}  // namespace
}  // namespace pirela::atualizacao
