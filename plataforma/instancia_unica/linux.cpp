// Linux backend: a lock file and a socket in the user's runtime folder.
#include "instancia_unica/instancia_unica.hpp"

#include <glib-unix.h>
#include <glib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

namespace pirela::plataforma {
namespace {

// A hand-over message is small; anything larger is not one of ours.
constexpr std::size_t kMensagemNoMaximo = 1 << 20;
constexpr auto kEsperaPelaPrimeira = std::chrono::seconds(5);

class Descritor {
 public:
  explicit Descritor(int fd = -1) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(Descritor&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  Descritor& operator=(Descritor&& o) noexcept {
    if (this != &o) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

bool endereco(const std::string& caminho, sockaddr_un& sa) {
  std::memset(&sa, 0, sizeof sa);
  sa.sun_family = AF_UNIX;
  if (caminho.size() >= sizeof sa.sun_path) return false;
  std::memcpy(sa.sun_path, caminho.c_str(), caminho.size() + 1);
  return true;
}

bool enviar_tudo(int fd, const std::string& dados) {
  std::size_t feito = 0;
  while (feito < dados.size()) {
    auto n = ::send(fd, dados.data() + feito, dados.size() - feito, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    feito += static_cast<std::size_t>(n);
  }
  return true;
}

// A connection of a later launch, read without blocking the main loop.
struct Conversa {
  Descritor fd;
  std::string recebido;
  AoChegarOutraInstancia* ao_chegar;
};

gboolean ao_ler(gint fd, GIOCondition, gpointer dados) {
  auto* conversa = static_cast<Conversa*>(dados);
  char bloco[4096];
  for (;;) {
    auto n = ::recv(fd, bloco, sizeof bloco, MSG_DONTWAIT);
    if (n > 0) {
      conversa->recebido.append(bloco, static_cast<std::size_t>(n));
      if (conversa->recebido.size() > kMensagemNoMaximo) return G_SOURCE_REMOVE;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return G_SOURCE_CONTINUE;
    break;  // end of the message, or a broken connection
  }
  if (conversa->recebido.empty()) return G_SOURCE_REMOVE;
  // "pasta\0arg0\0arg1\0..."
  std::vector<std::string> partes;
  std::size_t ini = 0;
  for (;;) {
    auto fim = conversa->recebido.find('\0', ini);
    partes.emplace_back(conversa->recebido, ini, fim == std::string::npos ? std::string::npos : fim - ini);
    if (fim == std::string::npos) break;
    ini = fim + 1;
  }
  char ok = 1;
  (void)::send(fd, &ok, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
  std::string pasta = std::move(partes.front());
  partes.erase(partes.begin());
  if (*conversa->ao_chegar) (*conversa->ao_chegar)(std::move(partes), std::move(pasta));
  return G_SOURCE_REMOVE;
}

}  // namespace

struct GuardaDeInstancia::Impl {
  Papel papel = Papel::sem_guarda;
  Descritor trava;
  Descritor escuta;
  std::string caminho_do_socket;
  guint fonte = 0;
  AoChegarOutraInstancia ao_chegar;

  ~Impl() {
    if (fonte) g_source_remove(fonte);
    if (escuta) ::unlink(caminho_do_socket.c_str());
  }
};

namespace {

gboolean ao_aceitar(gint fd, GIOCondition, gpointer dados) {
  auto* impl = static_cast<GuardaDeInstancia::Impl*>(dados);
  Descritor cliente(::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!cliente) return G_SOURCE_CONTINUE;
  // Only the same user may bring our window forward.
  ucred quem{};
  socklen_t tamanho = sizeof quem;
  if (::getsockopt(cliente.get(), SOL_SOCKET, SO_PEERCRED, &quem, &tamanho) != 0 || quem.uid != ::getuid())
    return G_SOURCE_CONTINUE;
  int bruto = cliente.get();
  auto* conversa = new Conversa{std::move(cliente), {}, &impl->ao_chegar};
  g_unix_fd_add_full(G_PRIORITY_DEFAULT, bruto, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), ao_ler,
                     conversa, [](gpointer d) { delete static_cast<Conversa*>(d); });
  return G_SOURCE_CONTINUE;
}

bool avisar_a_primeira(const std::string& caminho, const std::vector<std::string>& argumentos,
                       const std::string& pasta) {
  sockaddr_un sa{};
  if (!endereco(caminho, sa)) return false;
  std::string mensagem = pasta;
  for (const auto& a : argumentos) {
    mensagem += '\0';
    mensagem += a;
  }
  // The first instance may hold the lock but not be listening yet.
  auto limite = std::chrono::steady_clock::now() + kEsperaPelaPrimeira;
  for (;;) {
    Descritor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd) return false;
    if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
      if (!enviar_tudo(fd.get(), mensagem)) return false;
      ::shutdown(fd.get(), SHUT_WR);
      pollfd p{fd.get(), POLLIN, 0};
      auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
      ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(resta.count(), 100)));
      char ok = 0;
      return ::recv(fd.get(), &ok, 1, 0) == 1;
    }
    if (std::chrono::steady_clock::now() >= limite) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

GuardaDeInstancia::GuardaDeInstancia(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GuardaDeInstancia::~GuardaDeInstancia() = default;
GuardaDeInstancia::GuardaDeInstancia(GuardaDeInstancia&&) noexcept = default;
GuardaDeInstancia& GuardaDeInstancia::operator=(GuardaDeInstancia&&) noexcept = default;

Papel GuardaDeInstancia::papel() const { return impl_->papel; }

GuardaDeInstancia GuardaDeInstancia::reivindicar(std::string_view identificador,
                                                 const std::vector<std::string>& argumentos, const std::string& pasta,
                                                 AoChegarOutraInstancia ao_chegar) {
  auto impl = std::make_unique<Impl>();
  impl->ao_chegar = std::move(ao_chegar);
  // Without XDG_RUNTIME_DIR GLib names the user's cache folder, which may not exist yet.
  const char* pasta_de_execucao = g_get_user_runtime_dir();
  g_mkdir_with_parents(pasta_de_execucao, 0700);
  std::string base = std::string(pasta_de_execucao) + "/" + std::string(identificador);
  std::string caminho_da_trava = base + ".trava";
  impl->caminho_do_socket = base + ".sock";

  impl->trava = Descritor(::open(caminho_da_trava.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!impl->trava) return GuardaDeInstancia(std::move(impl));
  int r;
  do r = ::flock(impl->trava.get(), LOCK_EX | LOCK_NB);
  while (r != 0 && errno == EINTR);
  if (r != 0) {
    if (errno != EWOULDBLOCK) return GuardaDeInstancia(std::move(impl));
    // The lock is held by a live first instance (the kernel drops it when a process dies).
    avisar_a_primeira(impl->caminho_do_socket, argumentos, pasta);
    impl->trava = Descritor();
    impl->papel = Papel::segunda;
    return GuardaDeInstancia(std::move(impl));
  }

  sockaddr_un sa{};
  if (!endereco(impl->caminho_do_socket, sa)) return GuardaDeInstancia(std::move(impl));
  ::unlink(impl->caminho_do_socket.c_str());  // left by an instance that died
  Descritor escuta(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!escuta || ::bind(escuta.get(), reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 ||
      ::listen(escuta.get(), 16) != 0)
    return GuardaDeInstancia(std::move(impl));
  impl->escuta = std::move(escuta);
  impl->fonte = g_unix_fd_add(impl->escuta.get(), G_IO_IN, ao_aceitar, impl.get());
  impl->papel = Papel::primeira;
  return GuardaDeInstancia(std::move(impl));
}

InstanciaUnica::InstanciaUnica(AoAbrirOutra ao_abrir_outra) : ao_abrir_outra_(std::move(ao_abrir_outra)) {}
InstanciaUnica::~InstanciaUnica() = default;

InicioDoServico InstanciaUnica::iniciar(Aplicacao& app) {
  std::string pasta;
  if (char* atual = g_get_current_dir()) {
    pasta = atual;
    g_free(atual);
  }
  Aplicacao* alvo = &app;
  auto ao_abrir = ao_abrir_outra_;
  guarda_ = std::make_unique<GuardaDeInstancia>(GuardaDeInstancia::reivindicar(
      app.configuracao().identificador, app.argumentos(), pasta,
      [alvo, ao_abrir](std::vector<std::string> argumentos, std::string p) {
        if (ao_abrir) ao_abrir(*alvo, argumentos, p);
      }));
  if (guarda_->papel() == Papel::segunda) return InicioDoServico::encerrar(0);
  return InicioDoServico::seguir();
}

void InstanciaUnica::encerrar(Aplicacao&) { guarda_.reset(); }

}  // namespace pirela::plataforma
