// The platform-neutral half of the bridge: the page's script, the checks of
// every call and the wire form of the answers.
#include "ipc/ipc.hpp"

#include "aleatorio/aleatorio.hpp"
#include "comum/json_de_fora.hpp"
#include "context/capacidades.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <mutex>
#include <utility>

namespace pirela::ipc {

namespace {

// 32 bytes of the system's random source, in hex.
std::optional<std::string> nova_chave_de_invocacao() {
  std::array<std::uint8_t, 32> bytes{};
  if (!aleatorio::preencher(bytes)) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string chave;
  for (auto b : bytes) {
    chave += kHex[b >> 4];
    chave += kHex[b & 15];
  }
  return chave;
}

unsigned char minuscula(unsigned char c) { return static_cast<unsigned char>(std::tolower(c)); }

// Answers must not fail to be written: bytes that are not UTF-8 become U+FFFD.
std::string escrever(const Json& valor) { return valor.dump(-1, ' ', false, Json::error_handler_t::replace); }

bool iguais_em_tempo_constante(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
  return d == 0;
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decodificar_porcentos(std::string_view s) {
  std::string saida;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      saida += s[i];
      continue;
    }
    if (i + 2 >= s.size()) return std::nullopt;
    int a = valor_hex(s[i + 1]), b = valor_hex(s[i + 2]);
    if (a < 0 || b < 0) return std::nullopt;
    saida += static_cast<char>(a * 16 + b);
    i += 2;
  }
  return saida;
}

const char* const kScript = R"JS((() => {
  "use strict";
  const chave = "@CHAVE@";
  const prefixo = "@PREFIXO@";
  const buscar = window.fetch.bind(window);
  const paraJson = JSON.stringify;
  const deJson = JSON.parse;
  const semPrototipo = Object.create.bind(Object, null);
  const reservados = ["content-type", "@CABECALHO@"];
  const ehBytes = (v) => v instanceof ArrayBuffer || ArrayBuffer.isView(v);
  const ErroDeFaixa = RangeError;
  const ehLista = Array.isArray;
  const chavesDe = Object.keys;
  const fundoDemais = "[".repeat(@LIMITE@ + 1) + "]".repeat(@LIMITE@ + 1);
  // A value deeper than the engine's writer can go is far past the shell's
  // depth limit too: it travels as the shallowest value the shell refuses
  // for its depth, so the call still gets the shell's own answer.
  function argumentosEmJson(argumentos) {
    try {
      return paraJson(argumentos);
    } catch (e) {
      if (!(e instanceof ErroDeFaixa)) throw e;
    }
    if (argumentos === null || typeof argumentos !== "object" || ehLista(argumentos)) return fundoDemais;
    let texto = "";
    for (const k of chavesDe(argumentos)) {
      let v;
      try {
        v = paraJson(argumentos[k]);
      } catch (e) {
        if (!(e instanceof ErroDeFaixa)) throw e;
        v = fundoDemais;
      }
      if (v !== undefined) texto += (texto === "" ? "" : ",") + paraJson(k) + ":" + v;
    }
    return "{" + texto + "}";
  }
  async function invocar(comando, argumentos = {}, opcoes = {}) {
    // No prototype: a setter the page puts on Object.prototype never sees the key.
    const cabecalhos = semPrototipo();
    const extra = opcoes && opcoes.headers;
    if (extra) {
      const pares = extra instanceof Headers ? Array.from(extra.entries()) : Object.entries(extra);
      for (const [k, v] of pares) {
        if (!reservados.includes(String(k).toLowerCase())) cabecalhos[String(k)] = String(v);
      }
    }
    let corpo;
    if (ehBytes(argumentos)) {
      corpo = argumentos;
      cabecalhos["content-type"] = "application/octet-stream";
    } else {
      corpo = argumentosEmJson(argumentos === undefined ? {} : argumentos);
      cabecalhos["content-type"] = "application/json";
    }
    cabecalhos["@CABECALHO@"] = chave;
    // fetch reads every option it knows, inherited ones too: the options have no prototype either.
    const pedido = semPrototipo();
    pedido.method = "POST";
    pedido.body = corpo;
    pedido.headers = cabecalhos;
    pedido.cache = "no-store";
    const resposta = await buscar(prefixo + encodeURIComponent(String(comando)), pedido);
    const texto = await resposta.text();
    const valor = texto === "" ? null : deJson(texto);
    if (resposta.status === 200) return valor;
    throw valor;
  }
  const fixo = { writable: false, configurable: false, enumerable: false };
  Object.defineProperty(window, "@OBJETO@", { ...fixo, value: Object.freeze({ invocar }) });
  Object.defineProperty(window, "@FLAG@", { ...fixo, value: true });
})();
)JS";

void substituir(std::string& s, std::string_view marca, std::string_view valor) {
  for (auto p = s.find(marca); p != std::string::npos; p = s.find(marca, p + valor.size())) s.replace(p, marca.size(), valor);
}

}  // namespace

bool iguais_sem_caixa(std::string_view a, std::string_view b) {
  return a.size() == b.size() && !SemCaixa{}(a, b) && !SemCaixa{}(b, a);
}

