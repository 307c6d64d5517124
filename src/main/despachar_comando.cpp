#include "main/despachar_comando.hpp"

#include "aplicacao/aplicacao.hpp"
#include "atualizacao/atualizacao.hpp"
#include "atualizacao/pendente.hpp"
#include "autoinicio/autoinicio.hpp"
#include "jogos/jogo_aberto.hpp"
#include "main/argumentos.hpp"
#include "main/salvar_arquivo.hpp"
#include "main/sistema.hpp"
#include "notificacoes/notificacoes.hpp"
#include "pastas/pastas.hpp"
#include "sessao/sessao.hpp"
#include "tarefas/tarefas.hpp"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

namespace pirela {
namespace {

using argumentos::puxar_booleano;
using argumentos::puxar_lista_de_textos;
using argumentos::puxar_texto;
using argumentos::puxar_u32_opcional;
using plataforma::ChamadaDeComando;

constexpr std::array<std::string_view, 12> kComandos{
    "sessao_entrar",       "sessao_renovar",   "sessao_sair",         "pareamento_criar",
    "pareamento_desfecho", "jogo_aberto",      "atualizacao_verificar", "atualizacao_instalar",
    "notificar_nativo",    "abrir_com_o_sistema", "definir_abrir_com_o_sistema", "salvar_arquivo",
};

std::string escrever(const Json& valor) { return valor.dump(-1, ' ', false, Json::error_handler_t::replace); }

void responder(const ipc::Responder& r, const Resultado<Json>& resultado) {
  if (resultado.ok()) {
    r.sucesso(escrever(resultado.valor()));
  } else {
    r.falha(escrever(para_json(resultado.erro())));
  }
}

// Pulls one argument; on failure answers the shell's text and gives nothing.
template <class P>
auto puxar(const ChamadaDeComando& c, P puxado) -> std::optional<std::decay_t<decltype(puxado.valor())>> {
  if (!puxado.ok()) {
    c.responder.falha_em_texto(puxado.erro());
    return std::nullopt;
  }
  return std::move(puxado.valor());
}

#define PUXAR(var, expr)            \
  auto var##_p = puxar(c, (expr));  \
  if (!var##_p) return;             \
  auto var = std::move(*var##_p)

void executar_em_linha(ChamadaDeComando& c) {
  plataforma::Aplicacao* app = c.aplicacao;
  const auto& nome = c.nome;
  const auto& carga = c.carga;
  if (nome == "notificar_nativo") {
    PUXAR(titulo, puxar_texto(nome, "titulo", carga));
    PUXAR(corpo, puxar_texto(nome, "corpo", carga));
    PUXAR(url, puxar_texto(nome, "url", carga));
    auto* ultima = app ? app->estado<sistema::UltimaNotificacao>() : nullptr;
    auto* notificacoes = app ? app->servico<plataforma::Notificacoes>() : nullptr;
    sistema::MostrarNotificacao mostrar;
    if (notificacoes) mostrar = [notificacoes](const std::string& t, const std::string& b) { notificacoes->mostrar(t, b); };
    responder(c.responder, sistema::notificar_nativo(ultima, mostrar, titulo, corpo, url));
  } else if (nome == "abrir_com_o_sistema") {
    auto* autoinicio = app ? app->servico<plataforma::AutoInicio>() : nullptr;
    responder(c.responder, Json(sistema::abrir_com_o_sistema(autoinicio)));
  } else if (nome == "definir_abrir_com_o_sistema") {
    PUXAR(ligar, puxar_booleano(nome, "ligar", carga));
    auto* autoinicio = app ? app->servico<plataforma::AutoInicio>() : nullptr;
    responder(c.responder, Json(sistema::definir_abrir_com_o_sistema(autoinicio, ligar)));
  } else {
    responder(c.responder, sistema::salvar_arquivo(carga, c.cabecalhos, [] {
                auto pasta = plataforma::pasta_de_downloads();
                return pasta.ok() ? std::optional(pasta.valor()) : std::nullopt;
              }));
  }
}

void executar_tarefa(ChamadaDeComando& c) {
  plataforma::Aplicacao* app = c.aplicacao;
  const auto& nome = c.nome;
  const auto& carga = c.carga;
  if (nome == "sessao_entrar") {
    PUXAR(email, puxar_texto(nome, "email", carga));
    PUXAR(senha, puxar_texto(nome, "senha", carga));
    PUXAR(codigo, puxar_u32_opcional(nome, "codigoMfa", carga));
    responder(c.responder, sessao::sessao_entrar(sessao::ambiente_padrao(), email, senha, codigo));
  } else if (nome == "sessao_renovar") {
    responder(c.responder, sessao::sessao_renovar(sessao::ambiente_padrao()));
  } else if (nome == "sessao_sair") {
    PUXAR(acesso, puxar_texto(nome, "acesso", carga));
    responder(c.responder, sessao::sessao_sair(sessao::ambiente_padrao(), acesso));
  } else if (nome == "pareamento_criar") {
    PUXAR(dispositivo, puxar_texto(nome, "dispositivo", carga));
    PUXAR(lembrar, puxar_booleano(nome, "lembrar", carga));
    responder(c.responder, sessao::pareamento_criar(sessao::ambiente_padrao(), dispositivo, lembrar));
  } else if (nome == "pareamento_desfecho") {
    PUXAR(codigo, puxar_texto(nome, "codigo", carga));
    responder(c.responder, sessao::pareamento_desfecho(sessao::ambiente_padrao(), codigo));
  } else if (nome == "jogo_aberto") {
    PUXAR(executaveis, puxar_lista_de_textos(nome, "executaveis", carga));
    responder(c.responder, jogos::jogo_aberto(executaveis));
  } else {
    // The update service and the pending update are kept by the application.
    auto* servico = app ? app->estado<atualizacao::ServicoDeAtualizacao>() : nullptr;
    auto* pendente = app ? app->estado<atualizacao::Pendente>() : nullptr;
    if (nome == "atualizacao_verificar") {
      if (!servico || !pendente) return responder(c.responder, Json(nullptr));
      responder(c.responder, atualizacao::atualizacao_verificar(*servico, *pendente));
    } else {
      if (!pendente) return responder(c.responder, falha("SEM_ATUALIZACAO"));
      if (!servico) return responder(c.responder, pendente->tomar() ? falha("FALHOU") : falha("SEM_ATUALIZACAO"));
      responder(c.responder, atualizacao::atualizacao_instalar(*servico, *pendente));
    }
  }
}

#undef PUXAR

}  // namespace

std::span<const std::string_view> comandos_conhecidos() { return kComandos; }

bool despachar_comando(ChamadaDeComando&& chamada) {
  auto it = std::find(kComandos.begin(), kComandos.end(), std::string_view(chamada.nome));
  if (it == kComandos.end()) return false;
  if (it - kComandos.begin() >= 8) {
    executar_em_linha(chamada);
    return true;
  }
  // The task owns the call from here; nobody waits for it.
  auto c = std::make_shared<ChamadaDeComando>(std::move(chamada));
  tarefas::iniciar([c] {
    // A body that throws still answers, and never takes the worker down.
    try {
      executar_tarefa(*c);
    } catch (const std::exception& e) {
      c->responder.falha_em_texto(std::string("Command ") + c->nome + " failed: " + e.what());
    } catch (...) {
      c->responder.falha_em_texto("Command " + c->nome + " failed");
    }
  });
  return true;
}

}  // namespace pirela
