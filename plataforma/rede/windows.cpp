// WinHTTP backend: one session per client, https only, verification always on.
// The extra CA: the system's own check is kept for every other failure, and a
// chain that ends at a root of the bundle is accepted by checking it here,
// after the handshake and before any byte of the request is sent.
#include "rede/rede.hpp"
#include "rede/confianca_windows.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace pirela::rede {
namespace {

struct LiberaInternet {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Internet = std::unique_ptr<void, LiberaInternet>;

struct LiberaLoja {
  void operator()(HCERTSTORE l) const { CertCloseStore(l, 0); }
};
using Loja = std::unique_ptr<void, LiberaLoja>;

struct LiberaContexto {
  void operator()(PCCERT_CONTEXT c) const { CertFreeCertificateContext(c); }
};
struct LiberaCadeia {
  void operator()(PCCERT_CHAIN_CONTEXT c) const { CertFreeCertificateChain(c); }
};

// The bundle's certificates in a store of their own; none when the file
// cannot be read or holds no certificate.
Loja ler_pacote(const std::string& caminho) {
  auto largo = texto::utf16(caminho);
  if (!largo) return nullptr;
  std::ifstream arquivo(std::filesystem::path(*largo), std::ios::binary);
  if (!arquivo) return nullptr;
  std::stringstream s;
  s << arquivo.rdbuf();
  const std::string pem = s.str();
  Loja loja(CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr));
  if (!loja) return nullptr;
  constexpr std::string_view kInicio = "-----BEGIN CERTIFICATE-----";
  constexpr std::string_view kFim = "-----END CERTIFICATE-----";
  int somados = 0;
  for (std::size_t pos = pem.find(kInicio); pos != std::string::npos; pos = pem.find(kInicio, pos)) {
    const std::size_t fim = pem.find(kFim, pos);
    if (fim == std::string::npos) break;
    const std::string bloco = pem.substr(pos, fim + kFim.size() - pos);
    pos = fim + kFim.size();
    DWORD tamanho = 0;
    if (!CryptStringToBinaryA(bloco.c_str(), static_cast<DWORD>(bloco.size()), CRYPT_STRING_BASE64HEADER, nullptr,
                              &tamanho, nullptr, nullptr))
      continue;
    std::vector<BYTE> der(tamanho);
    if (!CryptStringToBinaryA(bloco.c_str(), static_cast<DWORD>(bloco.size()), CRYPT_STRING_BASE64HEADER, der.data(),
                              &tamanho, nullptr, nullptr))
      continue;
    if (CertAddEncodedCertificateToStore(loja.get(), X509_ASN_ENCODING, der.data(), tamanho,
                                         CERT_STORE_ADD_REPLACE_EXISTING, nullptr))
      ++somados;
  }
  return somados > 0 ? std::move(loja) : nullptr;
}

bool na_loja(HCERTSTORE loja, PCCERT_CONTEXT cert) {
  PCCERT_CONTEXT achado = CertFindCertificateInStore(loja, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, cert, nullptr);
  if (!achado) return false;
  CertFreeCertificateContext(achado);
  return true;
}

// The server's chain, built with the bundle beside the system's stores: good
// when the system trusts it, or when its only fault is a root the system does
// not know that is one of the bundle's.
bool cadeia_aceita(HINTERNET pedido, HCERTSTORE extra, const std::wstring& host) {
  PCCERT_CONTEXT bruto = nullptr;
  DWORD tamanho = sizeof bruto;
  if (!WinHttpQueryOption(pedido, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &bruto, &tamanho) || !bruto) return false;
  std::unique_ptr<const CERT_CONTEXT, LiberaContexto> servidor(bruto);
  CERT_CHAIN_PARA parametros{};
  parametros.cbSize = sizeof parametros;
  LPSTR usos[] = {const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH)};
  parametros.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
  parametros.RequestedUsage.Usage.cUsageIdentifier = 1;
  parametros.RequestedUsage.Usage.rgpszUsageIdentifier = usos;
  PCCERT_CHAIN_CONTEXT cadeia_bruta = nullptr;
  if (!CertGetCertificateChain(nullptr, servidor.get(), nullptr, extra, &parametros, 0, nullptr, &cadeia_bruta))
    return false;
  std::unique_ptr<const CERT_CHAIN_CONTEXT, LiberaCadeia> cadeia(cadeia_bruta);
  if (cadeia->cChain < 1 || cadeia->rgpChain[0]->cElement < 1) return false;
  const CERT_SIMPLE_CHAIN* simples = cadeia->rgpChain[0];
  PCCERT_CONTEXT raiz = simples->rgpElement[simples->cElement - 1]->pCertContext;
  const bool raiz_do_pacote = na_loja(extra, raiz);
  // Only an unknown root is forgiven, and only one of the bundle's: a chain
  // that stops short, has expired or was revoked is not.
  DWORD erros = cadeia->TrustStatus.dwErrorStatus;
  if (raiz_do_pacote) erros &= ~static_cast<DWORD>(CERT_TRUST_IS_UNTRUSTED_ROOT);
  if (erros != CERT_TRUST_NO_ERROR) return false;

  SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
  ssl.cbSize = sizeof ssl;
  ssl.dwAuthType = AUTHTYPE_SERVER;
  ssl.pwszServerName = const_cast<wchar_t*>(host.c_str());
  CERT_CHAIN_POLICY_PARA politica{};
  politica.cbSize = sizeof politica;
  politica.pvExtraPolicyPara = &ssl;
  if (raiz_do_pacote) politica.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG;
  CERT_CHAIN_POLICY_STATUS estado{};
  estado.cbSize = sizeof estado;
  return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, cadeia.get(), &politica, &estado) &&
         estado.dwError == ERROR_SUCCESS;
}

void CALLBACK ao_estado(HINTERNET pedido, DWORD_PTR contexto, DWORD estado, LPVOID, DWORD) {
  if (estado != WINHTTP_CALLBACK_STATUS_SENDING_REQUEST || !contexto) return;
  auto* v = reinterpret_cast<VerificacaoExtra*>(contexto);
  if (!cadeia_aceita(pedido, static_cast<HCERTSTORE>(v->extra), v->host)) {
    v->recusada = true;
    // Closing the request here ends it before anything is written.
    WinHttpCloseHandle(pedido);
  }
}

// WinHTTP takes header lines as UTF-16 and writes UTF-8 text back as the same
// bytes; other bytes go one code unit each.
std::wstring largo(const std::string& s) {
  if (auto w = texto::utf16(s)) return *w;
  std::wstring w;
  w.reserve(s.size());
  for (unsigned char c : s) w += static_cast<wchar_t>(c);
  return w;
}

}  // namespace

std::shared_ptr<void> ler_pacote_de_cas(const std::string& caminho) {
  Loja loja = ler_pacote(caminho);
  if (!loja) return nullptr;
  return std::shared_ptr<void>(loja.release(), LiberaLoja{});
}

bool verificar_com_extra(HINTERNET pedido, VerificacaoExtra& verificacao) {
  DWORD desconhecida = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
  DWORD_PTR contexto = reinterpret_cast<DWORD_PTR>(&verificacao);
  return WinHttpSetOption(pedido, WINHTTP_OPTION_SECURITY_FLAGS, &desconhecida, sizeof desconhecida) &&
         WinHttpSetStatusCallback(pedido, ao_estado, WINHTTP_CALLBACK_FLAG_SEND_REQUEST, 0) !=
             WINHTTP_INVALID_STATUS_CALLBACK &&
         WinHttpSetOption(pedido, WINHTTP_OPTION_CONTEXT_VALUE, &contexto, sizeof contexto);
}

