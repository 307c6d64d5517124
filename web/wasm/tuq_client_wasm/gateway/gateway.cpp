#include "gateway.hpp"

#include "../json_de_fora.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <set>

namespace tuq::gateway {

namespace {

constexpr std::uint64_t gerador_de_reserva = 0x2545F4914F6CDD1Dull;
constexpr std::uint32_t maximo_de_postagens = 5;

// The REST error codes the queue knows; any other counts as no code.
constexpr std::array<std::string_view, 34> codigos_conhecidos = {
    "UNAUTHORIZED", "MISSING_PERMISSIONS", "HIERARCHY_TOO_LOW", "UNKNOWN_GUILD", "UNKNOWN_CHANNEL",
    "UNKNOWN_MESSAGE", "UNKNOWN_USER", "UNKNOWN_INVITE", "INVALID_PAYLOAD", "MESSAGE_TOO_LONG",
    "VOICE_UNAVAILABLE", "INVALID_OFFER", "VOICE_SESSION_GONE", "MLS_EPOCH_TAKEN", "AGE_RESTRICTED",
    "GUARDIAN_CONSENT_REQUIRED", "BELOW_MINIMUM_AGE", "AGE_VERIFICATION_REFUSED", "EMAIL_NOT_VERIFIED",
    "SESSION_INVALID", "SESSION_REVOKED_FOR_SECURITY", "MFA_REQUIRED", "RATE_LIMITED",
    "VERIFICATION_REQUIRED", "PROOF_REQUIRED", "SANCTIONED", "AUTOMOD_BLOCKED", "SCREEN_AUDIENCE_FULL",
    "SCREEN_NOT_LIVE", "STAGE_FULL", "MINOR_APPROVAL_REQUIRED", "APP_NOT_ALLOWED", "INTERNAL", "UNAVAILABLE"};

bool conhecido(std::string_view c) {
  return std::find(codigos_conhecidos.begin(), codigos_conhecidos.end(), c) != codigos_conhecidos.end();
}

bool pede_login(std::string_view c) {
  return c == "UNAUTHORIZED" || c == "EMAIL_NOT_VERIFIED" || c == "SESSION_INVALID" ||
         c == "SESSION_REVOKED_FOR_SECURITY" || c == "MFA_REQUIRED";
}

bool tenta_de_novo(std::string_view c) { return c == "RATE_LIMITED" || c == "INTERNAL" || c == "UNAVAILABLE"; }

struct Invalida {
  std::string mensagem;
};

[[noreturn]] void invalida(std::string m) { throw Invalida{std::move(m)}; }

const Json& campo(const Json& o, const char* nome) {
  if (!o.is_object()) invalida(std::string("esperava um objeto com \"") + nome + "\"");
  return o.at(nome);  // the reader's own message when it is missing
}

const Json* opcional(const Json& o, const char* nome) {
  if (!o.is_object()) invalida(std::string("esperava um objeto com \"") + nome + "\"");
  const auto it = o.find(nome);
  if (it == o.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string texto(const Json& v) { return v.get<std::string>(); }

// Non-negative integers; fractions are cut (a retry wait may come as 1500.5).
std::uint64_t numero(const Json& v, const char* nome) {
  if (v.is_number_unsigned()) return v.get<std::uint64_t>();
  if (v.is_number_integer()) {
    if (v.get<std::int64_t>() < 0) invalida(std::string("\"") + nome + "\" negativo");
    return v.get<std::uint64_t>();
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!(d >= 0)) invalida(std::string("\"") + nome + "\" negativo");
    if (d >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(d);
  }
  return v.get<std::uint64_t>();  // throws the reader's type error
}

Snowflake snowflake(const Json& v) {
  if (!v.is_string()) invalida("snowflake inválido");
  const auto& s = v.get_ref<const std::string&>();
  if (s.empty()) invalida("snowflake inválido");
  bool estourou = false;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') invalida("snowflake inválido");
    const auto d = static_cast<std::uint64_t>(c - '0');
    if (n > (std::numeric_limits<std::uint64_t>::max() - d) / 10) estourou = true;
    if (!estourou) n = n * 10 + d;
  }
  if (estourou || n >= (1ull << 63)) invalida("snowflake fora de 63 bits");
  return n;
}

Json saida(std::string_view op, Json dados) {
  Json s = Json::object();
  s["op"] = op;
  s["dados"] = std::move(dados);
  return s;
}

Json com_tipo(std::string_view tipo) {
  Json o = Json::object();
  o["tipo"] = tipo;
  return o;
}

Json com_tipo(std::string_view tipo, Json dados) {
  Json o = com_tipo(tipo);
  o["dados"] = std::move(dados);
  return o;
}

Json sessao(std::string_view tipo) { return saida("sessao", com_tipo(tipo)); }
Json sessao(std::string_view tipo, Json dados) { return saida("sessao", com_tipo(tipo, std::move(dados))); }
Json fila(std::string_view tipo) { return saida("fila", com_tipo(tipo)); }
Json fila(std::string_view tipo, Json dados) { return saida("fila", com_tipo(tipo, std::move(dados))); }
Json entregar(Json entrega) { return sessao("entregar", std::move(entrega)); }

Json json_da_situacao(const Situacao& s) {
  switch (s.tipo) {
    case Situacao::Tipo::pendente: return com_tipo("pendente");
    case Situacao::Tipo::enviando: return com_tipo("enviando");
    case Situacao::Tipo::recuando: return com_tipo("recuando");
    case Situacao::Tipo::falhou: break;
  }
  switch (s.falha.tipo) {
    case Falha::Tipo::recusada: return com_tipo("falhou", com_tipo("recusada", s.falha.codigo));
    case Falha::Tipo::desconhecida: return com_tipo("falhou", com_tipo("desconhecida"));
    case Falha::Tipo::sem_resposta: break;
  }
  return com_tipo("falhou", com_tipo("sem_resposta"));
}

std::string nonce_de(std::uint64_t prefixo, std::uint64_t contador) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string s(16, '0');
  for (int i = 15; i >= 0; --i, prefixo >>= 4) s[static_cast<std::size_t>(i)] = hex[prefixo & 0xF];
  return s + "-" + std::to_string(contador);
}

}  // namespace

std::string_view nome_do_estado(Estado e) {
  switch (e) {
    case Estado::ocioso: return "ocioso";
    case Estado::conectando: return "conectando";
    case Estado::identificando: return "identificando";
    case Estado::pronto: return "pronto";
    case Estado::esperando: return "esperando";
    case Estado::recusado: return "recusado";
  }
  return "ocioso";
}

std::uint64_t proximo_atraso(std::uint64_t& x, std::uint32_t& n) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  const std::uint64_t base = std::min<std::uint64_t>(1000ull << std::min<std::uint32_t>(n, 5), 30000) / 2;
  const std::uint64_t atraso = base + (x % (base | 1));
  if (n != std::numeric_limits<std::uint32_t>::max()) ++n;
  return atraso;
}

