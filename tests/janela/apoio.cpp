#include "apoio.hpp"

#include "armazem/janela_arquivos.hpp"
#include "context/contexto.hpp"

#include <glib.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <thread>

namespace janela_teste {

namespace {

using pirela::plataforma::PedidoDoEsquema;
using pirela::plataforma::Respondedor;
using pirela::plataforma::RespostaDoEsquema;

std::vector<std::uint8_t> bytes_de(const std::string& s) { return {s.begin(), s.end()}; }

// "eco:" answers what reached it, from a worker thread; "/sem-resposta" drops its responder there.
void registrar_eco() {
  auto r = pirela::plataforma::registrar_esquema("eco", [](PedidoDoEsquema pedido, Respondedor respondedor) {
    if (pedido.caminho == "/pagina") {
      respondedor.responder({200, "text/html", {}, bytes_de("<!doctype html><title>eco</title><p>eco</p>")});
      return;
    }
    std::thread([pedido = std::move(pedido), respondedor = std::move(respondedor)]() mutable {
      if (pedido.caminho == "/sem-resposta") return;
      if (pedido.caminho == "/cha") {
        respondedor.responder({418, "text/plain; charset=utf-8", {{"x-resposta", "1"}}, bytes_de("chá")});
        return;
      }
      std::uint64_t soma = 0;
      for (auto b : pedido.corpo) soma += b;
      std::string cabecalho;
      for (const auto& [n, v] : pedido.cabecalhos) {
        if (n == "x-teste" || n == "X-Teste") cabecalho = v;
      }
      nlohmann::json eco{{"metodo", pedido.metodo},   {"tamanho", pedido.corpo.size()},
                         {"soma", soma},              {"cabecalho", cabecalho},
                         {"rotulo", pedido.rotulo_da_janela}, {"origem", pedido.origem_da_pagina},
                         {"url", pedido.url}};
      respondedor.responder({200, "application/json", {}, bytes_de(eco.dump())});
    }).detach();
  });
  if (!r) pirela::plataforma::falha_fatal("esquema de eco: " + r.falha().texto);
}

}  // namespace

pirela::plataforma::Aplicacao& aplicacao() {
  static std::unique_ptr<pirela::plataforma::Aplicacao> app = [] {
    auto montado = pirela::contexto::montar_contexto(pirela::armazem::janela_arquivos());
    if (!montado) pirela::plataforma::falha_fatal("contexto de teste: " + montado.falha().texto);
    auto contexto = std::make_shared<const pirela::contexto::ContextoDoApp>(std::move(montado).valor());
    pirela::plataforma::Construtor construtor;
    auto construida = construtor.construir(pirela::contexto::configuracao_da_plataforma(contexto), contexto,
                                           {"janela_teste"});
    if (!construida) pirela::plataforma::falha_fatal("aplicação de teste: " + construida.falha().texto);
    registrar_eco();
    return std::move(construida).valor();
  }();
  return *app;
}

bool esperar(const std::function<bool()>& condicao, std::chrono::milliseconds limite) {
  const auto fim = std::chrono::steady_clock::now() + limite;
  while (!condicao()) {
    if (std::chrono::steady_clock::now() > fim) return false;
    // A short timer keeps the blocking iteration from sleeping past the limit.
    bool disparou = false;
    guint relogio = g_timeout_add(
        20, [](gpointer d) -> gboolean { *static_cast<bool*>(d) = true; return G_SOURCE_REMOVE; }, &disparou);
    g_main_context_iteration(nullptr, TRUE);
    if (!disparou) g_source_remove(relogio);
  }
  return true;
}

std::optional<std::string> avaliar(pirela::plataforma::Janela& janela, const std::string& codigo) {
  bool pronto = false;
  std::optional<std::string> resultado;
  janela.executar_script(codigo, [&](pirela::plataforma::Talvez<std::string> r) {
    if (r) resultado = r.valor();
    pronto = true;
  });
  if (!esperar([&] { return pronto; })) return std::nullopt;
  return resultado;
}

bool esperar_valor(pirela::plataforma::Janela& janela, const std::string& expressao, const std::string& esperado) {
  std::optional<std::string> ultimo;
  bool ok = esperar([&] {
    ultimo = avaliar(janela, expressao);
    return ultimo == esperado;
  });
  if (!ok) std::fprintf(stderr, "%s gave %s, expected %s\n", expressao.c_str(), ultimo ? ultimo->c_str() : "(failure)", esperado.c_str());
  return ok;
}

}  // namespace janela_teste
