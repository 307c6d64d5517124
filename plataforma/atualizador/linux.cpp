// Linux backend of the update service.
//
// Installer kind of this backend: "appimage", a self-contained ELF executable
// that carries the AppImage type-2 marker, the bytes 'A' 'I' 0x02 at offset 8.
// The program file's own marker is this same kind, so the manifest entry is
// looked up under "linux-<arch>-appimage", then "linux-<arch>". Install mode
// "passive" starts the installer with "--passive": it installs without asking
// anything and shows only its progress. The program's launch arguments follow
// a "--".
#include "atualizador/backend.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

extern char** environ;

namespace pirela::atualizacao::backend {
namespace {

constexpr std::string_view kMarcaDoPrograma = "appimage";
constexpr std::array<std::string_view, 1> kTiposConhecidos = {"appimage"};
constexpr std::string_view kSistema = "linux";
#if defined(__x86_64__)
constexpr std::string_view kArquitetura = "x86_64";
#elif defined(__aarch64__)
constexpr std::string_view kArquitetura = "aarch64";
#else
constexpr std::string_view kArquitetura = "desconhecida";
#endif

// The stall bounds: the download itself has no time-out, but a connection
// that cannot be made, or that carries nothing for a minute, is given up.
constexpr long kPrazoDeConexaoS = 30;
constexpr long kParadoS = 60;

}  // namespace

std::vector<std::string> chaves_da_plataforma() {
  std::string base = std::string(kSistema) + "-" + std::string(kArquitetura);
  bool conhecido = false;
  for (auto t : kTiposConhecidos) conhecido = conhecido || t == kMarcaDoPrograma;
  if (!conhecido) return {base};
  return {base + "-" + std::string(kMarcaDoPrograma), base};
}

bool programa_conhecido() {
  std::error_code ec;
  return !std::filesystem::read_symlink("/proc/self/exe", ec).empty() && !ec;
}

namespace {

bool e_instalador(std::string_view pacote) {
  return pacote.size() > 16 && pacote.substr(0, 4) == "\x7f" "ELF" && pacote[8] == 'A' && pacote[9] == 'I' &&
         pacote[10] == '\x02';
}

// --- HTTPS -----------------------------------------------------------------

struct FechaCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct FechaLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Transferencia {
  CURL* curl;
  std::string* corpo;
  const ServicoDeAtualizacao::Progresso* progresso;
};

size_t receber(char* dados, size_t, size_t n, void* p) {
  auto* t = static_cast<Transferencia*>(p);
  try {
    t->corpo->append(dados, n);
    if (t->progresso && *t->progresso) {
      curl_off_t total = -1;
      curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
      (*t->progresso)(n, total >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(total)) : std::nullopt);
    }
  } catch (...) {
    return 0;  // out of memory: curl ends the transfer with an error
  }
  return n;
}

// The extra CA is trusted besides the system's store, never instead of it.
CURLcode juntar_ca(CURL*, void* contexto, void* caminho) {
  X509_STORE* loja = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(contexto));
  return X509_STORE_load_file(loja, static_cast<const char*>(caminho)) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

}  // namespace

SaidaDoAtualizador<Resposta> obter(const AjustesDoAtualizador& ajustes, const std::string& url, const char* aceitar,
                                   const ServicoDeAtualizacao::Progresso* progresso) {
  static std::once_flag iniciado;
  std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, FechaCurl> c(curl_easy_init());
  if (!c) return Falha::sem_rede;
  std::unique_ptr<curl_slist, FechaLista> cabecalhos(curl_slist_append(nullptr, aceitar));
  if (!cabecalhos) return Falha::sem_rede;
  const std::string agente = "pirela-atualizador/" + ajustes.versao_em_execucao;
  Resposta r;
  Transferencia t{c.get(), &r.corpo, progresso};
  CURL* h = c.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_USERAGENT, agente.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabecalhos.get());
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, kPrazoDeConexaoS);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, kParadoS);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receber);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
  if (!ajustes.ca_extra.empty()) {
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, juntar_ca);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, const_cast<char*>(ajustes.ca_extra.c_str()));
  }
  if (curl_easy_perform(h) != CURLE_OK) return Falha::sem_rede;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
  return r;
}

// --- Writing out and starting the installer -----------------------------------

void apagar(const Instalador& i) {
  std::error_code ec;
  std::filesystem::remove_all(i.pasta, ec);
}

namespace {

// A fresh folder only this user can enter, so the file run is the file verified.
std::optional<Instalador> gravar(std::string_view pacote) {
  const char* tmp = std::getenv("TMPDIR");
  std::string modelo = std::string(tmp && *tmp ? tmp : "/tmp") + "/pirela-atualizacao-XXXXXX";
  if (!mkdtemp(modelo.data())) return std::nullopt;
  Instalador i{modelo, modelo + "/instalador.AppImage"};
  int fd = open(i.arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700);
  bool ok = fd >= 0;
  for (std::size_t feito = 0; ok && feito < pacote.size();) {
    ssize_t n = write(fd, pacote.data() + feito, pacote.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) feito += static_cast<std::size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (fd >= 0 && close(fd) != 0) ok = false;
  if (!ok) {
    apagar(i);
    return std::nullopt;
  }
  return i;
}

const char* argumento_do_modo(std::string_view modo) {
  if (modo == "passive") return "--passive";
  if (modo == "quiet") return "--quiet";
  return nullptr;  // "basicUi": the installer's own windows
}

}  // namespace

// Detached: a session of its own, default signals, stdin from /dev/null and
// none of this program's other descriptors.
bool iniciar(const Instalador& i, const AjustesDoAtualizador& ajustes) {
  std::vector<std::string> args{i.arquivo};
  if (const char* modo = argumento_do_modo(ajustes.modo_de_instalacao)) args.emplace_back(modo);
  args.emplace_back("--");
  args.insert(args.end(), ajustes.argumentos.begin(), ajustes.argumentos.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t atributos;
  posix_spawn_file_actions_t acoes;
  posix_spawnattr_init(&atributos);
  posix_spawn_file_actions_init(&acoes);
  sigset_t vazio, todos;
  sigemptyset(&vazio);
  sigfillset(&todos);
  posix_spawnattr_setsigmask(&atributos, &vazio);
  posix_spawnattr_setsigdefault(&atributos, &todos);
  posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&acoes, 3);
  pid_t pid = -1;
  int erro = 0;
  // Another thread's fork may briefly hold the file open for writing.
  for (int tentativa = 0; tentativa < 5; ++tentativa) {
    erro = posix_spawn(&pid, i.arquivo.c_str(), &acoes, &atributos, argv.data(), environ);
    if (erro != ETXTBSY) break;
    usleep(20000);
  }
  posix_spawn_file_actions_destroy(&acoes);
  posix_spawnattr_destroy(&atributos);
  return erro == 0;
}

SaidaDoAtualizador<Instalador> gravar_instalador(std::string_view pacote) {
  if (!e_instalador(pacote)) return Falha::instalador_desconhecido;
  auto instalador = gravar(pacote);
  if (!instalador) return Falha::nao_gravou;
  return *instalador;
}

}  // namespace pirela::atualizacao::backend
