// The bridge from a real page in the real web view: the page's IPC object,
// the scheme, the checks and the dispatcher, driven through page script.
#include "abridor/abridor.hpp"
#include "ipc/ipc.hpp"
#include "janela/esquema.hpp"
#include "janela/janela.hpp"
#include "main/despachar_comando.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

namespace {

namespace fs = std::filesystem;
using pirela::Json;
using pirela::plataforma::Janela;

// What reached the dispatcher, by name.
std::mutex g_trava;
std::multiset<std::string> g_chegadas;
fs::path g_casa;

void esperar(const std::function<bool()>& pronto, std::chrono::seconds limite = std::chrono::seconds(60)) {
  auto fim = std::chrono::steady_clock::now() + limite;
  guint tique = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!pronto() && std::chrono::steady_clock::now() < fim) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tique);
}

pirela::plataforma::RespostaDoEsquema pagina() {
  pirela::plataforma::RespostaDoEsquema r;
  r.tipo_de_conteudo = "text/html";
  std::string html = "<!doctype html><title>ponte</title><p>ponte</p>";
  r.corpo.assign(html.begin(), html.end());
  return r;
}

class NaPagina : public testing::Test {
 protected:
  static std::unique_ptr<Janela> abrir(const std::string& rotulo, const std::string& url,
                                       std::vector<std::string> extras = {}) {
    pirela::plataforma::ConfiguracaoDaJanela c;
    c.rotulo = rotulo;
    c.url = url;
    c.visivel = false;
    c.scripts_de_pagina = {script()};
    for (auto& e : extras) c.scripts_de_pagina.push_back(std::move(e));
    auto carregada = std::make_shared<bool>(false);
    c.ao_carregar = [carregada](Janela&, const std::string&) { *carregada = true; };
    auto j = Janela::criar(std::move(c));
    EXPECT_TRUE(j.ok());
    if (!j.ok()) return nullptr;
    esperar([carregada] { return *carregada; });
    EXPECT_TRUE(*carregada);
    return std::move(j).valor();
  }

  // Runs an async function body in the page and gives its outcome:
  // {"ok": true, "v": value} or {"ok": false, "v": rejection}.
  static Json rodar(Janela& janela, const std::string& corpo) {
    static int contador = 0;
    std::string id = "r" + std::to_string(++contador);
    janela.executar_script("window.__r = window.__r || {}; (async () => {" + corpo + "})().then(v => { __r['" + id +
                           "'] = {ok: true, v: v === undefined ? null : v}; }, e => { __r['" + id +
                           "'] = {ok: false, v: (e instanceof Error) ? String(e) : e}; }); 0");
    Json saida;
    bool pronto = false;
    esperar([&] {
      bool perguntado = false, respondido = false;
      janela.executar_script("JSON.stringify(window.__r['" + id + "'] ?? null)", [&](pirela::plataforma::Talvez<std::string> r) {
        respondido = true;
        if (r.ok()) {
          auto v = Json::parse(Json::parse(r.valor()).template get<std::string>());
          if (!v.is_null()) {
            saida = v;
            pronto = true;
          }
        }
      });
      perguntado = true;
      esperar([&] { return respondido; }, std::chrono::seconds(10));
      return perguntado && pronto;
    });
    EXPECT_TRUE(pronto) << corpo;
    return saida;
  }

  static std::string script();
  void SetUp() override {
    std::lock_guard t(g_trava);
    g_chegadas.clear();
  }
};

std::string g_script;
std::string NaPagina::script() { return g_script; }

std::string recusa(const std::string& nome) { return "Command " + nome + " not allowed by ACL"; }

const char* const kDoze[] = {"sessao_entrar",      "sessao_renovar",       "sessao_sair",
                             "pareamento_criar",   "pareamento_desfecho",  "jogo_aberto",
                             "atualizacao_verificar", "atualizacao_instalar", "notificar_nativo",
                             "abrir_com_o_sistema", "definir_abrir_com_o_sistema", "salvar_arquivo"};

TEST_F(NaPagina, OsDozeComandosChegamAoDespachante) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  for (const char* nome : kDoze) {
    std::string args = std::string(nome) == "salvar_arquivo" ? "new Uint8Array([1,2,3])" : "{}";
    auto r = rodar(*j, "return await window.__PIRELA_IPC__.invocar('" + std::string(nome) + "', " + args +
                           ", {headers: {'x-teste-eco': '1'}});");
    EXPECT_EQ(r, Json({{"ok", true}, {"v", nome}})) << nome;
  }
  std::lock_guard t(g_trava);
  EXPECT_EQ(g_chegadas.size(), 12u);
  EXPECT_EQ(rodar(*j, "return window.__PIRELA_DESKTOP__ === true;")["v"], true);
}

TEST_F(NaPagina, ComandosDoShellENomesDesconhecidosSaoRecusados) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  for (std::string nome : {"plugin:opener|open_url", "plugin:notification|notify", "nao_existe", "Sessao_sair",
                           "sessao_sair "}) {
    auto r = rodar(*j, "return await window.__PIRELA_IPC__.invocar(" + Json(nome).dump() + ", {});");
    EXPECT_EQ(r, Json({{"ok", false}, {"v", recusa(nome)}})) << nome;
  }
  std::lock_guard t(g_trava);
  EXPECT_TRUE(g_chegadas.empty());
}

