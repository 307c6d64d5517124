// libcurl backend: one easy handle per client, verification always on.
#include "rede/rede.hpp"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstring>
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

// Adds the extra CA bundle to the store curl has already filled with the
// system's roots, so both are trusted.
CURLcode somar_ca_extra(CURL*, void* contexto_ssl, void* caminho) {
  auto* ctx = static_cast<SSL_CTX*>(contexto_ssl);
  X509_STORE* loja = SSL_CTX_get_cert_store(ctx);
  std::unique_ptr<BIO, LiberaBio> arquivo(BIO_new_file(static_cast<const char*>(caminho), "r"));
  if (!loja || !arquivo) return CURLE_SSL_CACERT_BADFILE;
  int somados = 0;
  for (;;) {
    std::unique_ptr<X509, LiberaX509> cert(PEM_read_bio_X509(arquivo.get(), nullptr, nullptr, nullptr));
    if (!cert) break;
    // A certificate already in the store is no failure.
    X509_STORE_add_cert(loja, cert.get());
    ++somados;
  }
  ERR_clear_error();
  return somados > 0 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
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
  std::string ca_extra;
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
  if (!config.ca_extra.empty()) {
    estado->ca_extra = config.ca_extra;
    ok = ok && curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, somar_ca_extra) == CURLE_OK;
    ok = ok && curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, estado->ca_extra.data()) == CURLE_OK;
  }
  if (!ok) return std::nullopt;
  return Cliente(std::move(estado));
}

Troca Cliente::enviar(const Requisicao& req) {
  if (!estado_ || !estado_->curl) return FalhaDeRede::sem_resposta;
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
