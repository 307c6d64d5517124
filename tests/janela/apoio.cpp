#include "apoio.hpp"

#include "armazem/janela_arquivos.hpp"
#include "context/contexto.hpp"

#include <glib.h>

#include <cstdio>
#include <memory>

namespace janela_teste {

pirela::plataforma::Aplicacao& aplicacao() {
  static std::unique_ptr<pirela::plataforma::Aplicacao> app = [] {
    auto montado = pirela::contexto::montar_contexto(pirela::armazem::janela_arquivos());
    if (!montado) pirela::plataforma::falha_fatal("contexto de teste: " + montado.falha().texto);
    auto contexto = std::make_shared<const pirela::contexto::ContextoDoApp>(std::move(montado).valor());
    pirela::plataforma::Construtor construtor;
    auto construida = construtor.construir(pirela::contexto::configuracao_da_plataforma(contexto), contexto,
                                           {"janela_teste"});
    if (!construida) pirela::plataforma::falha_fatal("aplicação de teste: " + construida.falha().texto);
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