// The opener's page script cancels clicks that would open another window and
// asks its service through the bridge, which refuses: such a click opens nothing.
TEST_F(NaPagina, CliquesParaOutraJanelaSaoCanceladosENadaAbrem) {
  auto j = abrir("principal", "tuque://localhost/index.html", {pirela::plataforma::Abridor::script_da_pagina()});
  ASSERT_TRUE(j);
  auto r = rodar(*j, R"JS(
    const casos = [
      ["https://exemplo.com/", "_blank", {}],
      ["http://exemplo.com/", "", {ctrlKey: true}],
      ["mailto:a@exemplo.com", "", {shiftKey: true}],
      ["tel:+5511999999999", "_blank", {}],
      ["https://exemplo.com/", "", {}],
      ["https://exemplo.com/", "_blank", {altKey: true}],
      ["https://exemplo.com/", "_blank", {metaKey: true}],
      ["https://exemplo.com/", "_blank", {button: 1}],
      ["ftp://exemplo.com/", "_blank", {}],
    ];
    const saida = [];
    for (const [href, alvo, teclas] of casos) {
      const a = document.createElement("a");
      a.href = href;
      if (alvo) a.target = alvo;
      a.textContent = "x";
      document.body.append(a);
      let cancelado = null;
      // Runs after the opener script's listener; then keeps the page where it is.
      const ver = (e) => { cancelado = e.defaultPrevented; e.preventDefault(); };
      window.addEventListener("click", ver);
      a.dispatchEvent(new MouseEvent("click", {bubbles: true, cancelable: true, button: 0, ...teclas}));
      window.removeEventListener("click", ver);
      saida.push(cancelado);
      a.remove();
    }
    return saida;)JS");
  EXPECT_EQ(r["v"], Json({true, true, true, true, false, false, false, false, false}));
  // The refused call reaches no command.
  esperar([] { return false; }, std::chrono::seconds(1));
  std::lock_guard t(g_trava);
  EXPECT_TRUE(g_chegadas.empty());
}

TEST_F(NaPagina, ChamadaSemAChaveNaoRecebeResposta) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  const std::string marca = "const chave = \"";
  auto ini = g_script.find(marca) + marca.size();
  const std::string chave = g_script.substr(ini, g_script.find('"', ini) - ini);
  ASSERT_EQ(chave.size(), 64u);
  // No key, a short wrong one, an empty one and the right one less its last
  // character. A bounded wait is the only way to see that nothing comes back;
  // a real call made after it does come back, so the bridge is alive meanwhile.
  auto r = rodar(*j, R"(
    const chaves = [null, '00', '', )" + Json(chave.substr(0, 63)).dump() + R"(];
    const pedidos = chaves.map(chave => fetch('ipc://localhost/sessao_sair', {method: 'POST', body: '{"acesso":"x"}',
        headers: chave === null ? {'content-type': 'application/json'}
                                : {'content-type': 'application/json', 'x-pirela-chave': chave}})
      .then(() => 'respondida', () => 'falhou'));
    const viva = await window.__PIRELA_IPC__.invocar('abrir_com_o_sistema', {}, {headers: {'x-teste-eco': '1'}});
    const espera = new Promise(ok => setTimeout(() => ok('pendente'), 1500));
    const saida = [];
    for (const p of pedidos) saida.push(await Promise.race([p, espera]));
    return [...saida, viva];)");
  EXPECT_EQ(r, Json({{"ok", true}, {"v", {"pendente", "pendente", "pendente", "pendente", "abrir_com_o_sistema"}}}));
  std::lock_guard t(g_trava);
  EXPECT_EQ(g_chegadas.count("sessao_sair"), 0u);
}

TEST_F(NaPagina, OsScriptsDaPaginaNaoVeemAChave) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  auto r = rodar(*j, R"(
    const vistos = [];
    Object.defineProperty(Object.prototype, 'x-pirela-chave', {configurable: true, set(v) { vistos.push(v); }});
    Object.defineProperty(Object.prototype, 'signal', {configurable: true, get() {
      if (this.headers) vistos.push(JSON.stringify(this.headers)); return undefined; }});
    const ok = await window.__PIRELA_IPC__.invocar('abrir_com_o_sistema', {}, {headers: {'x-teste-eco': '1'}});
    delete Object.prototype['x-pirela-chave'];
    delete Object.prototype.signal;
    const texto = String(window.__PIRELA_IPC__.invocar) + Object.keys(window).join(',');
    return [ok, vistos.length, /[0-9a-f]{64}/.test(texto)];)");
  EXPECT_EQ(r, Json({{"ok", true}, {"v", {"abrir_com_o_sistema", 0, false}}}));
}

