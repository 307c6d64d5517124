// Which native commands the page may call. The tables are literals of the
// build: the page reaches exactly the program's twelve commands, only from the
// main window and only while it shows the embedded pages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pirela::capacidades {

struct Permissao {
  std::string identificador;
  std::vector<std::string> permite;
  std::vector<std::string> nega;
};

// The program's own manifest: "allow-<name>" and "deny-<name>" per command.
struct Manifesto {
  std::string nome;
  std::vector<Permissao> permissoes;
};

enum class Contexto { local, remoto };

struct RegraDeComando {
  Contexto contexto = Contexto::local;
  std::vector<std::string> janelas;
  std::vector<std::string> visoes_web;
};

struct EntradaResolvida {
  std::string comando;
  std::vector<RegraDeComando> regras;
};

// The twelve commands, in byte order.
std::span<const std::string_view> comandos_do_app();

// "__app-acl__" with its 24 permissions, in identifier order.
const Manifesto& manifesto_do_app();

// The shell's own manifests exist, but no permission of theirs is granted to
// any window: their names are listed so that the rule stays visible.
std::span<const std::string_view> manifestos_sem_concessao();

// The resolved table: one entry per command, in command-name order.
std::span<const EntradaResolvida> tabela_resolvida();

// The question the bridge asks before any program code runs.
struct Origem {
  std::string rotulo_da_janela;
  std::string rotulo_da_visao_web;
  Contexto contexto = Contexto::remoto;
};
bool permitido(std::string_view comando, const Origem& origem);

// The refusal text the page receives.
std::string texto_de_recusa(std::string_view comando);

}  // namespace pirela::capacidades