struct Maquina::Leitura {
  enum class Op {
    conectar, desconectar, presenca, abriu,
    hello, ready, heartbeat_ack, resumed, invalid_session, evento,
    fechou, tique_da_sessao,
    enfileirar, confirmado, recusado, falhou_rede, reenviar, descartar, tique_da_fila,
    acesso_renovado,
  } op;
  std::optional<std::string> texto;    // token, status, sessao, conta, evento name, motivo, codigo
  std::optional<std::string> nonce;
  std::uint64_t numero = 0;            // intents, intervalo, seq, decorrido
  std::optional<std::uint64_t> espera;
  bool sim = false;                    // reconectavel
  Json dados;                          // an event's payload
  Snowflake canal = 0;                 // canal, or mensagem
  std::optional<Snowflake> responde_a;
  std::vector<Snowflake> anexos;
  std::string conteudo;
};

namespace {

using Leitura = Maquina::Leitura;
using Op = Leitura::Op;

Leitura ler_quadro(Json& q) {
  Leitura l{};
  const std::string op = texto(campo(q, "op"));
  if (op == "hello") {
    l.op = Op::hello;
    l.numero = numero(campo(q, "intervalo_ms"), "intervalo_ms");
    l.texto = texto(campo(q, "sessao"));
  } else if (op == "ready") {
    l.op = Op::ready;
    l.texto = texto(campo(q, "conta"));
  } else if (op == "heartbeat_ack") {
    l.op = Op::heartbeat_ack;
  } else if (op == "resumed") {
    l.op = Op::resumed;
  } else if (op == "invalid_session") {
    l.op = Op::invalid_session;
    l.sim = campo(q, "reconectavel").get<bool>();
  } else if (op == "evento") {
    l.op = Op::evento;
    l.texto = texto(campo(q, "evento"));
    l.numero = numero(campo(q, "seq"), "seq");
    if (auto it = q.find("dados"); it != q.end()) l.dados = std::move(*it);  // the payload is passed on, not copied
  } else {
    invalida("quadro desconhecido: " + json_de_fora::citar(op));
  }
  return l;
}

Leitura ler(Json& e) {
  const std::string op = texto(campo(e, "op"));
  Json nada;
  Json& d = e.is_object() && e.contains("dados") ? e["dados"] : nada;
  Leitura l{};
  if (op == "sessao") {
    const std::string tipo = texto(campo(d, "tipo"));
    if (tipo == "conectar") {
      l.op = Op::conectar;
      const Json& c = campo(d, "dados");
      if (const Json* t = opcional(c, "token")) l.texto = texto(*t);
      if (const Json* i = opcional(c, "intents")) {
        const auto n = numero(*i, "intents");
        if (n > std::numeric_limits<std::uint32_t>::max()) invalida("\"intents\" fora de 32 bits");
        l.numero = n;
      }
    } else if (tipo == "desconectar") {
      l.op = Op::desconectar;
    } else if (tipo == "presenca") {
      l.op = Op::presenca;
      l.texto = texto(campo(campo(d, "dados"), "status"));
    } else {
      invalida("sessao desconhecida: " + json_de_fora::citar(tipo));
    }
  } else if (op == "abriu") {
    l.op = Op::abriu;
  } else if (op == "quadro") {
    l = ler_quadro(d);
  } else if (op == "fechou") {
    l.op = Op::fechou;
    if (const Json* m = opcional(d, "motivo")) l.texto = texto(*m);
  } else if (op == "tique_da_sessao") {
    l.op = Op::tique_da_sessao;
  } else if (op == "enfileirar") {
    l.op = Op::enfileirar;
    l.canal = snowflake(campo(d, "canal"));
    l.conteudo = texto(campo(d, "conteudo"));
    if (const Json* r = opcional(d, "responde_a")) l.responde_a = snowflake(*r);
    if (const Json* a = opcional(d, "anexos")) {
      if (!a->is_array()) invalida("\"anexos\" não é uma lista");
      for (const auto& x : *a) l.anexos.push_back(snowflake(x));
    }
  } else if (op == "confirmado") {
    l.op = Op::confirmado;
    l.nonce = texto(campo(d, "nonce"));
    l.canal = snowflake(campo(d, "mensagem"));
  } else if (op == "recusado") {
    l.op = Op::recusado;
    l.nonce = texto(campo(d, "nonce"));
    if (const Json* c = opcional(d, "codigo")) l.texto = texto(*c);
    if (const Json* w = opcional(d, "espera_ms")) l.espera = numero(*w, "espera_ms");
  } else if (op == "falhou_rede" || op == "reenviar" || op == "descartar") {
    l.op = op == "falhou_rede" ? Op::falhou_rede : op == "reenviar" ? Op::reenviar : Op::descartar;
    l.nonce = texto(campo(d, "nonce"));
  } else if (op == "tique_da_fila") {
    l.op = Op::tique_da_fila;
    l.numero = numero(campo(d, "decorrido_ms"), "decorrido_ms");
  } else if (op == "acesso_renovado") {
    // The session renewed the access token: the queue's posts go out with it.
    l.op = Op::acesso_renovado;
    l.texto = texto(campo(d, "token"));
  } else {
    invalida("op desconhecido: " + json_de_fora::citar(op));
  }
  return l;
}

}  // namespace

