#include "api_de_teste.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

extern char** environ;

namespace pirela::apoio {

namespace {

[[noreturn]] void desistir(const std::string& porque) {
  std::fprintf(stderr, "api de teste: %s\n", porque.c_str());
  std::abort();
}

pid_t lancar(const std::vector<std::string>& args, int entrada, int saida) {
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  if (entrada >= 0) posix_spawn_file_actions_adddup2(&acoes, entrada, STDIN_FILENO);
  if (saida >= 0) posix_spawn_file_actions_adddup2(&acoes, saida, STDOUT_FILENO);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int erro = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  return erro == 0 ? pid : -1;
}

size_t juntar(char* dados, size_t, size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(dados, n);
  return n;
}

}  // namespace

ApiDeTeste::ApiDeTeste() {
  char modelo[] = "/tmp/pirela-api-XXXXXX";
  if (!mkdtemp(modelo)) desistir("mkdtemp");
  pasta_ = modelo;

  const pid_t ca = lancar({std::string(PIRELA_APOIO_PASTA) + "/ca-de-teste", pasta_}, -1, -1);
  int estado = 0;
  if (ca < 0 || waitpid(ca, &estado, 0) != ca || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
    desistir("ca-de-teste falhou");
  }

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) desistir("pipe");
  pid_ = lancar({PIRELA_NODE, std::string(PIRELA_APOIO_PASTA) + "/api-de-teste.mjs", "--certificados", pasta_}, in[0],
                out[1]);
  close(in[0]);
  close(out[1]);
  entrada_ = in[1];
  if (pid_ < 0) desistir("node não iniciou");

  std::string lido;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (lido.find('\n') == std::string::npos) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (resta.count() <= 0) desistir("sem porta a tempo");
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(resta.count())) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) desistir("o servidor terminou antes de dar a porta");
    lido.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  if (lido.rfind("porta=", 0) != 0) desistir("saída inesperada: " + lido);
  porta_ = std::atoi(lido.c_str() + 6);
  if (porta_ <= 0) desistir("porta inválida");
}

ApiDeTeste::~ApiDeTeste() {
  if (entrada_ >= 0) close(entrada_);
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int estado = 0;
    waitpid(pid_, &estado, 0);
  }
  std::error_code ec;
  std::filesystem::remove_all(pasta_, ec);
}

std::string ApiDeTeste::base() const { return "https://127.0.0.1:" + std::to_string(porta_) + "/api/v1"; }

nlohmann::json ApiDeTeste::controlar(const std::string& metodo, const std::string& caminho,
                                     const std::string& corpo) const {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
  if (!c) desistir("curl");
  const std::string url = "https://127.0.0.1:" + std::to_string(porta_) + caminho;
  const std::string ca_pem = ca();
  std::string resposta;
  curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.get(), CURLOPT_CAINFO, ca_pem.c_str());
  curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, 10000L);
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, juntar);
  curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &resposta);
  if (metodo == "POST") {
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(corpo.size()));
    curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, corpo.c_str());
  }
  if (curl_easy_perform(c.get()) != CURLE_OK) desistir("controle " + caminho + " sem resposta");
  try {
    return nlohmann::json::parse(resposta);
  } catch (const nlohmann::json::exception&) {
    desistir("controle " + caminho + ": resposta ilegível");
  }
}

void ApiDeTeste::roteiro(const nlohmann::json& regras) {
  controlar("POST", "/__controle/roteiro", nlohmann::json{{"regras", regras}}.dump());
}
void ApiDeTeste::regra(const nlohmann::json& r) { controlar("POST", "/__controle/regra", r.dump()); }
nlohmann::json ApiDeTeste::requisicoes() const { return controlar("GET", "/__controle/requisicoes", ""); }
void ApiDeTeste::limpar() { controlar("POST", "/__controle/limpar", "{}"); }

}  // namespace pirela::apoio
