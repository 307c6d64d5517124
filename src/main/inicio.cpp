// Start-up: services, managed state and handlers on the builder, the
// configuration built on its own thread, then the event loop.
#include "abridor/abridor.hpp"
#include "aplicacao/aplicacao.hpp"
#include "armazem/arquivos_embutidos.hpp"
#include "atualizacao/pendente.hpp"
#include "atualizador/atualizador.hpp"
#include "autoinicio/autoinicio.hpp"
#include "context/contexto.hpp"
#include "instancia_unica/instancia_unica.hpp"
#include "ipc/ipc.hpp"
#include "main/bandeja.hpp"
#include "main/despachar_comando.hpp"
#include "main/inicio.hpp"
#include "main/preparar_app.hpp"
#include "main/ultima_notificacao.hpp"
#include "notificacoes/notificacoes.hpp"

#include <pthread.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

namespace {

using namespace pirela;

constexpr std::size_t PILHA_DA_CONFIGURACAO = 8 * 1024 * 1024;

struct TrabalhoDaConfiguracao {
  std::optional<contexto::ContextoDoApp> contexto;
  bool falhou = false;
};

void* montar_na_thread(void* dados) {
  auto* trabalho = static_cast<TrabalhoDaConfiguracao*>(dados);
  try {
    auto montado = contexto::montar_contexto(armazem::arquivos_embutidos());
    if (montado) {
      trabalho->contexto.emplace(std::move(montado).valor());
    } else {
      trabalho->falhou = true;
    }
  } catch (const std::exception&) {
    trabalho->falhou = true;
  }
  return nullptr;
}

// Builds the configuration on a thread of its own with an 8 MiB stack and waits for it.
contexto::ContextoDoApp montar_configuracao() {
  TrabalhoDaConfiguracao trabalho;
  pthread_attr_t atributos;
  pthread_t thread;
  bool criada = pthread_attr_init(&atributos) == 0;
  if (criada) {
    criada = pthread_attr_setstacksize(&atributos, PILHA_DA_CONFIGURACAO) == 0 &&
             pthread_create(&thread, &atributos, montar_na_thread, &trabalho) == 0;
    pthread_attr_destroy(&atributos);
  }
  if (!criada) plataforma::falha_fatal("unable to create thread with 8MiB stack");
  pthread_setname_np(thread, "configuracao");
  pthread_join(thread, nullptr);
  if (trabalho.falhou || !trabalho.contexto) {
    std::fputs("a configuração gerada do app falhou durante a criação\n", stderr);
    std::fflush(stderr);
    std::_Exit(101);
  }
  return std::move(*trabalho.contexto);
}

}  // namespace

namespace pirela {

void executar_programa(plataforma::GanchoDePreparo preparo) {
  plataforma::Construtor construtor;

  // The update service reaches its own clean-up and exit through the application.
  auto app_do_atualizador = std::make_shared<plataforma::Aplicacao*>(nullptr);
  auto ajustes = atualizacao::ajustes_de_compilacao();
  ajustes.limpar_antes_de_sair = [app_do_atualizador] {
    if (*app_do_atualizador) (*app_do_atualizador)->limpar_antes_de_sair();
  };
  ajustes.encerrar = [] { plataforma::Aplicacao::encerrar_processo(0); };
  // The installer starts the new version with the arguments this one got.
  auto linha = plataforma::linha_de_comando();
  if (!linha.empty()) ajustes.argumentos.assign(linha.begin() + 1, linha.end());

  construtor.registrar_guarda_de_instancia(std::make_unique<plataforma::InstanciaUnica>(ao_abrir_outra_instancia));
  construtor.registrar(std::make_unique<plataforma::Abridor>());
  construtor.registrar(std::make_unique<plataforma::AutoInicio>(std::vector<std::string>{std::string(ARGUMENTO_OCULTO)}));
  construtor.registrar(std::make_unique<plataforma::Notificacoes>("Pirela"));
  // The update service, looked up by type like the state.
  construtor.gerenciar<atualizacao::ServicoDeAtualizacao>(std::move(ajustes));

  construtor.gerenciar<atualizacao::Pendente>();
  construtor.gerenciar<sistema::UltimaNotificacao>();

  construtor.definir_manipulador_de_comando(despachar_comando);
  construtor.definir_preparo(std::move(preparo));
  construtor.adicionar_manipulador_de_janela(ao_evento_da_janela);

  auto contexto = std::make_shared<const contexto::ContextoDoApp>(montar_configuracao());
  auto configuracao = contexto::configuracao_da_plataforma(contexto);
  auto construida = construtor.construir(std::move(configuracao), contexto);
  if (!construida) plataforma::falha_fatal("configuração do app embutida no build: " + construida.falha().texto);
  auto app = std::move(construida).valor();
  *app_do_atualizador = app.get();

  // The bridge: its run key and page object, and the IPC scheme, before any window.
  auto ponte = ipc::Ponte::criar(std::string(plataforma::ORIGEM_PRIVADA), app->manipulador_de_comando(), app.get());
  if (!ponte) plataforma::falha_fatal("configuração do app embutida no build: sem chave para a ponte");
  app->adicionar_script_de_pagina(ponte->script_da_pagina());
  if (!ipc::registrar_esquema_do_ipc(std::move(*ponte)))
    plataforma::falha_fatal("configuração do app embutida no build: esquema da ponte");

  app->executar();
}

}  // namespace pirela