Maquina::Maquina(std::uint64_t semente)
    : gerador_(semente ? semente : gerador_de_reserva),
      prefixo_(((semente << 32) | (semente >> 32)) ^ 0x5DEECE66ull) {}

std::variant<Json, std::string> Maquina::despachar(Json entrada) {
  Leitura l;
  try {
    l = ler(entrada);
  } catch (const Invalida& e) {
    return e.mensagem;
  } catch (const nlohmann::json::exception& e) {
    return std::string(e.what());
  }
  Json saidas = Json::array();
  aplicar(l, saidas);
  return saidas;
}

void Maquina::para(Estado novo, Json& saidas) {
  if (novo == estado_) return;
  estado_ = novo;
  saidas.push_back(entregar(com_tipo("estado", nome_do_estado(novo))));
}

void Maquina::recusar(Json& saidas) {
  para(Estado::recusado, saidas);
  saidas.push_back(sessao("fechar"));
  saidas.push_back(entregar(com_tipo("precisa_login")));
}

void Maquina::recuar(Json& saidas) {
  para(Estado::esperando, saidas);
  saidas.push_back(sessao("aguardar", proximo_atraso(gerador_, tentativas_)));
}

void Maquina::aplicar(Leitura& l, Json& saidas) {
  const bool ligada = estado_ == Estado::conectando || estado_ == Estado::identificando || estado_ == Estado::pronto;
  const bool viva = estado_ == Estado::identificando || estado_ == Estado::pronto;
  switch (l.op) {
    case Op::conectar:
      token_ = l.texto;
      acesso_da_fila_ = l.texto;
      intents_ = static_cast<std::uint32_t>(l.numero);
      sessao_.reset();
      seq_.reset();
      tentativas_ = 0;
      aguardando_ack_ = false;
      para(Estado::conectando, saidas);
      saidas.push_back(sessao("abrir"));
      return;
    case Op::desconectar:
      sessao_.reset();
      seq_.reset();
      aguardando_ack_ = false;
      para(Estado::ocioso, saidas);
      saidas.push_back(sessao("fechar"));
      return;
    case Op::presenca:
      if (estado_ == Estado::pronto) {
        Json q = Json::object();
        q["op"] = "presenca";
        q["status"] = *l.texto;
        saidas.push_back(sessao("enviar", std::move(q)));
      }
      return;
    case Op::abriu: {
      aguardando_ack_ = false;
      Json q = Json::object();
      if (sessao_ && seq_) {
        q["op"] = "resume";
        q["sessao"] = *sessao_;
        q["seq"] = *seq_;
        if (token_) q["token"] = *token_;
      } else if (token_) {
        q["op"] = "identify";
        q["token"] = *token_;
        q["intents"] = intents_;
      } else {
        para(Estado::ocioso, saidas);
        saidas.push_back(sessao("fechar"));
        return;
      }
      saidas.push_back(sessao("enviar", std::move(q)));
      para(Estado::identificando, saidas);
      return;
    }
    case Op::hello:
      aguardando_ack_ = false;
      intervalo_ms_ = l.numero;
      if (!sessao_) sessao_ = l.texto;
      saidas.push_back(sessao("aguardar", intervalo_ms_));
      return;
    case Op::ready: {
      tentativas_ = 0;
      para(Estado::pronto, saidas);
      Json c = Json::object();
      c["conta"] = *l.texto;
      saidas.push_back(entregar(com_tipo("pronta", std::move(c))));
      if (pausada_) {
        pausada_ = false;
        bombear(saidas);
      }
      return;
    }
    case Op::resumed:
      tentativas_ = 0;
      para(Estado::pronto, saidas);
      return;
    case Op::heartbeat_ack:
      aguardando_ack_ = false;
      return;
    case Op::invalid_session:
      sessao_.reset();
      seq_.reset();
      if (l.sim)
        recuar(saidas);
      else
        recusar(saidas);
      return;
    case Op::evento: {
      seq_ = l.numero;
      Json ev = Json::object();
      ev["evento"] = *l.texto;
      ev["dados"] = std::move(l.dados);
      saidas.push_back(entregar(com_tipo("evento", std::move(ev))));
      return;
    }
    case Op::fechou:
      aguardando_ack_ = false;
      if (!ligada) return;
      if (l.texto && *l.texto == "credencial_invalida")
        recusar(saidas);
      else
        recuar(saidas);
      return;
    case Op::tique_da_sessao:
      if (viva && !aguardando_ack_) {
        aguardando_ack_ = true;
        Json q = Json::object();
        q["op"] = "heartbeat";
        q["seq"] = seq_.value_or(0);
        saidas.push_back(sessao("enviar", std::move(q)));
        saidas.push_back(sessao("aguardar", intervalo_ms_));
      } else if (viva) {
        saidas.push_back(sessao("fechar"));
        recuar(saidas);
      } else if (estado_ == Estado::esperando) {
        aguardando_ack_ = false;
        para(Estado::conectando, saidas);
        saidas.push_back(sessao("abrir"));
      }
      return;

    case Op::enfileirar: {
      ++contador_;
      Envio e;
      e.nonce = nonce_de(prefixo_, contador_);
      e.canal = l.canal;
      e.conteudo = l.conteudo;
      e.responde_a = l.responde_a;
      e.anexos = l.anexos;
      envios_.push_back(std::move(e));
      Json n = Json::object();
      n["nonce"] = envios_.back().nonce;
      saidas.push_back(saida("enfileirado", std::move(n)));
      mudou(envios_.back(), saidas);
      bombear(saidas);
      return;
    }
    case Op::confirmado: {
      Envio* e = achar(*l.nonce);
      if (!e) return;
      const Snowflake canal = e->canal;
      Json c = Json::object();
      c["nonce"] = e->nonce;
      c["mensagem"] = std::to_string(l.canal);
      envios_.erase(envios_.begin() + (e - envios_.data()));
      soltar_recuo(canal);
      saidas.push_back(fila("confirmada", std::move(c)));
      bombear(saidas);
      return;
    }
    case Op::recusado: {
      Envio* e = achar(*l.nonce);
      if (!e) return;
      const std::string codigo = l.texto && conhecido(*l.texto) ? *l.texto : std::string();
      if (pede_login(codigo)) {
        e->situacao = Situacao{};
        e->tentativas = 0;
        mudou(*e, saidas);
        if (!pausada_) {
          pausada_ = true;
          saidas.push_back(fila("pedir_login"));
        }
      } else if (tenta_de_novo(codigo)) {
        tentar_de_novo(*e, l.espera, saidas);
      } else {
        e->situacao.tipo = Situacao::Tipo::falhou;
        e->situacao.falha = codigo.empty() ? Falha{Falha::Tipo::desconhecida, {}} : Falha{Falha::Tipo::recusada, codigo};
        mudou(*e, saidas);
        bombear(saidas);
      }
      return;
    }
    case Op::falhou_rede:
      if (Envio* e = achar(*l.nonce)) tentar_de_novo(*e, std::nullopt, saidas);
      return;
    case Op::reenviar: {
      Envio* e = achar(*l.nonce);
      if (!e) return;
      e->situacao = Situacao{};
      e->tentativas = 0;
      const Snowflake canal = e->canal;
      mudou(*e, saidas);
      soltar_recuo(canal);
      bombear(saidas);
      return;
    }
    case Op::descartar: {
      Envio* e = achar(*l.nonce);
      if (!e) return;
      envios_.erase(envios_.begin() + (e - envios_.data()));
      bombear(saidas);
      return;
    }
    case Op::tique_da_fila:
      for (auto& [canal, r] : recuos_) {
        if (!r.espera_ms) continue;
        *r.espera_ms -= std::min(*r.espera_ms, l.numero);
        if (*r.espera_ms == 0) {
          r.espera_ms.reset();
          liberar(canal);
        }
      }
      bombear(saidas);
      return;
    case Op::acesso_renovado: {
      const bool novo = acesso_da_fila_ != l.texto;
      acesso_da_fila_ = l.texto;
      if (pausada_ && novo) {
        pausada_ = false;
        bombear(saidas);
      }
      return;
    }
  }
}

