#include "aparelho.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "cliente.hpp"
#include "estado.hpp"

namespace e2ee {

namespace {

// Names the purpose and its version; the same on every device.
constexpr std::string_view rotulo_da_verificacao = "pirela-verificacao-v1";
static_assert(rotulo_da_verificacao.size() == 21);

std::uint64_t agora() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

Falha de_mls(const mls::Erro& e) {
  switch (e.tipo) {
    case mls::TipoDeErro::malformado: return {ErroE2ee::malformado, {}};
    case mls::TipoDeErro::tipo_inesperado: return {ErroE2ee::tipo_inesperado, {}};
    case mls::TipoDeErro::grupo_desconhecido: return {ErroE2ee::conversa_desconhecida, {}};
    case mls::TipoDeErro::recusado: break;
  }
  return {ErroE2ee::recusado, e.texto};
}

mls::Bytes bytes_de(std::string_view s) { return mls::Bytes(s.begin(), s.end()); }
std::string texto(const mls::Bytes& b) { return std::string(b.begin(), b.end()); }

Resultado<std::vector<mls::Bytes>> decodificar_lista(const std::vector<std::string>& lista) {
  std::vector<mls::Bytes> r;
  r.reserve(lista.size());
  for (const auto& x : lista) {
    auto b = de_base64(x);
    if (!b) return ErroE2ee::base64_invalido;
    r.push_back(std::move(*b));
  }
  return r;
}

std::vector<std::string> identidades_de(const std::vector<mls::Membro>& membros) {
  std::vector<std::string> r;
  r.reserve(membros.size());
  for (const auto& m : membros) r.push_back(texto(m.identidade));
  return r;
}

}  // namespace

Aparelho::Aparelho() : provedor_(mls::provedor_padrao()), armazem_(std::make_unique<mls::Armazem>()) {}
Aparelho::Aparelho(Aparelho&&) noexcept = default;
Aparelho& Aparelho::operator=(Aparelho&&) noexcept = default;
Aparelho::~Aparelho() = default;

Resultado<Aparelho> Aparelho::novo(std::string_view dispositivo) {
  Aparelho a;
  auto c = mls::Cliente::novo(*a.provedor_, *a.armazem_, bytes_de(dispositivo));
  if (!c) return de_mls(c.erro());
  a.cliente_ = std::make_unique<mls::Cliente>(std::move(c).valor());
  a.identidade_ = std::string(dispositivo);
  return a;
}

Resultado<Aparelho> Aparelho::importar(Vista bytes) {
  auto estado = ler_estado(bytes);
  if (!estado) return ErroE2ee::malformado;
  Aparelho a;
  for (auto& [k, v] : estado->entradas) a.armazem_->gravar(std::move(k), std::move(v));
  auto c = mls::Cliente::carregar(*a.provedor_, *a.armazem_, estado->identidade, estado->chave_publica);
  // No usable key pair in the storage: the bytes are not a device.
  if (!c) return ErroE2ee::malformado;
  a.cliente_ = std::make_unique<mls::Cliente>(std::move(c).valor());
  a.identidade_ = texto(estado->identidade);
  return a;
}

Bytes Aparelho::exportar() const {
  EstadoDoAparelho e;
  e.identidade = bytes_de(identidade_);
  e.chave_publica = cliente_->chave_publica();
  e.entradas.reserve(armazem_->entradas().size());
  for (const auto& [k, v] : armazem_->entradas()) e.entradas.emplace_back(k, v);
  return escrever_estado(e);
}

Resultado<std::string> Aparelho::pacote_de_chave() {
  auto p = cliente_->novo_pacote(agora());
  if (!p) return de_mls(p.erro());
  return para_base64(p.valor());
}

Resultado<std::string> Aparelho::abrir_conversa(std::string_view grupo, const std::vector<std::string>& pacotes) {
  auto kps = decodificar_lista(pacotes);
  if (!kps) return kps.falha();
  const auto id = vista_de(grupo);
  const auto t = agora();
  if (auto c = cliente_->criar_grupo(id, t); !c) return de_mls(c.erro());
  // Alone in the conversation: nobody to welcome; others are added later.
  if (kps.valor().empty()) return std::string{};
  // A refused key package must not leave an empty group behind.
  auto a = cliente_->adicionar(id, kps.valor(), t);
  if (!a) {
    cliente_->esquecer(id);
    return de_mls(a.erro());
  }
  if (auto c = cliente_->confirmar(id); !c) {
    cliente_->esquecer(id);
    return de_mls(c.erro());
  }
  return para_base64(a.valor().boas_vindas);
}

bool Aparelho::tem_conversa(std::string_view grupo) const { return cliente_->tem_grupo(vista_de(grupo)); }

Resultado<bool> Aparelho::entrar(std::string_view welcome) {
  auto b = de_base64(welcome);
  if (!b) return ErroE2ee::base64_invalido;
  auto r = cliente_->entrar(*b);
  if (!r) return de_mls(r.erro());
  return true;
}

Resultado<std::string> Aparelho::entrar_por_fora(std::string_view group_info) {
  auto b = de_base64(group_info);
  if (!b) return ErroE2ee::base64_invalido;
  auto r = cliente_->entrar_por_fora(*b, agora());
  if (!r) return de_mls(r.erro());
  return para_base64(r.valor().commit);
}

Resultado<std::string> Aparelho::info_do_grupo(std::string_view grupo) {
  auto r = cliente_->info_do_grupo(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  return para_base64(r.valor());
}

Resultado<std::uint64_t> Aparelho::epoca(std::string_view grupo) const {
  auto r = cliente_->epoca(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  return r.valor();
}

Resultado<std::vector<std::string>> Aparelho::identidades(std::string_view grupo) const {
  auto r = cliente_->membros(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  return identidades_de(r.valor());
}

Resultado<Adicao> Aparelho::adicionar(std::string_view grupo, const std::vector<std::string>& pacotes) {
  if (!tem_conversa(grupo)) return ErroE2ee::conversa_desconhecida;
  auto kps = decodificar_lista(pacotes);
  if (!kps) return kps.falha();
  auto r = cliente_->adicionar(vista_de(grupo), kps.valor(), agora());
  if (!r) return de_mls(r.erro());
  return Adicao{para_base64(r.valor().commit), para_base64(r.valor().boas_vindas), r.valor().epoca};
}

Resultado<Adicao> Aparelho::remover(std::string_view grupo, const std::vector<std::string>& dispositivos) {
  std::vector<mls::Bytes> ids;
  ids.reserve(dispositivos.size());
  for (const auto& d : dispositivos) ids.push_back(bytes_de(d));
  auto r = cliente_->remover(vista_de(grupo), ids, agora());
  if (!r) return de_mls(r.erro());
  return Adicao{para_base64(r.valor().commit), std::string{}, r.valor().epoca};
}

Resultado<Nada> Aparelho::confirmar_adicao(std::string_view grupo) {
  auto r = cliente_->confirmar(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  return Nada{};
}

Resultado<Nada> Aparelho::descartar_adicao(std::string_view grupo) {
  auto r = cliente_->descartar(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  return Nada{};
}

void Aparelho::esquecer_conversa(std::string_view grupo) { cliente_->esquecer(vista_de(grupo)); }

Resultado<std::string> Aparelho::cifrar(std::string_view grupo, std::string_view t) {
  if (!tem_conversa(grupo)) return ErroE2ee::conversa_desconhecida;
  if (!e_utf8(vista_de(t))) return ErroE2ee::mensagem_nao_texto;
  auto r = cliente_->cifrar(vista_de(grupo), vista_de(t));
  if (!r) return de_mls(r.erro());
  return para_base64(r.valor());
}

Resultado<Recebimento> Aparelho::receber(std::string_view grupo, std::string_view payload) {
  const auto id = vista_de(grupo);
  if (!tem_conversa(grupo)) return ErroE2ee::conversa_desconhecida;
  auto bytes = de_base64(payload);
  if (!bytes) return ErroE2ee::base64_invalido;
  mls::MensagemMls m;
  try {
    m = mls::decodificar<mls::MensagemMls>(*bytes);
  } catch (const std::exception&) {
    return ErroE2ee::malformado;
  }
  if (m.formato() != mls::FormatoDeFio::public_message && m.formato() != mls::FormatoDeFio::private_message)
    return ErroE2ee::tipo_inesperado;
  // A commit's joiners are the members it leaves that were not there before.
  std::vector<std::string> antes;
  const auto* priv = std::get_if<mls::MensagemPrivada>(&m.corpo);
  if (!priv || priv->tipo == mls::TipoDeConteudo::commit) {
    if (auto membros = cliente_->membros(id)) antes = identidades_de(membros.valor());
  }
  auto r = cliente_->receber(id, *bytes, agora());
  if (!r) return de_mls(r.erro());
  Recebimento rec;
  rec.remetente = texto(r.valor().remetente);
  switch (r.valor().tipo) {
    case mls::TipoDeConteudo::application:
      if (!e_utf8(r.valor().dados)) return ErroE2ee::mensagem_nao_texto;
      rec.tipo = "texto";
      rec.texto = texto(r.valor().dados);
      return rec;
    case mls::TipoDeConteudo::commit: {
      auto depois = cliente_->membros(id);
      if (!depois) return de_mls(depois.erro());
      const std::set<std::string> ja(antes.begin(), antes.end());
      for (auto& x : identidades_de(depois.valor()))
        if (!ja.contains(x)) rec.entraram.push_back(std::move(x));
      rec.tipo = rec.entraram.empty() ? "controle" : "entraram";
      return rec;
    }
    case mls::TipoDeConteudo::proposal: break;
  }
  rec.tipo = "controle";
  return rec;
}

Resultado<std::optional<std::string>> Aparelho::decifrar(std::string_view grupo, std::string_view payload) {
  auto r = receber(grupo, payload);
  if (!r) return r.falha();
  return std::move(r.valor().texto);
}

Resultado<std::string> Aparelho::codigo_de_verificacao(std::string_view grupo) const {
  auto r = cliente_->membros(vista_de(grupo));
  if (!r) return de_mls(r.erro());
  std::vector<Bytes> chaves;
  for (auto& m : r.valor()) chaves.push_back(std::move(m.chave_de_assinatura));
  return e2ee::codigo_de_verificacao(std::move(chaves), *provedor_);
}

std::string codigo_de_verificacao(std::vector<Bytes> chaves, const mls::Provedor& provedor) {
  std::sort(chaves.begin(), chaves.end());
  Bytes entrada(rotulo_da_verificacao.begin(), rotulo_da_verificacao.end());
  for (const auto& k : chaves) {
    for (int i = 7; i >= 0; --i) entrada.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(k.size()) >> (8 * i)));
    entrada.insert(entrada.end(), k.begin(), k.end());
  }
  const auto digest = provedor.hash(entrada);
  std::string r;
  for (int g = 0; g < 6; ++g) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | digest[static_cast<std::size_t>(4 * g + i)];
    char bloco[8];
    std::snprintf(bloco, sizeof bloco, "%05u", static_cast<unsigned>(v % 100000));
    if (g > 0) r.push_back(' ');
    r += bloco;
  }
  return r;
}

}  // namespace e2ee
