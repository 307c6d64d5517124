// Bring-forward and the tray, menu and window-event handlers on a real
// application with its window "principal" (hidden at start) and its page.
#include "aplicacao/aplicacao.hpp"
#include "comum/resultado.hpp"
#include "main/bandeja.hpp"
#include "main/ultima_notificacao.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace pirela::plataforma;
using pirela::Json;
using pirela::sistema::UltimaNotificacao;

void esperar(const std::function<bool()>& pronto, std::chrono::seconds limite = std::chrono::seconds(30)) {
  auto fim = std::chrono::steady_clock::now() + limite;
  guint tique = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!pronto() && std::chrono::steady_clock::now() < fim) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tique);
}

// The page keeps every "pirela:abrir" detail it receives.
const char* const kOuvinte =
    "window.__abertos = []; addEventListener('pirela:abrir', e => window.__abertos.push(e.detail));";

struct Mundo {
  std::unique_ptr<Aplicacao> app;
  Janela* janela = nullptr;
  Bandeja* bandeja = nullptr;

  Mundo() {
    Construtor construtor;
    construtor.gerenciar<UltimaNotificacao>();
    ConfiguracaoDoApp c;
    c.nome_do_produto = "Pirela";
    c.versao = "0.3.4";
    c.identificador = "br.com.pirela.ponte-teste";
    c.servir = [](const std::string&) {
      RespostaDoEsquema r;
      r.tipo_de_conteudo = "text/html";
      std::string html = "<!doctype html><title>Pirela</title>";
      r.corpo.assign(html.begin(), html.end());
      return r;
    };
    auto construida = construtor.construir(std::move(c), {}, {"pirela"});
    if (!construida.ok()) return;
    app = std::move(construida).valor();
    ConfiguracaoDaJanela cj;
    cj.rotulo = "principal";
    cj.url = std::string(ORIGEM_PRIVADA) + "/index.html";
    cj.visivel = false;
    cj.script_de_inicio = kOuvinte;
    auto carregada = std::make_shared<bool>(false);
    cj.ao_carregar = [carregada](Janela&, const std::string&) { *carregada = true; };
    auto j = app->criar_janela(std::move(cj));
    if (!j.ok()) return;
    janela = j.valor();
    esperar([carregada] { return *carregada; });
    ConfiguracaoDaBandeja cb;
    cb.id = "pirela";
    cb.menu = {{"abrir", "Abrir o Pirela"}, {"sair", "Sair"}};
    auto b = app->criar_bandeja(std::move(cb));
    if (b.ok()) bandeja = b.valor();
  }

  Json abertos() {
    Json v;
    bool feito = false;
    janela->executar_script("JSON.stringify(window.__abertos)", [&](Talvez<std::string> r) {
      if (r.ok()) v = Json::parse(Json::parse(r.valor()).get<std::string>());
      feito = true;
    });
    esperar([&] { return feito; });
    return v;
  }
};

Mundo& mundo() {
  static Mundo m;
  return m;
}

class Bandeja_ : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mundo().janela && mundo().bandeja);
    (void)mundo().janela->esconder();
    esperar([] { return !mundo().janela->visivel(); });
  }
};

struct CasoDoIcone {
  EventoDoIcone::Tipo tipo;
  EventoDoIcone::Botao botao;
  EventoDoIcone::Estado estado;
  bool traz;
};

TEST_F(Bandeja_, SoASolturaDoBotaoEsquerdoTrazAJanela) {
  using T = EventoDoIcone::Tipo;
  using B = EventoDoIcone::Botao;
  using E = EventoDoIcone::Estado;
  const CasoDoIcone casos[] = {
      {T::clique, B::esquerdo, E::apertado, false}, {T::clique, B::direito, E::solto, false},
      {T::clique, B::meio, E::solto, false},        {T::clique_duplo, B::esquerdo, E::solto, false},
      {T::entrou, B::esquerdo, E::solto, false},    {T::moveu, B::esquerdo, E::solto, false},
      {T::saiu, B::esquerdo, E::solto, false},      {T::clique, B::esquerdo, E::solto, true},
  };
  for (const auto& c : casos) {
    (void)mundo().janela->esconder();
    EventoDoIcone e;
    e.tipo = c.tipo;
    e.botao = c.botao;
    e.estado = c.estado;
    e.id = "pirela";
    pirela::ao_clicar_na_bandeja(*mundo().bandeja, e);
    EXPECT_EQ(mundo().janela->visivel(), c.traz) << static_cast<int>(c.tipo) << "/" << static_cast<int>(c.botao)
                                                 << "/" << static_cast<int>(c.estado);
  }
}

TEST_F(Bandeja_, FecharEsconde) {
  (void)mundo().janela->mostrar();
  EventoDaJanela fechar{EventoDaJanela::Tipo::pedido_de_fechar};
  pirela::ao_evento_da_janela(*mundo().janela, fechar);
  EXPECT_TRUE(fechar.recusado());
  EXPECT_FALSE(mundo().janela->visivel());
  EventoDaJanela destruida{EventoDaJanela::Tipo::destruida};
  pirela::ao_evento_da_janela(*mundo().janela, destruida);
  EXPECT_FALSE(destruida.recusado());
}

TEST_F(Bandeja_, AbrirEntregaARotaUmaVezEOutrosIdsNadaFazem) {
  auto* ultima = mundo().app->estado<UltimaNotificacao>();
  ASSERT_NE(ultima, nullptr);
  const std::string rota = "/mensagens?de=\"a\\b\"\nfim";
  ultima->guardar(rota);
  pirela::ao_clicar_no_menu(*mundo().app, EventoDoMenu{"Abrir"});
  pirela::ao_clicar_no_menu(*mundo().app, EventoDoMenu{"sair "});
  EXPECT_FALSE(mundo().janela->visivel());
  pirela::ao_clicar_no_menu(*mundo().app, EventoDoMenu{"abrir"});
  EXPECT_TRUE(mundo().janela->visivel());
  Json esperado = Json::array({rota});
  esperar([&] { return mundo().abertos() == esperado; });
  EXPECT_EQ(mundo().abertos(), esperado);
  EXPECT_EQ(ultima->tomar(), std::nullopt);
  // A second bring-forward, with nothing pending, sends nothing.
  pirela::ao_abrir_outra_instancia(*mundo().app, {"pirela", "--oculto"}, "/tmp");
  EXPECT_TRUE(mundo().janela->visivel());
  EXPECT_EQ(mundo().abertos(), esperado);
}

}  // namespace