Envio* Maquina::achar(std::string_view nonce) {
  for (auto& e : envios_)
    if (e.nonce == nonce) return &e;
  return nullptr;
}

void Maquina::mudou(const Envio& e, Json& saidas) const {
  Json m = Json::object();
  m["nonce"] = e.nonce;
  m["situacao"] = json_da_situacao(e.situacao);
  saidas.push_back(fila("mudou", std::move(m)));
}

void Maquina::liberar(Snowflake canal) {
  for (auto& e : envios_)
    if (e.canal == canal && e.situacao.tipo == Situacao::Tipo::recuando) e.situacao.tipo = Situacao::Tipo::pendente;
}

// Forgetting a channel's back-off also ends its wait: a message of that channel
// still backing off would otherwise keep the channel busy for ever.
void Maquina::soltar_recuo(Snowflake canal) {
  if (recuos_.erase(canal) > 0) liberar(canal);
}

void Maquina::tentar_de_novo(Envio& e, std::optional<std::uint64_t> espera_ms, Json& saidas) {
  if (e.tentativas >= maximo_de_postagens) {
    e.situacao.tipo = Situacao::Tipo::falhou;
    e.situacao.falha = Falha{Falha::Tipo::sem_resposta, {}};
    mudou(e, saidas);
    bombear(saidas);
    return;
  }
  auto it = recuos_.try_emplace(e.canal, RecuoDoCanal{prefixo_, 0, std::nullopt}).first;
  std::uint64_t atraso = proximo_atraso(it->second.gerador, it->second.tentativas);
  if (espera_ms) atraso = *espera_ms;
  it->second.espera_ms = atraso;
  e.situacao.tipo = Situacao::Tipo::recuando;
  mudou(e, saidas);
  saidas.push_back(fila("aguardar", atraso));
}

