// Sign-in round trips per second through sessao_entrar (new client, TLS
// handshake, reading, keyring write) against a bare libcurl POST of the same
// body on a fresh handle, both against the stand-in API on loopback.
#include "api_de_teste.hpp"
#include "cofre/cofre.hpp"
#include "rede/rede.hpp"
#include "sessao/sessao.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Relogio = std::chrono::steady_clock;

size_t descartar(char*, size_t, size_t n, void*) { return n; }

bool post_cru(const std::string& url, const std::string& ca, const std::string& corpo) {
  std::unique_ptr<CURL, void (*)(CURL*)> c(curl_easy_init(), curl_easy_cleanup);
  curl_slist* cab = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(c.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.get(), CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, cab);
  curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, corpo.c_str());
  curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, descartar);
  const bool ok = curl_easy_perform(c.get()) == CURLE_OK;
  curl_slist_free_all(cab);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 200;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  pirela::apoio::ApiDeTeste api;
  pirela::sessao::Ambiente ambiente;
  ambiente.base_da_api = api.base();
  ambiente.ca_extra = api.ca();
  ambiente.servico_do_cofre = "br.com.pirela.app.bench." + std::to_string(getpid());
  const std::string corpo = R"({"codigo_mfa":null,"email":"ana@exemplo.com","plataforma":"windows","senha":"s3nha"})";

  // Warm both roads once so first-use costs stay out of the figures.
  if (!post_cru(api.base() + "/auth/login", api.ca(), corpo)) return std::puts("stand-in unreachable"), 1;
  auto primeiro = pirela::sessao::sessao_entrar(ambiente, "ana@exemplo.com", "s3nha", std::nullopt);
  if (!primeiro) return std::printf("sessao_entrar failed: %s (run inside scripts/com-servicos)\n", primeiro.erro().codigo.c_str()), 1;

  auto inicio = Relogio::now();
  for (int i = 0; i < n; ++i) {
    if (!post_cru(api.base() + "/auth/login", api.ca(), corpo)) return std::puts("bare POST failed"), 1;
  }
  const std::chrono::duration<double> cru = Relogio::now() - inicio;

  // The same POST through the command's own client (system roots plus the
  // extra CA), to tell the client's share from the reading and the keyring's.
  inicio = Relogio::now();
  for (int i = 0; i < n; ++i) {
    auto cliente = pirela::rede::Cliente::criar({ambiente.prazo, ambiente.ca_extra});
    pirela::rede::Requisicao req{"POST", api.base() + "/auth/login", {{"Content-Type", "application/json"}}, corpo};
    if (!cliente || !std::holds_alternative<pirela::rede::Resposta>(cliente->enviar(req))) {
      return std::puts("client POST failed"), 1;
    }
  }
  const std::chrono::duration<double> cliente = Relogio::now() - inicio;

  inicio = Relogio::now();
  for (int i = 0; i < n; ++i) {
    if (!pirela::sessao::sessao_entrar(ambiente, "ana@exemplo.com", "s3nha", std::nullopt)) {
      return std::puts("sessao_entrar failed"), 1;
    }
  }
  const std::chrono::duration<double> comando = Relogio::now() - inicio;

  // The keyring write alone: what the command adds beyond the exchange.
  auto entrada = pirela::cofre::abrir_entrada(ambiente.servico_do_cofre, "refresh");
  inicio = Relogio::now();
  for (int i = 0; i < n; ++i) {
    if (!entrada || !pirela::cofre::guardar(*entrada, "refresh-" + std::to_string(i))) return std::puts("keyring write failed"), 1;
  }
  const std::chrono::duration<double> cofre = Relogio::now() - inicio;
  if (entrada) (void)pirela::cofre::apagar(*entrada);

  std::printf("sign-in round trips: %d each\n", n);
  std::printf("  bare libcurl POST : %8.1f /s (%.3f ms each)\n", n / cru.count(), 1000 * cru.count() / n);
  std::printf("  command's client  : %8.1f /s (%.3f ms each)\n", n / cliente.count(), 1000 * cliente.count() / n);
  std::printf("  sessao_entrar     : %8.1f /s (%.3f ms each)\n", n / comando.count(), 1000 * comando.count() / n);
  std::printf("  keyring write     : %8.1f /s (%.3f ms each)\n", n / cofre.count(), 1000 * cofre.count() / n);
  std::printf("  command / bare time ratio: %.2f (overhead %.3f ms per sign-in)\n", comando.count() / cru.count(),
              1000 * (comando.count() - cru.count()) / n);
  return 0;
}
