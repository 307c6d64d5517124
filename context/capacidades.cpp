#include "context/capacidades.hpp"

#include <algorithm>
#include <array>

namespace pirela::capacidades {
namespace {

constexpr std::array<std::string_view, 12> kComandos{
    "abrir_com_o_sistema", "atualizacao_instalar", "atualizacao_verificar", "definir_abrir_com_o_sistema",
    "jogo_aberto",         "notificar_nativo",     "pareamento_criar",      "pareamento_desfecho",
    "salvar_arquivo",      "sessao_entrar",        "sessao_renovar",        "sessao_sair",
};

// Sources of the shell's own commands and services. None of their
// permissions is part of any capability, so none reaches the page.
constexpr std::array<std::string_view, 14> kManifestosDoShell{
    "abridor",
    "atualizador",
    "autoinicio",
    "notificacao",
    "nucleo",
    "nucleo:aplicacao",
    "nucleo:bandeja",
    "nucleo:caminho",
    "nucleo:evento",
    "nucleo:imagem",
    "nucleo:janela",
    "nucleo:menu",
    "nucleo:recurso",
    "nucleo:visao-web",
};

std::string com_hifens(std::string_view nome) {
  std::string s(nome);
  std::replace(s.begin(), s.end(), '_', '-');
  return s;
}

Manifesto montar_manifesto() {
  Manifesto m{"__app-acl__", {}};
  for (auto c : kComandos) {
    m.permissoes.push_back({"allow-" + com_hifens(c), {std::string(c)}, {}});
    m.permissoes.push_back({"deny-" + com_hifens(c), {}, {std::string(c)}});
  }
  std::sort(m.permissoes.begin(), m.permissoes.end(),
            [](const Permissao& a, const Permissao& b) { return a.identificador < b.identificador; });
  return m;
}

std::vector<EntradaResolvida> montar_tabela() {
  // The one capability, "janela": window "principal", local pages, the twelve allow permissions.
  std::vector<EntradaResolvida> t;
  for (auto c : kComandos) t.push_back({std::string(c), {RegraDeComando{Contexto::local, {"principal"}, {}}}});
  return t;
}

}  // namespace

std::span<const std::string_view> comandos_do_app() { return kComandos; }

const Manifesto& manifesto_do_app() {
  static const Manifesto m = montar_manifesto();
  return m;
}

std::span<const std::string_view> manifestos_sem_concessao() { return kManifestosDoShell; }

std::span<const EntradaResolvida> tabela_resolvida() {
  static const std::vector<EntradaResolvida> t = montar_tabela();
  return t;
}

bool permitido(std::string_view comando, const Origem& origem) {
  auto tabela = tabela_resolvida();
  auto it = std::lower_bound(tabela.begin(), tabela.end(), comando,
                             [](const EntradaResolvida& e, std::string_view c) { return e.comando < c; });
  if (it == tabela.end() || it->comando != comando) return false;
  for (const auto& regra : it->regras) {
    if (regra.contexto != origem.contexto) continue;
    // Patterns here carry no wildcard: a pattern matches its own label only.
    bool janela = std::find(regra.janelas.begin(), regra.janelas.end(), origem.rotulo_da_janela) != regra.janelas.end();
    bool visao = regra.visoes_web.empty() ||
                 std::find(regra.visoes_web.begin(), regra.visoes_web.end(), origem.rotulo_da_visao_web) !=
                     regra.visoes_web.end();
    if (janela && visao) return true;
  }
  return false;
}

std::string texto_de_recusa(std::string_view comando) {
  return "Command " + std::string(comando) + " not allowed by ACL";
}

}  // namespace pirela::capacidades
