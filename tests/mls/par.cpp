// Test peer: drives members of this library from JSON lines on stdin, one answer line per
// request on stdout, so an independent implementation can exchange messages with them.
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "cliente.hpp"

namespace {

using mls::Bytes;
using nlohmann::json;

// The peer checks lifetimes against the real clock, so this side uses it too.
const std::uint64_t agora = static_cast<std::uint64_t>(std::time(nullptr));

struct Membro {
  mls::Armazem armazem;
  std::optional<mls::Cliente> cliente;
};

Bytes texto(const json& v) { return mls::bytes_de(v.get<std::string>()); }
Bytes hex(const json& v) { return mls::de_hex(v.get<std::string>()); }
std::string hex(const Bytes& b) { return mls::para_hex(b); }

template <class T>
T certo(mls::Resultado<T> r) {
  if (!r.ok()) throw std::runtime_error(r.erro().texto);
  return std::move(r).valor();
}

json tratar(std::map<std::string, std::unique_ptr<Membro>>& membros, const mls::Provedor& p, const json& q) {
  auto op = q.at("op").get<std::string>();
  auto quem = q.at("quem").get<std::string>();
  if (op == "novo") {
    auto m = std::make_unique<Membro>();
    m->cliente.emplace(certo(mls::Cliente::novo(p, m->armazem, texto(q.at("identidade")))));
    membros[quem] = std::move(m);
    return json::object();
  }
  auto& c = *membros.at(quem)->cliente;
  auto grupo = q.contains("grupo") ? texto(q["grupo"]) : Bytes{};
  if (op == "pacote") return {{"pacote", hex(certo(c.novo_pacote(agora)))}};
  if (op == "criar") {
    certo(c.criar_grupo(grupo, agora));
    return json::object();
  }
  if (op == "adicionar") {
    std::vector<Bytes> pacotes;
    for (const auto& x : q.at("pacotes")) pacotes.push_back(hex(x));
    auto r = certo(c.adicionar(grupo, pacotes, agora));
    return {{"commit", hex(r.commit)}, {"boas_vindas", hex(r.boas_vindas)}, {"epoca", r.epoca}};
  }
  if (op == "remover") {
    std::vector<Bytes> ids;
    for (const auto& x : q.at("identidades")) ids.push_back(texto(x));
    auto r = certo(c.remover(grupo, ids, agora));
    return {{"commit", hex(r.commit)}, {"epoca", r.epoca}};
  }
  if (op == "confirmar") {
    certo(c.confirmar(grupo));
    return json::object();
  }
  if (op == "entrar") {
    auto id = certo(c.entrar(hex(q.at("boas_vindas"))));
    return {{"grupo", std::string(id.begin(), id.end())}};
  }
  if (op == "entrar_por_fora") {
    auto r = certo(c.entrar_por_fora(hex(q.at("info")), agora));
    return {{"grupo", std::string(r.id.begin(), r.id.end())}, {"commit", hex(r.commit)}};
  }
  if (op == "info") return {{"info", hex(certo(c.info_do_grupo(grupo)))}};
  if (op == "cifrar") return {{"mensagem", hex(certo(c.cifrar(grupo, texto(q.at("texto")))))}};
  if (op == "receber") {
    auto r = certo(c.receber(grupo, hex(q.at("mensagem")), agora));
    json entraram = json::array();
    for (const auto& e : r.entraram) entraram.push_back(std::string(e.begin(), e.end()));
    json resposta = {{"tipo", static_cast<int>(r.tipo)}, {"entraram", entraram}, {"removido", r.removido}};
    if (r.tipo == mls::TipoDeConteudo::application) resposta["texto"] = std::string(r.dados.begin(), r.dados.end());
    return resposta;
  }
  if (op == "estado") {
    json ids = json::array();
    for (const auto& m : certo(c.membros(grupo))) ids.push_back(std::string(m.identidade.begin(), m.identidade.end()));
    return {{"epoca", certo(c.epoca(grupo))}, {"membros", ids}};
  }
  throw std::runtime_error("operação desconhecida: " + op);
}

}  // namespace

int main() {
  auto provedor = mls::provedor_padrao();
  std::map<std::string, std::unique_ptr<Membro>> membros;
  std::string linha;
  while (std::getline(std::cin, linha)) {
    json resposta;
    try {
      resposta = tratar(membros, *provedor, json::parse(linha));
      resposta["ok"] = true;
    } catch (const std::exception& e) {
      resposta = {{"ok", false}, {"erro", e.what()}};
    }
    std::cout << resposta.dump() << std::endl;
  }
  return 0;
}
