// The real web view under Xvfb: the navigation rule wired to the opener, the
// content security policy of served pages, WebAssembly from the private
// origin, the start-up clean-up script, the camera granted to the
// private origin alone, and the microphone through the noise-removal worklet.
#include "apoio.hpp"

#include "abridor/abridor.hpp"
#include "main/preparar_app.hpp"
#include "navegacao/navegacao.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using janela_teste::avaliar;
using janela_teste::esperar;
using janela_teste::esperar_valor;
using pirela::plataforma::ConfiguracaoDaJanela;
using pirela::plataforma::Janela;

const std::string PAGINA = "tuque://localhost/index.html";

// A stand-in xdg-open on PATH that writes each URL it is given to a file.
class AbridorGravado {
 public:
  AbridorGravado() {
    char modelo[] = "/tmp/janela-abridor-XXXXXX";
    pasta_ = mkdtemp(modelo);
    registro_ = pasta_ / "abertos.txt";
    std::ofstream script(pasta_ / "xdg-open");
    script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << registro_.string() << "'\n";
    script.close();
    fs::permissions(pasta_ / "xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (pasta_.string() + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
  }
  ~AbridorGravado() { fs::remove_all(pasta_); }
  std::vector<std::string> linhas() const {
    std::ifstream f(registro_);
    std::vector<std::string> r;
    for (std::string l; std::getline(f, l);) r.push_back(l);
    return r;
  }

 private:
  fs::path pasta_;
  fs::path registro_;
};

Janela& abrir(ConfiguracaoDaJanela c) {
  static int contador = 0;
  c.rotulo = "teste-" + std::to_string(++contador);
  if (c.url.empty()) c.url = PAGINA;
  c.visivel = false;
  auto proprio = std::move(c.ao_carregar);
  auto contagem = std::make_shared<int>(0);
  c.ao_carregar = [contagem, proprio](Janela& j, const std::string& url) {
    ++*contagem;
    if (proprio) proprio(j, url);
  };
  auto criada = janela_teste::aplicacao().criar_janela(std::move(c));
  EXPECT_TRUE(criada) << (criada ? "" : criada.falha().texto);
  Janela& janela = *criada.valor();
  EXPECT_TRUE(esperar([&] { return *contagem > 0; })) << "the page never finished loading";
  return janela;
}

TEST(WebView, NavegacaoParaForaVaiAoNavegadorEAJanelaFica) {
  AbridorGravado abridor;
  ConfiguracaoDaJanela c;
  c.ao_navegar = [](const pirela::plataforma::UrlDaNavegacao& url) {
    return pirela::navegacao::decidir(url, [](const std::string& t) { (void)pirela::plataforma::abrir_url(t); });
  };
  Janela& janela = abrir(std::move(c));
  ASSERT_EQ(janela.url_atual(), PAGINA);

  // Other schemes first: when the web links arrive, nothing else may have.
  avaliar(janela, "location.href = 'mailto:alguem@exemplo.com'; 1");
  avaliar(janela, "location.href = 'tel:+5511999999999'; 1");
  avaliar(janela, "window.open('https://exemplo.org/janela?a=1', '_blank', 'noopener'); 1");
  avaliar(janela, "location.href = 'https://Exemplo.COM/x?y=1#z'; 1");
  ASSERT_TRUE(esperar([&] { return abridor.linhas().size() >= 2; })) << "the opener was not asked";
  auto abertos = abridor.linhas();
  std::sort(abertos.begin(), abertos.end());
  EXPECT_EQ(abertos, (std::vector<std::string>{"https://exemplo.com/x?y=1#z", "https://exemplo.org/janela?a=1"}));
  // The page did not move, and a page of its own origin still loads.
  EXPECT_EQ(janela.url_atual(), PAGINA);
  EXPECT_EQ(avaliar(janela, "window.inlineComHash === true"), "true");
  avaliar(janela, "location.href = '/outra'; 1");
  EXPECT_TRUE(esperar([&] { return janela.url_atual() == "tuque://localhost/outra"; }));
  EXPECT_EQ(abridor.linhas().size(), 2u);
}

TEST(WebView, PoliticaDeConteudoBloqueiaScriptSemHashEEval) {
  Janela& janela = abrir({});
  EXPECT_TRUE(esperar_valor(janela, "window.inlineComHash === true", "true"));
  EXPECT_EQ(avaliar(janela, "window.inlineSemHash === undefined"), "true");
  EXPECT_EQ(avaliar(janela, "window.resultadoDoEval"), "\"EvalError\"");
}

TEST(WebView, WebAssemblyCompilaDaOrigemPrivada) {
  Janela& janela = abrir({});
  avaliar(janela,
          "WebAssembly.instantiateStreaming(fetch('/vazio.wasm'))"
          ".then(function () { window.wasm = 'ok'; }, function (e) { window.wasm = String(e); }); 1");
  EXPECT_TRUE(esperar_valor(janela, "window.wasm", "\"ok\""));
  EXPECT_EQ(avaliar(janela, "isSecureContext"), "true");
}

TEST(Esquema, PedidoCompletoERespostaDeOutraThread) {
  ConfiguracaoDaJanela c;
  c.url = "eco://localhost/pagina";
  Janela& janela = abrir(std::move(c));
  avaliar(janela,
          "var corpo = new Uint8Array(1 << 20).map(function (_, i) { return i & 255; });"
          "fetch('/eco?q=1', {method: 'POST', body: corpo, headers: {'x-teste': 'valor'}})"
          ".then(function (r) { window.tipo = r.headers.get('Content-Type'); return r.json(); })"
          ".then(function (j) { window.eco = j; }, function (e) { window.eco = String(e); }); 1");
  ASSERT_TRUE(esperar_valor(janela, "window.eco !== undefined", "true"));
  EXPECT_EQ(avaliar(janela, "window.eco.metodo"), "\"POST\"");
  EXPECT_EQ(avaliar(janela, "window.eco.tamanho"), "1048576");
  EXPECT_EQ(avaliar(janela, "window.eco.soma"), "133693440");
  EXPECT_EQ(avaliar(janela, "window.eco.cabecalho"), "\"valor\"");
  EXPECT_EQ(avaliar(janela, "window.eco.rotulo"), "\"" + janela.rotulo() + "\"");
  EXPECT_EQ(avaliar(janela, "window.eco.origem"), "\"eco://localhost\"");
  EXPECT_EQ(avaliar(janela, "window.eco.url"), "\"eco://localhost/eco?q=1\"");
  EXPECT_EQ(avaliar(janela, "window.tipo"), "\"application/json\"");
}

TEST(Esquema, StatusCabecalhosEResponderDescartado) {
  ConfiguracaoDaJanela c;
  c.url = "eco://localhost/pagina";
  Janela& janela = abrir(std::move(c));
  avaliar(janela,
          "fetch('/cha').then(function (r) { return r.text().then(function (t) {"
          "  window.cha = [r.status, r.headers.get('x-resposta'), t].join('|'); }); });"
          "fetch('/sem-resposta').then(function (r) { window.sem = r.status; }, function (e) { window.sem = String(e); });"
          "1");
  EXPECT_TRUE(esperar_valor(janela, "window.cha", "\"418|1|chá\""));
  // A responder dropped unanswered answers 500 instead of leaving the request open.
  EXPECT_TRUE(esperar_valor(janela, "window.sem", "500"));
}

// Stands in for a service worker left by an earlier version.
std::string stub_de_service_worker(bool em_controle) {
  return std::string(R"js((function () {
  var cargas = Number(sessionStorage.getItem("cargas") || "0") + 1;
  sessionStorage.setItem("cargas", String(cargas));
  window.desregistrados = 0;
  Object.defineProperty(navigator, "serviceWorker", { configurable: true, value: {
    controller: )js") + (em_controle ? "{}" : "null") + R"js(,
    getRegistrations: function () {
      var um = { unregister: function () { window.desregistrados++; return Promise.resolve(true); } };
      return Promise.resolve([um, um]);
    }
  }});
  Object.defineProperty(window, "caches", { configurable: true, value: {
    keys: function () { return Promise.resolve(["v1", "v2"]); },
    delete: function (n) { window.apagados = (window.apagados || []).concat([n]); return Promise.resolve(true); }
  }});
})();)js";
}

