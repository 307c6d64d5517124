// GTK backend of the application shell.
#include "aplicacao/nucleo.hpp"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace pirela::plataforma {

struct Aplicacao::Impl : NucleoDaAplicacao {
  std::vector<std::unique_ptr<Janela>> janelas;
  std::vector<std::unique_ptr<Bandeja>> bandejas;
  GMainLoop* laco = nullptr;
};

NucleoDaAplicacao& nucleo(Aplicacao::Impl& impl) { return impl; }

std::vector<std::string> linha_de_comando() {
  std::ifstream arquivo("/proc/self/cmdline", std::ios::binary);
  std::string tudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  std::vector<std::string> argumentos;
  std::size_t inicio = 0;
  while (inicio < tudo.size()) {
    auto fim = tudo.find('\0', inicio);
    if (fim == std::string::npos) fim = tudo.size();
    argumentos.push_back(tudo.substr(inicio, fim - inicio));
    inicio = fim + 1;
  }
  return argumentos;
}

Aplicacao::Aplicacao(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Aplicacao::~Aplicacao() { limpar_antes_de_sair(); }

Talvez<Janela*> Aplicacao::criar_janela(ConfiguracaoDaJanela configuracao) {
  if (janela(configuracao.rotulo)) return Falha{"já existe uma janela com o rótulo " + configuracao.rotulo};
  configuracao.scripts_de_pagina.insert(configuracao.scripts_de_pagina.begin(), impl_->scripts_de_pagina.begin(),
                                       impl_->scripts_de_pagina.end());
  auto proprio = std::move(configuracao.ao_evento);
  Impl* impl = impl_.get();
  configuracao.ao_evento = [impl, proprio = std::move(proprio)](Janela& janela, EventoDaJanela& evento) {
    if (proprio) proprio(janela, evento);
    for (auto& manipulador : impl->manipuladores_de_janela) manipulador(janela, evento);
  };
  auto criada = Janela::criar(std::move(configuracao), this);
  if (!criada) return criada.falha();
  impl_->janelas.push_back(std::move(criada).valor());
  return impl_->janelas.back().get();
}

Janela* Aplicacao::janela(std::string_view rotulo) const {
  for (auto& j : impl_->janelas) {
    if (j->rotulo() == rotulo) return j.get();
  }
  return nullptr;
}

Talvez<Bandeja*> Aplicacao::criar_bandeja(ConfiguracaoDaBandeja configuracao) {
  if (bandeja(configuracao.id)) return Falha{"já existe um ícone de bandeja com o id " + configuracao.id};
  auto criada = Bandeja::criar(std::move(configuracao), this);
  if (!criada) return criada.falha();
  impl_->bandejas.push_back(std::move(criada).valor());
  return impl_->bandejas.back().get();
}

Bandeja* Aplicacao::bandeja(std::string_view id) const {
  for (auto& b : impl_->bandejas) {
    if (b->id() == id) return b.get();
  }
  return nullptr;
}

void Aplicacao::executar() {
  impl_->laco = g_main_loop_new(nullptr, FALSE);
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer dados) -> gboolean {
        auto* app = static_cast<Aplicacao*>(dados);
        if (app->impl_->preparo) {
          auto feito = app->impl_->preparo(*app);
          if (!feito) falha_fatal("falha ao preparar o app: " + feito.falha().texto);
        }
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  g_main_loop_run(impl_->laco);
  const int codigo = impl_->codigo_de_saida;
  limpar_antes_de_sair();
  encerrar_processo(codigo);
}

bool Aplicacao::pedir_saida(int codigo) {
  if (!impl_->laco || !g_main_loop_is_running(impl_->laco)) return false;
  impl_->codigo_de_saida = codigo;
  g_main_loop_quit(impl_->laco);
  return true;
}

void Aplicacao::limpar_antes_de_sair() {
  if (!impl_ || impl_->limpo) return;
  impl_->limpo = true;
  for (std::size_t i = impl_->servicos_iniciados; i > 0; --i) impl_->servicos[i - 1]->encerrar(*this);
  impl_->bandejas.clear();
  impl_->janelas.clear();
}

Construtor::Construtor() : impl_(std::make_unique<Aplicacao::Impl>()) {}
Construtor::~Construtor() = default;

Talvez<std::unique_ptr<Aplicacao>> Construtor::construir(ConfiguracaoDoApp configuracao, std::any contexto,
                                                         std::vector<std::string> argumentos) {
  if (!impl_) return Falha{"o construtor já foi usado"};
  if (!gtk_init_check(nullptr, nullptr)) return Falha{"não foi possível abrir a tela"};
  g_set_prgname(configuracao.identificador.c_str());
  g_set_application_name(configuracao.nome_do_produto.c_str());
  impl_->configuracao = std::move(configuracao);
  impl_->contexto = std::move(contexto);
  impl_->argumentos = argumentos.empty() ? linha_de_comando() : std::move(argumentos);

  auto servir = impl_->configuracao.servir;
  auto registro = registrar_esquema(std::string(ESQUEMA_PRIVADO), [servir](PedidoDoEsquema pedido,
                                                                          Respondedor respondedor) {
    auto url = analisar_url(pedido.url);
    if (!servir || !url || url->host != HOST_DO_ESQUEMA) {
      respondedor.responder(RespostaDoEsquema{404, "text/plain", {}, {}});
      return;
    }
    respondedor.responder(servir(pedido.caminho));
  });
  if (!registro) return registro.falha();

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
