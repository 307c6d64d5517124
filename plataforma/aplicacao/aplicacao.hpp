// The application shell: ordered services, managed state by type, the three
// handlers, the windows and the tray, the event loop.
#pragma once

#include "aplicacao/tipos.hpp"
#include "bandeja/bandeja.hpp"
#include "janela/esquema.hpp"
#include "janela/janela.hpp"

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace pirela::plataforma {

// The private origin under which the embedded files are served.
inline constexpr std::string_view ESQUEMA_PRIVADO = "tuque";
inline constexpr std::string_view HOST_DO_ESQUEMA = "localhost";
inline constexpr std::string_view ORIGEM_PRIVADA = "tuque://localhost";
// The private host name accepted for http(s) navigations.
inline constexpr std::string_view HOST_PRIVADO = "tuque.localhost";

class Aplicacao;
// Defined by the IPC layer; the shell only carries the handler.
struct ChamadaDeComando;

// Answers a served file of the private origin for a path ("/index.html").
using ServirArquivo = std::function<RespostaDoEsquema(const std::string& caminho)>;

// What the shell needs of the build-time configuration.
struct ConfiguracaoDoApp {
  std::string nome_do_produto;
  std::string versao;
  std::string identificador;
  std::optional<Icone> icone_padrao;
  // Settings of the services by name ("updater").
  nlohmann::ordered_json servicos = nlohmann::ordered_json::object();
  // Serves the private origin; without it every path answers 404.
  ServirArquivo servir;
};

// What a service's start-up decides.
struct InicioDoServico {
  enum class Tipo { seguir, encerrar, falhar };
  Tipo tipo = Tipo::seguir;
  int codigo = 0;      // encerrar: the exit code
  std::string texto;   // falhar: why

  static InicioDoServico seguir() { return {}; }
  static InicioDoServico encerrar(int codigo) { return {Tipo::encerrar, codigo, {}}; }
  static InicioDoServico falhar(std::string texto) { return {Tipo::falhar, 0, std::move(texto)}; }
};

// A platform service. Services start in registration order while the
// application is built (before any window) and are cleaned up in reverse
// order before the process exits.
class Servico {
 public:
  virtual ~Servico() = default;
  virtual std::string_view nome() const = 0;
  // encerrar ends the process at once with that code (a second launch);
  // falhar makes the build fail.
  virtual InicioDoServico iniciar(Aplicacao&) { return InicioDoServico::seguir(); }
  virtual void encerrar(Aplicacao&) {}
};

using ManipuladorDeComando = std::function<bool(ChamadaDeComando&&)>;
using GanchoDePreparo = std::function<Resultado(Aplicacao&)>;
using ManipuladorDeEventoDaJanela = std::function<void(Janela&, EventoDaJanela&)>;

class Aplicacao {
 public:
  struct Impl;
  ~Aplicacao();
  Aplicacao(const Aplicacao&) = delete;
  Aplicacao& operator=(const Aplicacao&) = delete;

  const ConfiguracaoDoApp& configuracao() const;
  // The program's own build-time value, as handed to construir.
  template <class T>
  const T* contexto() const {
    auto* p = std::any_cast<std::shared_ptr<const T>>(&contexto_bruto());
    return p ? p->get() : nullptr;
  }

  // Managed state by type; null when that type is not managed.
  template <class T>
  T* estado() const {
    return static_cast<T*>(estado_bruto(typeid(T)));
  }

  // First registered service of that type, or null.
  template <class T>
  T* servico() const {
    for (Servico* s : servicos()) {
      if (auto* t = dynamic_cast<T*>(s)) return t;
    }
    return nullptr;
  }
  std::vector<Servico*> servicos() const;

  const ManipuladorDeComando& manipulador_de_comando() const;

  // Windows and the tray belong to the application and live until it ends.
  // The window's events go to the application's window-event handlers (and
  // to the configuration's own ao_evento first, when set).
  Talvez<Janela*> criar_janela(ConfiguracaoDaJanela configuracao);
  // A document-start script (top frame) given to every window created after
  // this call, before the window's own script (the bridge's page object).
  void adicionar_script_de_pagina(std::string script);
  Janela* janela(std::string_view rotulo) const;
  Talvez<Bandeja*> criar_bandeja(ConfiguracaoDaBandeja configuracao);
  Bandeja* bandeja(std::string_view id) const;

  // The program's command line, the program's own path first.
  const std::vector<std::string>& argumentos() const;

  // Runs the event loop; the setup hook runs once when the loop starts. Does
  // not return: when the loop ends the clean-up runs and the process exits
  // with the code asked for.
  [[noreturn]] void executar();
  // Asks the loop to end with that code; false when there is no loop to ask.
  bool pedir_saida(int codigo);
  // Services' clean-up, windows and tray released; safe to call twice.
  void limpar_antes_de_sair();
  [[noreturn]] static void encerrar_processo(int codigo);

 private:
  friend class Construtor;
  explicit Aplicacao(std::unique_ptr<Impl> impl);
  void* estado_bruto(std::type_index tipo) const;
  const std::any& contexto_bruto() const;
  std::unique_ptr<Impl> impl_;
};

// The process's command line as it was started, the program's path first.
std::vector<std::string> linha_de_comando();

class Construtor {
 public:
  Construtor();
  ~Construtor();
  Construtor(const Construtor&) = delete;
  Construtor& operator=(const Construtor&) = delete;

  // The single-instance guard keeps the first slot, whenever it is registered.
  Construtor& registrar_guarda_de_instancia(std::unique_ptr<Servico> guarda);
  Construtor& registrar(std::unique_ptr<Servico> servico);

  // Places a value under management; the same type twice ends the program.
  template <class T, class... A>
  Construtor& gerenciar(A&&... argumentos) {
    auto valor = std::make_shared<T>(std::forward<A>(argumentos)...);
    gerenciar_bruto(typeid(T), std::shared_ptr<void>(valor, valor.get()));
    return *this;
  }

  Construtor& definir_manipulador_de_comando(ManipuladorDeComando manipulador);
  Construtor& definir_preparo(GanchoDePreparo gancho);
  Construtor& adicionar_manipulador_de_janela(ManipuladorDeEventoDaJanela manipulador);

  // Initialises the toolkit, registers the private origin and starts the
  // services in order. A service asking to end the process ends it here.
  Talvez<std::unique_ptr<Aplicacao>> construir(ConfiguracaoDoApp configuracao, std::any contexto = {},
                                               std::vector<std::string> argumentos = {});

 private:
  void gerenciar_bruto(std::type_index tipo, std::shared_ptr<void> valor);
  std::unique_ptr<Aplicacao::Impl> impl_;
};

// Writes the text to standard error and ends the process with code 101.
[[noreturn]] void falha_fatal(std::string_view texto);

}  // namespace pirela::plataforma