struct CasoDeLimpeza {
  bool em_controle;
  const char* cargas;
  const char* marca;
};

class Limpeza : public testing::TestWithParam<CasoDeLimpeza> {};

TEST_P(Limpeza, DesregistraApagaERecarregaSoSeHaviaControle) {
  const auto& caso = GetParam();
  int cargas = 0;
  ConfiguracaoDaJanela c;
  c.scripts_de_pagina = {stub_de_service_worker(caso.em_controle)};
  c.script_de_inicio = std::string(pirela::SCRIPT_DE_LIMPEZA);
  c.ao_carregar = [&cargas](Janela&, const std::string&) { ++cargas; };
  Janela& janela = abrir(std::move(c));
  ASSERT_TRUE(esperar_valor(janela, "sessionStorage.getItem('cargas')", caso.cargas));
  EXPECT_TRUE(esperar_valor(janela, "window.desregistrados", "2"));
  EXPECT_TRUE(esperar_valor(janela, "JSON.stringify(window.apagados)", "\"[\\\"v1\\\",\\\"v2\\\"]\""));
  EXPECT_EQ(avaliar(janela, "sessionStorage.getItem('pirela-sem-sw')"), caso.marca);
  // No further reload follows.
  const int vistas = cargas;
  esperar([] { return false; }, std::chrono::milliseconds(500));
  EXPECT_EQ(cargas, vistas);
  EXPECT_EQ(avaliar(janela, "sessionStorage.getItem('cargas')"), caso.cargas);
}

