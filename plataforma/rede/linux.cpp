// libcurl backend: one easy handle per client, verification always on.
#include "rede/rede.hpp"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
#include <map>
#include <mutex>

namespace pirela::rede {

namespace {

struct LiberaCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberaLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct LiberaBio {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaX509 {
  void operator()(X509* x) const { X509_free(x); }
};

void iniciar_curl() {
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct LiberaLoja {
  void operator()(X509_STORE* l) const { X509_STORE_free(l); }
};

// The trust store: the system's roots (looked up on demand in the hashed
// certificate folder) plus the extra bundle. Built once per bundle and
// shared read-only by every client, so a new client per request does not
// parse the whole system bundle again.
X509_STORE* loja_de_confianca(const std::string& ca_extra) {
  static std::mutex trava;
  static std::map<std::string, std::unique_ptr<X509_STORE, LiberaLoja>> lojas;
  std::lock_guard<std::mutex> guarda(trava);
  auto& loja = lojas[ca_extra];
  if (loja) return loja.get();
  std::unique_ptr<X509_STORE, LiberaLoja> nova(X509_STORE_new());
  if (!nova || X509_STORE_set_default_paths(nova.get()) != 1) return nullptr;
  if (!ca_extra.empty()) {
    std::unique_ptr<BIO, LiberaBio> arquivo(BIO_new_file(ca_extra.c_str(), "r"));
    if (!arquivo) return nullptr;
    int somados = 0;
    for (;;) {
      std::unique_ptr<X509, LiberaX509> cert(PEM_read_bio_X509(arquivo.get(), nullptr, nullptr, nullptr));
      if (!cert) break;
      if (X509_STORE_add_cert(nova.get(), cert.get()) == 1) ++somados;
    }
    if (somados == 0) return nullptr;
  }
  ERR_clear_error();
  loja = std::move(nova);
  return loja.get();
}

CURLcode usar_loja(CURL*, void* contexto_ssl, void* loja) {
  SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(contexto_ssl), static_cast<X509_STORE*>(loja));
  return CURLE_OK;
}

struct Recepcao {
  std::string corpo;
  bool ler_corpo = true;
  bool cabeca_chegou = false;
  CURL* curl = nullptr;
};

size_t receber_corpo(char* dados, size_t, size_t n, void* usuario) {
  auto* r = static_cast<Recepcao*>(usuario);
  if (!r->ler_corpo) return 0;
  r->corpo.append(dados, n);
  return n;
}

size_t receber_cabecalho(char* dados, size_t, size_t n, void* usuario) {
  auto* r = static_cast<Recepcao*>(usuario);
  const bool linha_vazia = (n == 2 && dados[0] == '\r' && dados[1] == '\n') || (n == 1 && dados[0] == '\n');
  if (linha_vazia) {
    long status = 0;
    curl_easy_getinfo(r->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      r->cabeca_chegou = true;
      // Stopping here ends the exchange without reading the body.
      if (!r->ler_corpo) return 0;
    }
  }
  return n;
}

}  // namespace

bool valor_de_cabecalho_valido(const std::string& valor) {
  for (unsigned char c : valor) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

struct Cliente::Estado {
  std::unique_ptr<CURL, LiberaCurl> curl;
  bool usado = false;
};

Cliente::Cliente(std::unique_ptr<Estado> e) : estado_(std::move(e)) {}
Cliente::Cliente(Cliente&&) noexcept = default;
Cliente& Cliente::operator=(Cliente&&) noexcept = default;
Cliente::~Cliente() = default;

std::optional<Cliente> Cliente::criar(const Configuracao& config) {
  iniciar_curl();
  auto estado = std::make_unique<Estado>();
  estado->curl.reset(curl_easy_init());
  if (!estado->curl) return std::nullopt;
  CURL* c = estado->curl.get();
  bool ok = curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (config.prazo) {
    ok = ok && curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(config.prazo->count())) == CURLE_OK;
  }
  X509_STORE* loja = loja_de_confianca(config.ca_extra);
  if (!loja) return std::nullopt;
  // curl loads no bundle of its own; the shared store replaces it.
  ok = ok && curl_easy_setopt(c, CURLOPT_CAINFO, nullptr) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_CAPATH, nullptr) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, usar_loja) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, loja) == CURLE_OK;
  if (!ok) return std::nullopt;
  return Cliente(std::move(estado));
}

Troca Cliente::enviar(const Requisicao& req) {
  // A second request would reuse the first one's connection.
  if (!estado_ || !estado_->curl || estado_->usado) return FalhaDeRede::sem_resposta;
  estado_->usado = true;
  for (const auto& [nome, valor] : req.cabecalhos) {
    if (!valor_de_cabecalho_valido(nome) || !valor_de_cabecalho_valido(valor)) {
      return FalhaDeRede::cabecalho_invalido;
    }
  }
  CURL* c = estado_->curl.get();
  Recepcao rec;
  rec.ler_corpo = req.ler_corpo;
  rec.curl = c;

  std::unique_ptr<curl_slist, LiberaLista> lista;
  auto somar = [&lista](const std::string& linha) {
    curl_slist* nova = curl_slist_append(lista.get(), linha.c_str());
    if (!nova) return false;
    (void)lista.release();
    lista.reset(nova);
    return true;
  };
  bool ok = true;
  for (const auto& [nome, valor] : req.cabecalhos) {
    // "Name;" is curl's way of sending a header whose value is empty.
    ok = ok && somar(valor.empty() ? nome + ";" : nome + ": " + valor);
  }
  ok = ok && curl_easy_setopt(c, CURLOPT_URL, req.url.c_str()) == CURLE_OK;
  if (req.metodo == "POST") {
    static const std::string vazio;
    const std::string& enviado = req.corpo ? *req.corpo : vazio;
    ok = ok && curl_easy_setopt(c, CURLOPT_POST, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(enviado.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_POSTFIELDS, enviado.data()) == CURLE_OK;
    // No form type of curl's own, and no 100-continue round trip.
    if (!req.corpo) ok = ok && somar("Content-Type:");
    ok = ok && somar("Expect:");
  } else if (req.metodo == "GET") {
    ok = ok && curl_easy_setopt(c, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  } else {
    ok = false;
  }
  if (lista) ok = ok && curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receber_corpo) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_WRITEDATA, &rec) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, receber_cabecalho) == CURLE_OK;
  ok = ok && curl_easy_setopt(c, CURLOPT_HEADERDATA, &rec) == CURLE_OK;
  if (!ok) return FalhaDeRede::sem_resposta;

  const CURLcode resultado = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  const bool parou_na_cabeca = !req.ler_corpo && rec.cabeca_chegou && resultado == CURLE_WRITE_ERROR;
  if (resultado != CURLE_OK && !parou_na_cabeca) return FalhaDeRede::sem_resposta;
  if (status < 0 || status > 0xFFFF) return FalhaDeRede::sem_resposta;
  return Resposta{static_cast<std::uint16_t>(status), std::move(rec.corpo)};
}

}  // namespace pirela::rede
