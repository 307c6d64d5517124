#include "autoinicio/autoinicio.hpp"
#include "main/bandeja.hpp"
#include "main/sistema.hpp"
#include "tarefas/tarefas.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <set>
#include <thread>

namespace {

using pirela::Json;
using pirela::sistema::UltimaNotificacao;

struct Mostrada {
  std::string titulo, corpo;
};

Json notificar(UltimaNotificacao* u, std::vector<Mostrada>& mostradas, const std::string& t, const std::string& c,
               const std::string& url) {
  return pirela::sistema::notificar_nativo(
      u, [&](const std::string& a, const std::string& b) { mostradas.push_back({a, b}); }, t, c, url);
}

TEST(NotificarNativo, GuardaSoRotasDoApp) {
  struct {
    const char* url;
    bool guardada;
  } casos[] = {{"/", true},           {"/mensagens?canal=1#x", true}, {"//exemplo.com/x", false},
               {"", false},           {"https://exemplo.com/", false}, {"mensagens", false},
               {"\\/mensagens", false}};
  for (auto& c : casos) {
    UltimaNotificacao u;
    std::vector<Mostrada> mostradas;
    EXPECT_EQ(notificar(&u, mostradas, "t", "c", c.url), Json(nullptr));
    auto tomada = u.tomar();
    EXPECT_EQ(tomada.has_value(), c.guardada) << c.url;
    if (tomada) {
      EXPECT_EQ(*tomada, c.url);
    }
    EXPECT_EQ(mostradas.size(), 1u) << c.url;
  }
}

TEST(NotificarNativo, AUltimaRotaVenceEUmaUrlVaziaNaoApaga) {
  UltimaNotificacao u;
  std::vector<Mostrada> m;
  notificar(&u, m, "a", "a", "/primeira");
  notificar(&u, m, "b", "b", "/segunda");
  notificar(&u, m, "c", "c", "");
  EXPECT_EQ(u.tomar(), std::optional<std::string>("/segunda"));
  EXPECT_EQ(u.tomar(), std::nullopt) << "taken once";
  // Not under management: the notification is still shown.
  notificar(nullptr, m, "d", "d", "/x");
  EXPECT_EQ(m.size(), 4u);
}

std::string repetir(std::string_view s, std::size_t n) {
  std::string r;
  for (std::size_t i = 0; i < n; ++i) r += s;
  return r;
}

TEST(NotificarNativo, CortaTituloECorpoPorCaracteres) {
  struct {
    std::string titulo, corpo, titulo_mostrado, corpo_mostrado;
  } casos[] = {
      {repetir("a", 120), repetir("b", 240), repetir("a", 120), repetir("b", 240)},
      {repetir("a", 121), repetir("b", 241), repetir("a", 120), repetir("b", 240)},
      // "é" written as e + combining acute counts as two.
      {repetir("e\xCC\x81", 61), "", repetir("e\xCC\x81", 60), ""},
      // A flag is two regional indicators; a 4-byte scalar is one character.
      {repetir("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7", 61), repetir("\xF0\x9F\x98\x80", 241),
       repetir("\xF0\x9F\x87\xA7\xF0\x9F\x87\xB7", 60), repetir("\xF0\x9F\x98\x80", 240)},
  };
  for (auto& c : casos) {
    std::vector<Mostrada> m;
    notificar(nullptr, m, c.titulo, c.corpo, "");
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].titulo, c.titulo_mostrado);
    EXPECT_EQ(m[0].corpo, c.corpo_mostrado);
  }
}

TEST(ScriptDeAbrir, RotaViraLiteralJsonValido) {
  EXPECT_EQ(pirela::script_de_abrir("/a\"b\\c\nd"),
            "window.dispatchEvent(new CustomEvent('pirela:abrir', { detail: \"/a\\\"b\\\\c\\nd\" }))");
  EXPECT_EQ(pirela::script_de_abrir("/ação"),
            "window.dispatchEvent(new CustomEvent('pirela:abrir', { detail: \"/ação\" }))");
}

TEST(AbrirComOSistema, LeEDefineAEntrada) {
  // XDG_CONFIG_HOME points at a folder of this test (set by CTest).
  pirela::plataforma::AutoInicio autoinicio({"--oculto"}, "br.com.pirela.ponte-teste", "Pirela", "/bin/true");
  std::filesystem::remove(autoinicio.caminho_da_entrada());
  EXPECT_FALSE(pirela::sistema::abrir_com_o_sistema(&autoinicio));
  EXPECT_TRUE(pirela::sistema::definir_abrir_com_o_sistema(&autoinicio, true));
  EXPECT_TRUE(pirela::sistema::abrir_com_o_sistema(&autoinicio));
  EXPECT_TRUE(pirela::sistema::definir_abrir_com_o_sistema(&autoinicio, true)) << "already on";
  EXPECT_TRUE(pirela::sistema::abrir_com_o_sistema(&autoinicio));
  EXPECT_TRUE(pirela::sistema::definir_abrir_com_o_sistema(&autoinicio, false));
  EXPECT_FALSE(pirela::sistema::abrir_com_o_sistema(&autoinicio));
  // Without a usable service both read and change answer false.
  pirela::plataforma::AutoInicio sem_configuracao({"--oculto"});
  EXPECT_FALSE(pirela::sistema::abrir_com_o_sistema(&sem_configuracao));
  EXPECT_FALSE(pirela::sistema::definir_abrir_com_o_sistema(&sem_configuracao, true));
  EXPECT_FALSE(pirela::sistema::abrir_com_o_sistema(nullptr));
}

TEST(Tarefas, TarefasLentasNaoSeguramAsOutras) {
  // Every task waits for all the others to have started: this finishes only
  // when as many run at once as were started.
  constexpr int kTarefas = 64;
  std::latch todas(kTarefas);
  std::atomic<int> feitas{0};
  std::set<std::thread::id> fios;
  std::mutex m;
  for (int i = 0; i < kTarefas; ++i) {
    pirela::tarefas::iniciar([&] {
      {
        std::lock_guard t(m);
        fios.insert(std::this_thread::get_id());
      }
      todas.arrive_and_wait();
      ++feitas;
    });
  }
  for (int i = 0; i < 2000 && feitas.load() < kTarefas; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(feitas.load(), kTarefas);
  EXPECT_EQ(fios.size(), static_cast<std::size_t>(kTarefas));
  EXPECT_EQ(fios.count(std::this_thread::get_id()), 0u);
}

}  // namespace