bool valor_de_cabecalho_valido(const std::string& valor) {
  for (unsigned char c : valor) {
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

struct Cliente::Estado {
  std::shared_ptr<void> sessao;  // shared with an exchange left running past its time
  std::shared_ptr<void> extra;
  std::optional<std::chrono::milliseconds> prazo;
  bool usado = false;
};

Cliente::Cliente(std::unique_ptr<Estado> e) : estado_(std::move(e)) {}
Cliente::Cliente(Cliente&&) noexcept = default;
Cliente& Cliente::operator=(Cliente&&) noexcept = default;
Cliente::~Cliente() = default;

std::optional<Cliente> Cliente::criar(const Configuracao& config) {
  auto estado = std::make_unique<Estado>();
  estado->prazo = config.prazo;
  if (!config.ca_extra.empty()) {
    estado->extra = ler_pacote_de_cas(config.ca_extra);
    // A bundle that cannot be read builds no client.
    if (!estado->extra) return std::nullopt;
  }
  HINTERNET sessao =
      WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  if (!sessao) return std::nullopt;
  estado->sessao = std::shared_ptr<void>(sessao, LiberaInternet{});
  return Cliente(std::move(estado));
}

namespace {

// One exchange and all it needs, shared by the caller and the thread that
// runs it, so it may outlive a caller whose time ran out.
struct Execucao {
  std::shared_ptr<void> sessao;
  std::shared_ptr<void> extra;
  std::optional<std::chrono::milliseconds> prazo;
  Requisicao req;
  std::wstring host;
  std::wstring caminho;
  INTERNET_PORT porta = 0;

  std::mutex trava;
  std::condition_variable pronto;
  std::optional<Troca> resultado;
  HINTERNET pedido = nullptr;  // open while the exchange runs
  bool abandonada = false;

  // Closes the request once, whoever gets there first.
  void fechar_pedido() {
    HINTERNET h = nullptr;
    {
      std::lock_guard<std::mutex> l(trava);
      h = std::exchange(pedido, nullptr);
    }
    if (h) WinHttpCloseHandle(h);
  }
};

Troca trocar(Execucao& e) {
  Internet conexao(WinHttpConnect(e.sessao.get(), e.host.c_str(), e.porta, 0));
  if (!conexao) return FalhaDeRede::sem_resposta;
  const std::wstring metodo = e.req.metodo == "POST" ? L"POST" : L"GET";
  HINTERNET pedido = WinHttpOpenRequest(conexao.get(), metodo.c_str(), e.caminho.c_str(), nullptr, WINHTTP_NO_REFERER,
                                        WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE);
  if (!pedido) return FalhaDeRede::sem_resposta;
  {
    std::lock_guard<std::mutex> l(e.trava);
    if (e.abandonada) {
      WinHttpCloseHandle(pedido);
      return FalhaDeRede::sem_resposta;
    }
    e.pedido = pedido;
  }
  struct Fecha {
    Execucao& e;
    ~Fecha() { e.fechar_pedido(); }
  } fecha{e};

  // What the other backend does not do either: follow redirects, keep
  // cookies, answer authentication challenges.
  DWORD nunca = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  DWORD sem = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
  bool ok = WinHttpSetOption(pedido, WINHTTP_OPTION_REDIRECT_POLICY, &nunca, sizeof nunca) &&
            WinHttpSetOption(pedido, WINHTTP_OPTION_DISABLE_FEATURE, &sem, sizeof sem);
  VerificacaoExtra verificacao{e.extra.get(), e.host, false};
  if (ok && e.extra) ok = verificar_com_extra(pedido, verificacao);
  std::wstring cabecalhos;
  for (const auto& [nome, valor] : e.req.cabecalhos) cabecalhos += largo(nome) + L": " + largo(valor) + L"\r\n";
  if (ok && !cabecalhos.empty())
    ok = WinHttpAddRequestHeaders(pedido, cabecalhos.c_str(), static_cast<DWORD>(cabecalhos.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD);
  if (!ok) return FalhaDeRede::sem_resposta;

  const std::string vazio;
  const std::string& corpo = e.req.metodo == "POST" && e.req.corpo ? *e.req.corpo : vazio;
  const BOOL enviado = WinHttpSendRequest(pedido, WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                                          corpo.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(corpo.data()),
                                          static_cast<DWORD>(corpo.size()), static_cast<DWORD>(corpo.size()), 0);
  if (verificacao.recusada) {
    // The check closed the handle itself.
    std::lock_guard<std::mutex> l(e.trava);
    e.pedido = nullptr;
    return FalhaDeRede::sem_resposta;
  }
  if (!enviado || !WinHttpReceiveResponse(pedido, nullptr)) return FalhaDeRede::sem_resposta;
  DWORD status = 0;
  DWORD tamanho = sizeof status;
  if (!WinHttpQueryHeaders(pedido, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &status, &tamanho, WINHTTP_NO_HEADER_INDEX) ||
      status > 0xFFFF)
    return FalhaDeRede::sem_resposta;
  Resposta resposta{static_cast<std::uint16_t>(status), {}};
  if (!e.req.ler_corpo) return resposta;
  for (;;) {
    DWORD disponivel = 0;
    if (!WinHttpQueryDataAvailable(pedido, &disponivel)) return FalhaDeRede::sem_resposta;
    if (disponivel == 0) break;
    const std::size_t antes = resposta.corpo.size();
    resposta.corpo.resize(antes + disponivel);
    DWORD lidos = 0;
    if (!WinHttpReadData(pedido, resposta.corpo.data() + antes, disponivel, &lidos)) return FalhaDeRede::sem_resposta;
    resposta.corpo.resize(antes + lidos);
  }
  // A connection dropped before the announced length is a broken transfer,
  // though some WinHTTP versions end the read without an error.
  wchar_t anunciado[32] = {};
  DWORD bytes = sizeof anunciado;
  if (WinHttpQueryHeaders(pedido, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, anunciado, &bytes,
                          WINHTTP_NO_HEADER_INDEX) &&
      std::wcstoull(anunciado, nullptr, 10) != resposta.corpo.size())
    return FalhaDeRede::sem_resposta;
  return resposta;
}

}  // namespace

Troca Cliente::enviar(const Requisicao& req) {
  // One request per client, as the other backend.
  if (!estado_ || !estado_->sessao || estado_->usado) return FalhaDeRede::sem_resposta;
  estado_->usado = true;
  for (const auto& [nome, valor] : req.cabecalhos) {
    if (!valor_de_cabecalho_valido(nome) || !valor_de_cabecalho_valido(valor)) return FalhaDeRede::cabecalho_invalido;
  }
  if (req.metodo != "GET" && req.metodo != "POST") return FalhaDeRede::sem_resposta;
  const auto url = texto::utf16(req.url);
  if (!url) return FalhaDeRede::sem_resposta;
  URL_COMPONENTS partes{};
  partes.dwStructSize = sizeof partes;
  partes.dwHostNameLength = static_cast<DWORD>(-1);
  partes.dwUrlPathLength = static_cast<DWORD>(-1);
  partes.dwExtraInfoLength = static_cast<DWORD>(-1);
  partes.dwSchemeLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url->c_str(), static_cast<DWORD>(url->size()), 0, &partes) ||
      partes.nScheme != INTERNET_SCHEME_HTTPS || partes.dwHostNameLength == 0)
    return FalhaDeRede::sem_resposta;

  auto e = std::make_shared<Execucao>();
  e->sessao = estado_->sessao;
  e->extra = estado_->extra;
  e->prazo = estado_->prazo;
  e->req = req;
  e->host.assign(partes.lpszHostName, partes.dwHostNameLength);
  e->caminho.assign(partes.lpszUrlPath, partes.dwUrlPathLength);
  e->caminho.append(partes.lpszExtraInfo, partes.dwExtraInfoLength);
  if (e->caminho.empty()) e->caminho = L"/";
  // No fragment goes on the wire.
  if (auto cerquilha = e->caminho.find(L'#'); cerquilha != std::wstring::npos) e->caminho.resize(cerquilha);
  e->porta = partes.nPort;
  if (!e->prazo) return trocar(*e);

  const int ms = static_cast<int>(std::min<std::int64_t>(e->prazo->count(), INT_MAX));
  WinHttpSetTimeouts(e->sessao.get(), ms, ms, ms, ms);
  // The total time runs on this thread: the exchange runs on one of its own,
  // and one that is late is closed (which ends its calls) and left behind.
  std::thread([e] {
    Troca t = trocar(*e);
    std::lock_guard<std::mutex> l(e->trava);
    e->resultado = std::move(t);
    e->pronto.notify_all();
  }).detach();
  std::unique_lock<std::mutex> l(e->trava);
  if (e->pronto.wait_for(l, *e->prazo, [&] { return e->resultado.has_value(); })) return std::move(*e->resultado);
  e->abandonada = true;
  l.unlock();
  e->fechar_pedido();
  return FalhaDeRede::sem_resposta;
}

}  // namespace pirela::rede
