// Linux backend of the bridge: the IPC scheme served through the shell's
// scheme registration.
#include "ipc/ipc.hpp"

#include "janela/esquema.hpp"

#include <deque>
#include <mutex>

namespace pirela::ipc {

namespace {

// Requests without the run's key stay open: a released responder would
// answer, and the page's promise must not settle. Past the bound the oldest
// is let go (the web view then fails that request, it never resolves).
constexpr std::size_t kRetidosNoMaximo = 1024;

void reter(plataforma::Respondedor respondedor) {
  static std::mutex trava;
  static auto* retidos = new std::deque<plataforma::Respondedor>();
  std::lock_guard guarda(trava);
  retidos->push_back(std::move(respondedor));
  if (retidos->size() > kRetidosNoMaximo) retidos->pop_front();
}

}  // namespace

bool registrar_esquema_do_ipc(Ponte ponte) {
  auto r = plataforma::registrar_esquema(
      std::string(kEsquema), [ponte = std::move(ponte)](plataforma::PedidoDoEsquema pedido, plataforma::Respondedor respondedor) {
        PedidoDeIpc p;
        p.metodo = std::move(pedido.metodo);
        p.uri = std::move(pedido.url);
        for (auto& [nome, valor] : pedido.cabecalhos) p.cabecalhos.emplace(nome, valor);
        p.corpo = std::move(pedido.corpo);
        p.rotulo_da_janela = pedido.rotulo_da_janela;
        // The window and its web view bear the same label.
        p.rotulo_da_visao_web = pedido.rotulo_da_janela;
        p.origem_da_pagina = std::move(pedido.origem_da_pagina);
        auto compartilhado = std::make_shared<plataforma::Respondedor>(std::move(respondedor));
        bool aceito = ponte.tratar(std::move(p), [compartilhado](RespostaDeIpc resposta) {
          plataforma::RespostaDoEsquema saida;
          saida.status = resposta.status;
          for (auto& [nome, valor] : resposta.cabecalhos) {
            if (iguais_sem_caixa(nome, "Content-Type")) {
              saida.tipo_de_conteudo = valor;
            } else {
              saida.cabecalhos.emplace_back(nome, valor);
            }
          }
          saida.corpo.assign(resposta.corpo.begin(), resposta.corpo.end());
          compartilhado->responder(std::move(saida));
        });
        if (!aceito) reter(std::move(*compartilhado));
      });
  return r.ok();
}

}  // namespace pirela::ipc
