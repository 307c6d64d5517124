// The builder and the application: service order, managed state by type,
// build failures, the loop's exit code and the setup hook's failure. Each
// case runs in a process of its own (the private origin is registered once
// per process).
#include "aplicacao/aplicacao.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace pirela::plataforma;

std::vector<std::string>& diario() {
  static std::vector<std::string> d;
  return d;
}

class Anotador : public Servico {
 public:
  Anotador(std::string nome, InicioDoServico inicio = InicioDoServico::seguir())
      : nome_(std::move(nome)), inicio_(std::move(inicio)) {}
  std::string_view nome() const override { return nome_; }
  InicioDoServico iniciar(Aplicacao&) override {
    diario().push_back("iniciar " + nome_);
    return inicio_;
  }
  void encerrar(Aplicacao&) override { diario().push_back("encerrar " + nome_); }

 private:
  std::string nome_;
  InicioDoServico inicio_;
};

class Guarda : public Anotador {
 public:
  using Anotador::Anotador;
};

struct Estado {
  int valor = 7;
};

ConfiguracaoDoApp configuracao() {
  ConfiguracaoDoApp c;
  c.nome_do_produto = "Pirela";
  c.versao = "0.3.4";
  c.identificador = "br.com.pirela.app";
  return c;
}

// Ends the child: 0 when every expectation held.
[[noreturn]] void concluir() {
  std::fflush(nullptr);
  std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

void servicos_em_ordem() {
  Construtor construtor;
  construtor.registrar(std::make_unique<Anotador>("abridor"));
  construtor.registrar(std::make_unique<Anotador>("autoinicio"));
  construtor.registrar_guarda_de_instancia(std::make_unique<Guarda>("guarda"));
  construtor.gerenciar<Estado>();
  auto app = construtor.construir(configuracao(), {}, {"/usr/bin/pirela", "--oculto"});
  ASSERT_TRUE(app);
  EXPECT_EQ(diario(), (std::vector<std::string>{"iniciar guarda", "iniciar abridor", "iniciar autoinicio"}));
  auto& a = *app.valor();
  ASSERT_NE(a.estado<Estado>(), nullptr);
  EXPECT_EQ(a.estado<Estado>()->valor, 7);
  EXPECT_EQ(a.estado<int>(), nullptr);
  EXPECT_NE(a.servico<Guarda>(), nullptr);
  EXPECT_EQ(a.servico<Anotador>(), a.servico<Guarda>());  // the first registered of that type
  EXPECT_EQ(a.argumentos(), (std::vector<std::string>{"/usr/bin/pirela", "--oculto"}));
  EXPECT_EQ(a.janela("principal"), nullptr);
  EXPECT_FALSE(a.pedir_saida(0));  // no loop yet
  a.limpar_antes_de_sair();
  a.limpar_antes_de_sair();
  EXPECT_EQ(diario(), (std::vector<std::string>{"iniciar guarda", "iniciar abridor", "iniciar autoinicio",
                                                "encerrar autoinicio", "encerrar abridor", "encerrar guarda"}));
}

TEST(Aplicacao, ServicosIniciamEmOrdemComAGuardaPrimeiro) {
  EXPECT_EXIT((servicos_em_ordem(), concluir()), testing::ExitedWithCode(0), "");
}

void servico_que_falha() {
  Construtor construtor;
  construtor.registrar(std::make_unique<Anotador>("abridor"));
  construtor.registrar(std::make_unique<Anotador>("quebrado", InicioDoServico::falhar("sem recurso")));
  construtor.registrar(std::make_unique<Anotador>("depois"));
  {
    auto app = construtor.construir(configuracao());
    ASSERT_FALSE(app);
    EXPECT_NE(app.falha().texto.find("quebrado"), std::string::npos);
    EXPECT_NE(app.falha().texto.find("sem recurso"), std::string::npos);
  }
  // What had started is cleaned up; what came after never starts.
  EXPECT_EQ(diario(), (std::vector<std::string>{"iniciar abridor", "iniciar quebrado", "encerrar abridor"}));
}

TEST(Aplicacao, ServicoQueFalhaFalhaAConstrucao) {
  EXPECT_EXIT((servico_que_falha(), concluir()), testing::ExitedWithCode(0), "");
}

TEST(Aplicacao, SegundaInstanciaTerminaNaConstrucao) {
  EXPECT_EXIT(
      {
        Construtor construtor;
        construtor.registrar_guarda_de_instancia(std::make_unique<Guarda>("guarda", InicioDoServico::encerrar(0)));
        construtor.registrar(std::make_unique<Anotador>("abridor"));
        construtor.definir_preparo([](Aplicacao&) -> Resultado { std::_Exit(9); });
        auto app = construtor.construir(configuracao());
        std::_Exit(8);  // never reached
      },
      testing::ExitedWithCode(0), "");
}

TEST(Aplicacao, MesmoTipoGerenciadoDuasVezesEFatal) {
  EXPECT_EXIT(
      {
        Construtor construtor;
        construtor.gerenciar<Estado>();
        construtor.gerenciar<Estado>();
        std::_Exit(0);
      },
      testing::ExitedWithCode(101), "Estado.*já está sob gestão");
}

TEST(Aplicacao, LacoTerminaComOCodigoPedido) {
  EXPECT_EXIT(
      {
        Construtor construtor;
        construtor.registrar(std::make_unique<Anotador>("abridor"));
        construtor.definir_preparo([](Aplicacao& app) -> Resultado {
          std::fprintf(stderr, "preparo\n");
          return app.pedir_saida(3) ? sucesso() : Resultado(Falha{"sem laço"});
        });
        auto app = construtor.construir(configuracao());
        if (!app) std::_Exit(8);
        app.valor()->executar();
      },
      testing::ExitedWithCode(3), "preparo");
}

TEST(Aplicacao, PreparoQueFalhaEncerraComOTexto) {
  EXPECT_EXIT(
      {
        Construtor construtor;
        construtor.definir_preparo([](Aplicacao&) -> Resultado { return Falha{"a janela não abriu"}; });
        auto app = construtor.construir(configuracao());
        if (!app) std::_Exit(8);
        app.valor()->executar();
      },
      testing::ExitedWithCode(101), "falha ao preparar o app: a janela não abriu");
}

TEST(Aplicacao, JanelasEBandejaPorRotulo) {
  EXPECT_EXIT(
      {
        Construtor construtor;
        std::vector<std::string> eventos;
        construtor.adicionar_manipulador_de_janela([&eventos](Janela& j, EventoDaJanela& e) {
          eventos.push_back(j.rotulo());
          if (e.tipo == EventoDaJanela::Tipo::pedido_de_fechar) e.recusar_fechamento();
        });
        auto app = construtor.construir(configuracao());
        if (!app) std::_Exit(8);
        auto& a = *app.valor();
        ConfiguracaoDaJanela c;
        c.rotulo = "principal";
        c.visivel = false;
        auto janela = a.criar_janela(c);
        EXPECT_TRUE(janela);
        EXPECT_EQ(a.janela("principal"), janela.valor());
        EXPECT_EQ(janela.valor()->aplicacao(), &a);
        EXPECT_FALSE(a.criar_janela(c));  // the label is taken
        ConfiguracaoDaJanela sem_rotulo;
        EXPECT_FALSE(a.criar_janela(sem_rotulo));
        ConfiguracaoDaBandeja b;
        b.id = "pirela";
        auto bandeja = a.criar_bandeja(b);
        EXPECT_TRUE(bandeja);
        EXPECT_EQ(a.bandeja("pirela"), bandeja.valor());
        EXPECT_EQ(bandeja.valor()->aplicacao(), &a);
        EXPECT_FALSE(a.criar_bandeja(b));
        concluir();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