bool SemCaixa::operator()(std::string_view a, std::string_view b) const {
  auto n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto x = minuscula(static_cast<unsigned char>(a[i])), y = minuscula(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

struct Responder::Estado {
  std::atomic<bool> feito{false};
  Entrega entrega;
};

Responder::Responder(Entrega entrega) : estado_(std::make_shared<Estado>()) { estado_->entrega = std::move(entrega); }

void Responder::sucesso(std::string json) const {
  if (estado_->feito.exchange(true)) return;
  auto entrega = std::exchange(estado_->entrega, nullptr);
  if (entrega) entrega(true, std::move(json));
}

void Responder::falha(std::string json) const {
  if (estado_->feito.exchange(true)) return;
  auto entrega = std::exchange(estado_->entrega, nullptr);
  if (entrega) entrega(false, std::move(json));
}

void Responder::falha_em_texto(std::string_view texto) const { falha(escrever(Json(std::string(texto)))); }

bool Responder::respondido() const { return estado_->feito.load(); }

std::string prefixo_das_chamadas() { return std::string(kEsquema) + "://" + std::string(kHostDoEsquema) + "/"; }

struct Ponte::Dados {
  std::string origem_local;
  std::string chave;
  std::string script;
  Despachante despachante;
  plataforma::Aplicacao* aplicacao = nullptr;
};

Ponte::Ponte(std::shared_ptr<const Dados> dados) : dados_(std::move(dados)) {}

std::optional<Ponte> Ponte::criar(std::string origem_local, Despachante despachante,
                                  plataforma::Aplicacao* aplicacao) {
  auto chave = nova_chave_de_invocacao();
  if (!chave) return std::nullopt;
  auto d = std::make_shared<Dados>();
  d->origem_local = std::move(origem_local);
  d->chave = std::move(*chave);
  d->script = kScript;
  substituir(d->script, "@CHAVE@", d->chave);
  substituir(d->script, "@PREFIXO@", prefixo_das_chamadas());
  substituir(d->script, "@CABECALHO@", kCabecalhoDaChave);
  substituir(d->script, "@OBJETO@", kObjetoDoIpc);
  substituir(d->script, "@FLAG@", kFlagDoDesktop);
  substituir(d->script, "@LIMITE@", std::to_string(json_de_fora::kProfundidadeMaxima));
  d->despachante = std::move(despachante);
  d->aplicacao = aplicacao;
  return Ponte(std::move(d));
}

const std::string& Ponte::script_da_pagina() const { return dados_->script; }

const std::string& Ponte::origem_local() const { return dados_->origem_local; }

bool Ponte::tratar(PedidoDeIpc pedido, Entregar entregar) const {
  // Without the run's key the call did not come from our script: it gets no answer at all.
  auto chave = pedido.cabecalhos.find(kCabecalhoDaChave);
  if (pedido.metodo != "POST" || chave == pedido.cabecalhos.end() ||
      !iguais_em_tempo_constante(chave->second, dados_->chave)) {
    return false;
  }

  auto origem = dados_->origem_local;
  auto responder_com = [entregar, origem](int status, std::string corpo) {
    RespostaDeIpc r;
    r.status = status;
    r.cabecalhos["Content-Type"] = "application/json";
    r.cabecalhos["Access-Control-Allow-Origin"] = origem;
    r.cabecalhos["Cache-Control"] = "no-store";
    r.corpo = std::move(corpo);
    entregar(std::move(r));
  };

  std::string nome;
  auto prefixo = prefixo_das_chamadas();
  std::string_view uri = pedido.uri;
  if (uri.substr(0, prefixo.size()) == prefixo) {
    auto resto = uri.substr(prefixo.size());
    resto = resto.substr(0, resto.find_first_of("?#"));
    if (auto n = decodificar_porcentos(resto)) nome = std::move(*n);
  }

  // The capability check: the page must be one of ours, in the window it was granted to.
  auto cab_origem = pedido.cabecalhos.find("Origin");
  bool local = cab_origem != pedido.cabecalhos.end() && cab_origem->second == dados_->origem_local &&
               pedido.origem_da_pagina == dados_->origem_local;
  capacidades::Origem quem{pedido.rotulo_da_janela, pedido.rotulo_da_visao_web,
                           local ? capacidades::Contexto::local : capacidades::Contexto::remoto};
  if (!capacidades::permitido(nome, quem)) {
    // The refusal carries no data, so any calling page may read its text.
    RespostaDeIpc r;
    r.status = 403;
    r.cabecalhos["Content-Type"] = "application/json";
    r.cabecalhos["Access-Control-Allow-Origin"] = cab_origem != pedido.cabecalhos.end() ? cab_origem->second : origem;
    r.cabecalhos["Cache-Control"] = "no-store";
    r.corpo = escrever(Json(capacidades::texto_de_recusa(nome)));
    entregar(std::move(r));
    return true;
  }

  Carga carga;
  auto tipo = pedido.cabecalhos.find("Content-Type");
  if (tipo != pedido.cabecalhos.end() && tipo->second == "application/octet-stream") {
    carga = std::move(pedido.corpo);
  } else {
    auto valor = Json::parse(pedido.corpo.begin(), pedido.corpo.end(), nullptr, false);
    if (valor.is_discarded()) {
      responder_com(400, escrever(Json("Command " + nome + ": the arguments are not valid JSON")));
      return true;
    }
    carga = std::move(valor);
  }

  // The key stays with the bridge: no command ever sees it.
  pedido.cabecalhos.erase(std::string(kCabecalhoDaChave));
  Responder responder([responder_com](bool sucesso, std::string json) {
    responder_com(sucesso ? 200 : 400, std::move(json));
  });
  Chamada chamada{dados_->aplicacao, pedido.rotulo_da_janela, nome, std::move(carga), std::move(pedido.cabecalhos), responder};
  if (!dados_->despachante || !dados_->despachante(std::move(chamada))) {
    responder.falha_em_texto("Command " + nome + " not found");
  }
  return true;
}

}  // namespace pirela::ipc