INSTANTIATE_TEST_SUITE_P(Casos, Limpeza,
                         testing::Values(CasoDeLimpeza{true, "\"2\"", "\"1\""},
                                         CasoDeLimpeza{false, "\"1\"", "null"}));

TEST(WebView, SemServiceWorkerOScriptNaoFazNada) {
  ConfiguracaoDaJanela c;
  c.scripts_de_pagina = {"Object.defineProperty(navigator, 'serviceWorker', {configurable: true, value: undefined});"};
  c.script_de_inicio = std::string(pirela::SCRIPT_DE_LIMPEZA);
  Janela& janela = abrir(std::move(c));
  EXPECT_TRUE(esperar_valor(janela, "window.inlineComHash === true", "true"));
  EXPECT_EQ(avaliar(janela, "sessionStorage.getItem('pirela-sem-sw')"), "null");
}

}  // namespace

// The selfie's road in this engine: the front camera on the private origin,
// its centred square drawn at most 960 px wide and kept as JPEG.
const std::string CAPTURA = R"js(
  window.captura = undefined;
  navigator.mediaDevices.getUserMedia({ video: { facingMode: "user", width: { ideal: 1280 }, height: { ideal: 720 } }, audio: false })
    .then(function (fluxo) {
      var video = document.createElement("video");
      video.muted = true;
      video.srcObject = fluxo;
      return video.play().then(function () {
        return new Promise(function (pronto) {
          (function ver() { video.videoWidth > 0 ? pronto() : setTimeout(ver, 20); })();
        });
      }).then(function () {
        var lado = Math.min(video.videoWidth, video.videoHeight), saida = Math.min(lado, 960);
        var tela = document.createElement("canvas");
        tela.width = saida; tela.height = saida;
        tela.getContext("2d").drawImage(video, (video.videoWidth - lado) / 2, (video.videoHeight - lado) / 2, lado, lado, 0, 0, saida, saida);
        var jpeg = tela.toDataURL("image/jpeg", 0.9);
        fluxo.getTracks().forEach(function (t) { t.stop(); });
        window.captura = [jpeg.slice(0, 23), saida > 0 && saida <= 960, jpeg.length > 1000].join("|");
      });
    })
    .catch(function (e) { window.captura = e.name; });
  1)js";

// Runs a capture script in the shown window and answers what it left in `resultado`.
std::optional<std::string> capturar(Janela& janela, const std::string& script, const std::string& resultado) {
  // The engine holds a capture request back while the page is hidden.
  janela.mostrar();
  avaliar(janela, script);
  // Starting the capture pipeline can hold the page for a while on a loaded machine.
  std::optional<std::string> valor;
  EXPECT_TRUE(esperar([&] {
    valor = avaliar(janela, resultado);
    return valor && *valor != "null";
  }, std::chrono::seconds(90)));
  return valor;
}

