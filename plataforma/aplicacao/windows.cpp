// Windows backend of the application shell, without its window: the services,
// the managed state, the command line and a message loop on the main thread.
// The web view window (WebView2) and the tray are not built for Windows yet:
// asking for one is a failure.
#include "aplicacao/aplicacao.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

namespace pirela::plataforma {

struct Aplicacao::Impl {
  std::vector<std::unique_ptr<Servico>> servicos;
  bool tem_guarda = false;
  std::size_t servicos_iniciados = 0;
  std::map<std::type_index, std::shared_ptr<void>> estados;
  ManipuladorDeComando manipulador_de_comando;
  GanchoDePreparo preparo;
  std::vector<ManipuladorDeEventoDaJanela> manipuladores_de_janela;

  ConfiguracaoDoApp configuracao;
  std::any contexto;
  std::vector<std::string> argumentos;
  std::vector<std::string> scripts_de_pagina;
  DWORD linha_do_laco = 0;  // the thread running the loop; 0 when none runs
  int codigo_de_saida = 0;
  bool limpo = false;
};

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

[[noreturn]] void falha_fatal(std::string_view texto) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(texto.size()), texto.data());
  std::fflush(nullptr);
  std::_Exit(101);
}

Aplicacao::Aplicacao(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Aplicacao::~Aplicacao() { limpar_antes_de_sair(); }

const ConfiguracaoDoApp& Aplicacao::configuracao() const { return impl_->configuracao; }
const std::any& Aplicacao::contexto_bruto() const { return impl_->contexto; }

void* Aplicacao::estado_bruto(std::type_index tipo) const {
  auto it = impl_->estados.find(tipo);
  return it == impl_->estados.end() ? nullptr : it->second.get();
}

std::vector<Servico*> Aplicacao::servicos() const {
  std::vector<Servico*> lista;
  for (auto& s : impl_->servicos) lista.push_back(s.get());
  return lista;
}

const ManipuladorDeComando& Aplicacao::manipulador_de_comando() const { return impl_->manipulador_de_comando; }

const std::vector<std::string>& Aplicacao::argumentos() const { return impl_->argumentos; }

Talvez<Janela*> Aplicacao::criar_janela(ConfiguracaoDaJanela) {
  return Falha{"a janela com a interface web não existe no Windows"};
}

void Aplicacao::adicionar_script_de_pagina(std::string script) { impl_->scripts_de_pagina.push_back(std::move(script)); }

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

void Aplicacao::encerrar_processo(int codigo) {
  std::fflush(nullptr);
  std::_Exit(codigo);
}

Construtor::Construtor() : impl_(std::make_unique<Aplicacao::Impl>()) {}
Construtor::~Construtor() = default;

Construtor& Construtor::registrar_guarda_de_instancia(std::unique_ptr<Servico> guarda) {
  if (impl_->tem_guarda) falha_fatal("a guarda de instância única já foi registrada");
  impl_->servicos.insert(impl_->servicos.begin(), std::move(guarda));
  impl_->tem_guarda = true;
  return *this;
}

Construtor& Construtor::registrar(std::unique_ptr<Servico> servico) {
  impl_->servicos.push_back(std::move(servico));
  return *this;
}

void Construtor::gerenciar_bruto(std::type_index tipo, std::shared_ptr<void> valor) {
  if (!impl_->estados.emplace(tipo, std::move(valor)).second)
    falha_fatal(std::string("o estado do tipo ") + tipo.name() + " já está sob gestão; use outro tipo");
}

Construtor& Construtor::definir_manipulador_de_comando(ManipuladorDeComando manipulador) {
  impl_->manipulador_de_comando = std::move(manipulador);
  return *this;
}

Construtor& Construtor::definir_preparo(GanchoDePreparo gancho) {
  impl_->preparo = std::move(gancho);
  return *this;
}

Construtor& Construtor::adicionar_manipulador_de_janela(ManipuladorDeEventoDaJanela manipulador) {
  impl_->manipuladores_de_janela.push_back(std::move(manipulador));
  return *this;
}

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
