// Windows backend of the application shell, without its window: the services,
// the managed state, the command line and a message loop on the main thread.
// The web view window (WebView2) and the tray are not built for Windows yet:
// asking for one is a failure.
#include "aplicacao/nucleo.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace pirela::plataforma {

struct Aplicacao::Impl : NucleoDaAplicacao {
  DWORD linha_do_laco = 0;  // the thread running the loop; 0 when none runs
};

NucleoDaAplicacao& nucleo(Aplicacao::Impl& impl) { return impl; }

std::vector<std::string> linha_de_comando() {
  std::vector<std::string> argumentos;
  int n = 0;
  LPWSTR* lista = CommandLineToArgvW(GetCommandLineW(), &n);
  if (!lista) return argumentos;
  for (int i = 0; i < n; ++i) {
    // An argument that is no text (an unpaired surrogate) is kept as empty.
    argumentos.push_back(texto::utf8(lista[i]).value_or(std::string()));
  }
  LocalFree(lista);
  return argumentos;
}

Aplicacao::Aplicacao(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Aplicacao::~Aplicacao() { limpar_antes_de_sair(); }

Talvez<Janela*> Aplicacao::criar_janela(ConfiguracaoDaJanela) {
  return Falha{"a janela com a interface web não existe no Windows"};
}

Janela* Aplicacao::janela(std::string_view) const { return nullptr; }

Talvez<Bandeja*> Aplicacao::criar_bandeja(ConfiguracaoDaBandeja) {
  return Falha{"o ícone de bandeja não existe no Windows"};
}

Bandeja* Aplicacao::bandeja(std::string_view) const { return nullptr; }

void Aplicacao::executar() {
  impl_->linha_do_laco = GetCurrentThreadId();
  // The thread's message queue exists before anyone may post WM_QUIT to it.
  MSG mensagem;
  PeekMessageW(&mensagem, nullptr, 0, 0, PM_NOREMOVE);
  if (impl_->preparo) {
    auto feito = impl_->preparo(*this);
    if (!feito) falha_fatal("falha ao preparar o app: " + feito.falha().texto);
  }
  while (GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    TranslateMessage(&mensagem);
    DispatchMessageW(&mensagem);
  }
  const int codigo = impl_->codigo_de_saida;
  limpar_antes_de_sair();
  encerrar_processo(codigo);
}

bool Aplicacao::pedir_saida(int codigo) {
  if (!impl_->linha_do_laco) return false;
  impl_->codigo_de_saida = codigo;
  return PostThreadMessageW(impl_->linha_do_laco, WM_QUIT, 0, 0) != FALSE;
}

void Aplicacao::limpar_antes_de_sair() {
  if (!impl_ || impl_->limpo) return;
  impl_->limpo = true;
  for (std::size_t i = impl_->servicos_iniciados; i > 0; --i) impl_->servicos[i - 1]->encerrar(*this);
}

Construtor::Construtor() : impl_(std::make_unique<Aplicacao::Impl>()) {}
Construtor::~Construtor() = default;

Talvez<std::unique_ptr<Aplicacao>> Construtor::construir(ConfiguracaoDoApp configuracao, std::any contexto,
                                                         std::vector<std::string> argumentos) {
  if (!impl_) return Falha{"o construtor já foi usado"};
  impl_->configuracao = std::move(configuracao);
  impl_->contexto = std::move(contexto);
  impl_->argumentos = argumentos.empty() ? linha_de_comando() : std::move(argumentos);

  std::unique_ptr<Aplicacao> app(new Aplicacao(std::move(impl_)));
  auto& servicos = app->impl_->servicos;
  for (std::size_t i = 0; i < servicos.size(); ++i) {
    auto inicio = servicos[i]->iniciar(*app);
    if (inicio.tipo == InicioDoServico::Tipo::seguir) {
      app->impl_->servicos_iniciados = i + 1;
      continue;
    }
    if (inicio.tipo == InicioDoServico::Tipo::encerrar) {
      app->impl_->servicos_iniciados = i + 1;
      app->limpar_antes_de_sair();
      Aplicacao::encerrar_processo(inicio.codigo);
    }
    app->impl_->servicos_iniciados = i;
    return Falha{"o serviço " + std::string(servicos[i]->nome()) + " não iniciou: " + inicio.texto};
  }
  return app;
}

}  // namespace pirela::plataforma