TEST(Midia, CameraSimuladaNaOrigemPrivadaDaUmaSelfieEmJpeg) {
  ConfiguracaoDaJanela c;
  c.dispositivos_de_midia_simulados = true;
  Janela& janela = abrir(std::move(c));
  EXPECT_EQ(capturar(janela, CAPTURA, "window.captura"), "\"data:image/jpeg;base64,|true|true\"");
}

TEST(Midia, OutraOrigemNaoGanhaACamera) {
  ConfiguracaoDaJanela c;
  c.url = "eco://localhost/pagina";
  c.dispositivos_de_midia_simulados = true;
  Janela& janela = abrir(std::move(c));
  janela.mostrar();
  avaliar(janela, CAPTURA);
  EXPECT_TRUE(esperar_valor(janela, "window.captura", "\"NotAllowedError\""));
}

TEST(Midia, SoAOrigemPrivadaPodeUsarMidia) {
  using pirela::plataforma::pode_usar_midia;
  EXPECT_TRUE(pode_usar_midia("tuque://localhost/configuracoes.html?secao=idade"));
  for (const char* url : {"tuque://outro/x", "https://tuque.localhost/", "eco://localhost/pagina", "about:blank", "",
                          "http://localhost/", "tuque:localhost"}) {
    EXPECT_FALSE(pode_usar_midia(url)) << url;
  }
}

// The noise-removal road in this engine: the stand-in microphone through the
// RNNoise worklet, its module compiled from the private origin and handed to
// the audio thread, measured after the worklet as the level meter does.
const std::string RUIDO = R"js(
  window.ruido = undefined;
  (async function () {
    var fluxo = await navigator.mediaDevices.getUserMedia({ audio: { noiseSuppression: false, echoCancellation: true }, video: false });
    var contexto = new AudioContext({ sampleRate: 48000, latencyHint: "interactive" });
    var carregados = await Promise.all([
      WebAssembly.compileStreaming(fetch("/ruido/rnnoise.wasm")),
      contexto.audioWorklet.addModule("/ruido/rnnoise-worklet.js"),
    ]);
    var no = new AudioWorkletNode(contexto, "pirela-ruido", { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1],
      channelCount: 1, channelCountMode: "explicit", processorOptions: { modulo: carregados[0] } });
    var analisador = contexto.createAnalyser();
    analisador.fftSize = 1024;
    contexto.createMediaStreamSource(fluxo).connect(no).connect(analisador);
    no.connect(contexto.createMediaStreamDestination());
    if (contexto.state === "suspended") contexto.resume().catch(function () {});
    var amostras = new Float32Array(1024), maior = 0, inicio = Date.now();
    while (Date.now() - inicio < 30000) {
      await new Promise(function (ok) { setTimeout(ok, 50); });
      analisador.getFloatTimeDomainData(amostras);
      var soma = 0;
      for (var i = 0; i < amostras.length; i++) soma += amostras[i] * amostras[i];
      maior = Math.max(maior, Math.sqrt(soma / amostras.length));
      if (maior > 0.001) break;
    }
    fluxo.getTracks().forEach(function (t) { t.stop(); });
    window.ruido = maior > 0.001 ? "nivel" : "silencio " + contexto.state + " " + maior;
  })().catch(function (e) { window.ruido = String(e); });
  1)js";

TEST(Midia, MicrofoneSimuladoPassaPeloRnnoiseEDaNivel) {
  ConfiguracaoDaJanela c;
  c.dispositivos_de_midia_simulados = true;
  Janela& janela = abrir(std::move(c));
  EXPECT_EQ(capturar(janela, RUIDO, "window.ruido"), "\"nivel\"");
}

// The page's call and room screens say in place that they cannot work when
// the engine has no RTCPeerConnection constructor; this engine must be one.
TEST(Midia, EstaJanelaNaoTemWebRtcEOAvisoDasChamadasValeNela) {
  ConfiguracaoDaJanela c;
  c.dispositivos_de_midia_simulados = true;
  Janela& janela = abrir(std::move(c));
  EXPECT_EQ(avaliar(janela, "[typeof RTCPeerConnection, typeof webkitRTCPeerConnection, typeof navigator.mediaDevices.getUserMedia].join('|')"),
            "\"undefined|undefined|function\"");
}