void Maquina::bombear(Json& saidas) {
  if (pausada_) return;
  std::set<Snowflake> ocupados;
  for (const auto& e : envios_)
    if (e.situacao.tipo == Situacao::Tipo::enviando || e.situacao.tipo == Situacao::Tipo::recuando)
      ocupados.insert(e.canal);
  for (auto& e : envios_) {
    if (e.situacao.tipo != Situacao::Tipo::pendente || ocupados.count(e.canal)) continue;
    ocupados.insert(e.canal);  // served in this pump
    e.situacao.tipo = Situacao::Tipo::enviando;
    ++e.tentativas;
    mudou(e, saidas);
    Json m = Json::object();
    m["nonce"] = e.nonce;
    m["canal"] = std::to_string(e.canal);
    m["conteudo"] = e.conteudo;
    m["responde_a"] = e.responde_a ? Json(std::to_string(*e.responde_a)) : Json();
    if (!e.anexos.empty()) {
      Json a = Json::array();
      for (auto x : e.anexos) a.push_back(std::to_string(x));
      m["anexos"] = std::move(a);
    }
    saidas.push_back(fila("enviar", std::move(m)));
  }
  std::optional<std::uint64_t> menor;
  for (const auto& [canal, r] : recuos_)
    if (r.espera_ms && (!menor || *r.espera_ms < *menor)) menor = r.espera_ms;
  if (menor) saidas.push_back(fila("aguardar", *menor));
}

}  // namespace tuq::gateway
