// Windows backend: a named mutex in the user's session says whether an
// instance runs; a named pipe carries a later launch's command line and
// working folder to it, delivered on the thread that claimed the guard
// through a message-only window.
#include "instancia_unica/instancia_unica.hpp"
#include "texto/texto.hpp"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace pirela::plataforma {
namespace {

// A hand-over message is small; anything larger is not one of ours.
constexpr std::uint32_t kMensagemNoMaximo = 1 << 20;
constexpr auto kEsperaPelaPrimeira = std::chrono::seconds(5);
constexpr UINT kChegou = WM_APP + 1;
constexpr const wchar_t* kClasseDaJanela = L"PirelaInstanciaUnica";

class Alca {
 public:
  explicit Alca(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Alca() {
    if (h_) CloseHandle(h_);
  }
  Alca(const Alca&) = delete;
  Alca& operator=(const Alca&) = delete;
  Alca(Alca&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Alca& operator=(Alca&& o) noexcept {
    if (this != &o) {
      if (h_) CloseHandle(h_);
      h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
  }
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  HANDLE h_;
};

// Waits for an overlapped operation on `h`; false when `parar` is set first.
bool esperar(HANDLE h, OVERLAPPED& ov, HANDLE parar, DWORD& transferidos) {
  HANDLE eventos[2] = {ov.hEvent, parar};
  if (WaitForMultipleObjects(parar ? 2 : 1, eventos, FALSE, INFINITE) != WAIT_OBJECT_0) {
    CancelIoEx(h, &ov);
    GetOverlappedResult(h, &ov, &transferidos, TRUE);
    return false;
  }
  return GetOverlappedResult(h, &ov, &transferidos, FALSE) != FALSE;
}

bool transferir(HANDLE h, void* dados, DWORD tamanho, bool ler, HANDLE parar) {
  auto* p = static_cast<char*>(dados);
  while (tamanho > 0) {
    OVERLAPPED ov{};
    Alca evento(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!evento) return false;
    ov.hEvent = evento.get();
    DWORD feito = 0;
    const BOOL ok = ler ? ReadFile(h, p, tamanho, nullptr, &ov) : WriteFile(h, p, tamanho, nullptr, &ov);
    if (!ok && GetLastError() != ERROR_IO_PENDING) return false;
    if (!esperar(h, ov, parar, feito) || feito == 0) return false;
    p += feito;
    tamanho -= feito;
  }
  return true;
}

// "pasta\0arg0\0arg1..." in UTF-8, after its length in four bytes.
std::string montar(const std::vector<std::string>& argumentos, const std::string& pasta) {
  std::string corpo = pasta;
  for (const auto& a : argumentos) {
    corpo += '\0';
    corpo += a;
  }
  return corpo;
}

std::vector<std::string> partes_de(const std::string& corpo) {
  std::vector<std::string> partes;
  std::size_t ini = 0;
  for (;;) {
    const auto fim = corpo.find('\0', ini);
    partes.emplace_back(corpo, ini, fim == std::string::npos ? std::string::npos : fim - ini);
    if (fim == std::string::npos) return partes;
    ini = fim + 1;
  }
}

// The pipe's name holds the logon session, so another user's session never
// answers; the pipe's default access lets only this user and the system write.
std::wstring nome_do_cano(const std::wstring& id) {
  DWORD sessao = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &sessao);
  return L"\\\\.\\pipe\\" + id + L".instancia." + std::to_wstring(sessao);
}

bool avisar_a_primeira(const std::wstring& cano, const std::vector<std::string>& argumentos,
                       const std::string& pasta) {
  const std::string corpo = montar(argumentos, pasta);
  if (corpo.size() > kMensagemNoMaximo) return false;
  // The first instance may hold the mutex but not be listening yet.
  const auto limite = std::chrono::steady_clock::now() + kEsperaPelaPrimeira;
  for (;;) {
    Alca h(CreateFileW(cano.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                       nullptr));
    if (h) {
      const auto tamanho = static_cast<std::uint32_t>(corpo.size());
      char ok = 0;
      return transferir(h.get(), const_cast<std::uint32_t*>(&tamanho), sizeof tamanho, false, nullptr) &&
             transferir(h.get(), const_cast<char*>(corpo.data()), tamanho, false, nullptr) &&
             transferir(h.get(), &ok, 1, true, nullptr) && ok == 1;
    }
    if (std::chrono::steady_clock::now() >= limite) return false;
    if (GetLastError() == ERROR_PIPE_BUSY) WaitNamedPipeW(cano.c_str(), 200);
    else Sleep(20);
  }
}

}  // namespace

struct GuardaDeInstancia::Impl {
  Papel papel = Papel::sem_guarda;
  Alca mutex;
  Alca parar{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::wstring cano;
  HWND janela = nullptr;
  std::thread escuta;
  AoChegarOutraInstancia ao_chegar;
  std::mutex trava;
  std::deque<std::pair<std::vector<std::string>, std::string>> chegadas;

  ~Impl() {
    if (escuta.joinable()) {
      SetEvent(parar.get());
      escuta.join();
    }
    if (janela) DestroyWindow(janela);
  }

  void ouvir() {
    while (WaitForSingleObject(parar.get(), 0) == WAIT_TIMEOUT) {
      Alca h(CreateNamedPipeW(cano.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                              PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                              PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr));
      if (!h) return;
      OVERLAPPED ov{};
      Alca evento(CreateEventW(nullptr, TRUE, FALSE, nullptr));
      if (!evento) return;
      ov.hEvent = evento.get();
      DWORD nada = 0;
      if (!ConnectNamedPipe(h.get(), &ov)) {
        const DWORD e = GetLastError();
        if (e == ERROR_IO_PENDING) {
          if (!esperar(h.get(), ov, parar.get(), nada)) continue;
        } else if (e != ERROR_PIPE_CONNECTED) {
          continue;
        }
      }
      std::uint32_t tamanho = 0;
      if (!transferir(h.get(), &tamanho, sizeof tamanho, true, parar.get()) || tamanho > kMensagemNoMaximo) continue;
      std::string corpo(tamanho, '\0');
      if (!transferir(h.get(), corpo.data(), tamanho, true, parar.get())) continue;
      char ok = 1;
      transferir(h.get(), &ok, 1, false, parar.get());
      auto partes = partes_de(corpo);
      std::string pasta = std::move(partes.front());
      partes.erase(partes.begin());
      {
        std::lock_guard<std::mutex> l(trava);
        chegadas.emplace_back(std::move(partes), std::move(pasta));
      }
      PostMessageW(janela, kChegou, 0, 0);
    }
  }

  // On the claiming thread, from its message loop.
  void entregar() {
    for (;;) {
      std::pair<std::vector<std::string>, std::string> chegada;
      {
        std::lock_guard<std::mutex> l(trava);
        if (chegadas.empty()) return;
        chegada = std::move(chegadas.front());
        chegadas.pop_front();
      }
      if (ao_chegar) ao_chegar(std::move(chegada.first), std::move(chegada.second));
    }
  }
};

namespace {

LRESULT CALLBACK procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == kChegou) {
    if (auto* impl = reinterpret_cast<GuardaDeInstancia::Impl*>(GetWindowLongPtrW(janela, GWLP_USERDATA)))
      impl->entregar();
    return 0;
  }
  return DefWindowProcW(janela, mensagem, w, l);
}

HWND criar_janela_de_mensagens(GuardaDeInstancia::Impl* impl) {
  static const ATOM classe = [] {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = procedimento;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = kClasseDaJanela;
    return RegisterClassExW(&c);
  }();
  if (!classe) return nullptr;
  HWND janela = CreateWindowExW(0, kClasseDaJanela, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (janela) SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
  return janela;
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
  auto id = texto::utf16(identificador);
  // Backslashes would name another namespace or pipe folder.
  if (!id || id->empty() || id->find_first_of(L"\\/") != std::wstring::npos || !impl->parar)
    return GuardaDeInstancia(std::move(impl));
  impl->cano = nome_do_cano(*id);

  HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + *id + L".instancia").c_str());
  const bool ja_existia = GetLastError() == ERROR_ALREADY_EXISTS;
  impl->mutex = Alca(mutex);
  if (!impl->mutex) return GuardaDeInstancia(std::move(impl));
  if (ja_existia) {
    avisar_a_primeira(impl->cano, argumentos, pasta);
    impl->mutex = Alca();
    impl->papel = Papel::segunda;
    return GuardaDeInstancia(std::move(impl));
  }
  impl->janela = criar_janela_de_mensagens(impl.get());
  if (!impl->janela) return GuardaDeInstancia(std::move(impl));
  Impl* dono = impl.get();
  impl->escuta = std::thread([dono] { dono->ouvir(); });
  impl->papel = Papel::primeira;
  return GuardaDeInstancia(std::move(impl));
}

InstanciaUnica::InstanciaUnica(AoAbrirOutra ao_abrir_outra) : ao_abrir_outra_(std::move(ao_abrir_outra)) {}
InstanciaUnica::~InstanciaUnica() = default;

InicioDoServico InstanciaUnica::iniciar(Aplicacao& app) {
  std::wstring atual(MAX_PATH, L'\0');
  DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(atual.size()), atual.data());
  if (n > atual.size()) {
    atual.resize(n);
    n = GetCurrentDirectoryW(n, atual.data());
  }
  atual.resize(n < atual.size() ? n : 0);
  const std::string pasta = texto::utf8(atual).value_or(std::string());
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