TEST_F(NaPagina, OutraOrigemOuOutraJanelaSaoRecusadas) {
  auto outra_origem = abrir("principal", "outro://localhost/index.html");
  auto outra_janela = abrir("outra", "tuque://localhost/index.html");
  ASSERT_TRUE(outra_origem && outra_janela);
  for (Janela* j : {outra_origem.get(), outra_janela.get()}) {
    auto r = rodar(*j, "return await window.__PIRELA_IPC__.invocar('abrir_com_o_sistema', {}, "
                       "{headers: {'x-teste-eco': '1'}});");
    EXPECT_EQ(r, Json({{"ok", false}, {"v", recusa("abrir_com_o_sistema")}})) << j->rotulo();
  }
  std::lock_guard t(g_trava);
  EXPECT_TRUE(g_chegadas.empty());
}

TEST_F(NaPagina, DespachanteDeVerdade) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  struct {
    std::string chamada;
    Json esperado;
  } casos[] = {
      {"invocar('notificar_nativo', {titulo: 't', corpo: 'c'})", {{"ok", false}}},
      {"invocar('notificar_nativo', new Uint8Array([1]))", {{"ok", false}}},
      {"invocar('notificar_nativo', {titulo: 't', corpo: 'c', url: '/x', extra: 1})", {{"ok", true}, {"v", nullptr}}},
      {"invocar('definir_abrir_com_o_sistema', {ligar: 'true'})", {{"ok", false}}},
      {"invocar('salvar_arquivo', {nome: 'x'})", {{"ok", false}, {"v", {{"codigo", "FORMATO"}}}}},
      {"invocar('jogo_aberto', {executaveis: ['a.exe', 1]})", {{"ok", false}}},
      {"invocar('sessao_entrar', {email: 'e', senha: 's', codigoMfa: 4294967296})", {{"ok", false}}},
      {"invocar('salvar_arquivo', new TextEncoder().encode('olá'), {headers: {'x-nome': encodeURIComponent('../Relatório: 1.txt')}})",
       {{"ok", true}, {"v", (g_casa / "Baixados" / "Relatório_ 1.txt").string()}}},
  };
  for (auto& c : casos) {
    auto r = rodar(*j, "return await window.__PIRELA_IPC__." + c.chamada + ";");
    ASSERT_TRUE(r.is_object()) << c.chamada;
    EXPECT_EQ(r["ok"], c.esperado["ok"]) << c.chamada << " " << r.dump();
    if (c.esperado.contains("v")) {
      EXPECT_EQ(r["v"], c.esperado["v"]) << c.chamada;
    } else {
      // The shell's own text: a plain string, which the page reads as "INDISPONIVEL".
      EXPECT_TRUE(r["v"].is_string()) << c.chamada << " " << r.dump();
    }
  }
  std::ifstream salvo(g_casa / "Baixados" / "Relatório_ 1.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(salvo), {}), "olá");
}

TEST_F(NaPagina, MilChamadasSimultaneasRespondidasUmaVezCada) {
  auto j = abrir("principal", "tuque://localhost/index.html");
  ASSERT_TRUE(j);
  auto r = rodar(*j, R"(
    const vezes = new Array(1000).fill(0);
    await Promise.all(vezes.map((_, i) =>
      window.__PIRELA_IPC__.invocar('jogo_aberto', {executaveis: ['nenhum-' + i + '.exe']})
        .then(v => { if (v === null) vezes[i]++; }, () => {})));
    return vezes.filter(n => n === 1).length;)");
  EXPECT_EQ(r, Json({{"ok", true}, {"v", 1000}}));
  std::lock_guard t(g_trava);
  EXPECT_EQ(g_chegadas.count("jogo_aberto"), 1000u);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A home of its own, with a Downloads folder named as a pt-BR desktop names it.
  g_casa = fs::temp_directory_path() / ("ponte-na-pagina-" + std::to_string(::getpid()));
  fs::remove_all(g_casa);
  fs::create_directories(g_casa / "config");
  std::ofstream(g_casa / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Baixados\"\n";
  setenv("HOME", g_casa.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_casa / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_casa / "dados").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_casa / "cache").c_str(), 1);
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "sem tela\n");
    return 1;
  }
  for (const char* esquema : {"tuque", "outro"}) {
    auto r = pirela::plataforma::registrar_esquema(
        esquema, [](pirela::plataforma::PedidoDoEsquema, pirela::plataforma::Respondedor resp) { resp.responder(pagina()); });
    if (!r.ok()) return 1;
  }
  auto ponte = pirela::ipc::Ponte::criar("tuque://localhost", [](pirela::ipc::Chamada&& c) {
    {
      std::lock_guard t(g_trava);
      g_chegadas.insert(c.nome);
    }
    if (c.cabecalhos.count("x-teste-eco")) {
      c.responder.sucesso(Json(c.nome).dump());
      return true;
    }
    return pirela::despachar_comando(std::move(c));
  });
  if (!ponte) return 1;
  g_script = ponte->script_da_pagina();
  if (!pirela::ipc::registrar_esquema_do_ipc(std::move(*ponte))) return 1;
  int r = RUN_ALL_TESTS();
  std::error_code erro;
  fs::remove_all(g_casa, erro);
  return r;
}
