/*
 * Turns the protocol's structures into wire bytes and back, field by field in one fixed order.
 * Each escrever appends to an Escritor, and the matching ler takes the same fields from a Leitor,
 * so a change on one side has to be mirrored on the other or the fields after it are misread.
 * Structures nest by calling one another, from MensagemMls down to credentials and extensions, and
 * no state is kept between calls. A tag is read before the fields it governs, and one outside its
 * known range is refused. The bytes to be signed come from the same encoders, minus the signature.
 */
#include "mensagens.hpp"

#include <algorithm>

namespace mls {

void escrever_u16s(Escritor& e, const std::vector<std::uint16_t>& v) {
  // Elements go through the writer handed to the callback, not through e, so that lista can frame
  // them as one list.
  e.lista([&](Escritor& d) { for (auto x : v) d.u16(x); });
}
std::vector<std::uint16_t> ler_u16s(Leitor& l) {
  std::vector<std::uint16_t> r;
  // Each run of the callback has to consume exactly one element; no element count is read here.
  l.lista([&](Leitor& d) { r.push_back(d.u16()); });
  return r;
}
void escrever_u32s(Escritor& e, const std::vector<std::uint32_t>& v) {
  e.lista([&](Escritor& d) { for (auto x : v) d.u32(x); });
}
std::vector<std::uint32_t> ler_u32s(Leitor& l) {
  std::vector<std::uint32_t> r;
  l.lista([&](Leitor& d) { r.push_back(d.u32()); });
  return r;
}

void Extensao::escrever(Escritor& e) const {
  e.u16(tipo);
  // The payload stays opaque, so an extension of an unknown type is re-encoded unchanged and a
  // signature over it still matches.
  e.vetor(dados);
}
Extensao Extensao::ler(Leitor& l) {
  Extensao x;
  x.tipo = l.u16();
  x.dados = l.vetor();
  return x;
}
std::vector<Extensao> ler_extensoes(Leitor& l) {
  auto r = ler_lista<Extensao>(l);
  // Compares each pair once, with j starting past i. Types 1, 4, 1 pass at (0, 1) and are refused
  // at (0, 2); a list with no or one element never reaches the check.
  for (std::size_t i = 0; i < r.size(); ++i)
    for (std::size_t j = i + 1; j < r.size(); ++j) exigir_formato(r[i].tipo != r[j].tipo, "extensão repetida");
  return r;
}
// Returns a pointer into v, valid only while v lives and is not resized, or null when the type is
// absent. It stops at the first match, which is also the only one in a list read by ler_extensoes.
const Extensao* achar_extensao(const std::vector<Extensao>& v, std::uint16_t tipo) {
  for (const auto& x : v)
    if (x.tipo == tipo) return &x;
  return nullptr;
}

void Credencial::escrever(Escritor& e) const {
  e.u16(tipo);
  // tipo picks the one body that is written. A value left in the other field does not reach the
  // wire and is lost in a round trip.
  if (tipo == credencial_basica) {
    e.vetor(identidade);
  } else {
    e.lista([&](Escritor& d) { for (const auto& c : certificados) d.vetor(c); });
  }
}
Credencial Credencial::ler(Leitor& l) {
  Credencial c;
  c.tipo = l.u16();
  if (c.tipo == credencial_basica) {
    c.identidade = l.vetor();
  } else if (c.tipo == credencial_x509) {
    l.lista([&](Leitor& d) { c.certificados.push_back(d.vetor()); });
  } else {
    falhar_formato("tipo de credencial desconhecido");
  }
  return c;
}

// All five lists have the same element type, so swapping two of them would still compile and
// decode. Only this order, shared with ler, keeps them apart.
void Capacidades::escrever(Escritor& e) const {
  escrever_u16s(e, versoes);
  escrever_u16s(e, suites);
  escrever_u16s(e, extensoes);
  escrever_u16s(e, propostas);
  escrever_u16s(e, credenciais);
}
Capacidades Capacidades::ler(Leitor& l) {
  Capacidades c;
  c.versoes = ler_u16s(l);
  c.suites = ler_u16s(l);
  c.extensoes = ler_u16s(l);
  c.propostas = ler_u16s(l);
  c.credenciais = ler_u16s(l);
  return c;
}

// Used by both escrever and a_assinar, so a field added here is at once encoded and covered by the
// leaf's signature.
void FolhaDoNo::escrever_conteudo(Escritor& e) const {
  e.vetor(chave_de_cifra);
  e.vetor(chave_de_assinatura);
  credencial.escrever(e);
  capacidades.escrever(e);
  e.u8(static_cast<std::uint8_t>(origem));
  // An update leaf has neither of these bodies: its extensions follow the origin byte directly.
  if (origem == OrigemDaFolha::key_package) {
    e.u64(vida.nao_antes);
    e.u64(vida.nao_depois);
  } else if (origem == OrigemDaFolha::commit) {
    e.vetor(hash_do_pai);
  }
  escrever_lista(e, extensoes);
}
void FolhaDoNo::escrever(Escritor& e) const {
  escrever_conteudo(e);
  e.vetor(assinatura);
}
FolhaDoNo FolhaDoNo::ler(Leitor& l) {
  FolhaDoNo f;
  f.chave_de_cifra = l.vetor();
  f.chave_de_assinatura = l.vetor();
  f.credencial = Credencial::ler(l);
  f.capacidades = Capacidades::ler(l);
  auto origem = l.u8();
  // Checked before the cast, so origem holds a named enumerator from here on. Of the three values,
  // 1 and 3 have a branch below and 2 passes through without an extra field.
  exigir_formato(origem >= 1 && origem <= 3, "origem de folha inválida");
  f.origem = static_cast<OrigemDaFolha>(origem);
  if (f.origem == OrigemDaFolha::key_package) {
    f.vida.nao_antes = l.u64();
    f.vida.nao_depois = l.u64();
  } else if (f.origem == OrigemDaFolha::commit) {
    f.hash_do_pai = l.vetor();
  }
  f.extensoes = ler_extensoes(l);
  f.assinatura = l.vetor();
  return f;
}
// A key package leaf is made before its owner belongs to a group, so both arguments are ignored
// for it. For the other origins, signer and verifier have to pass the same group id and leaf
// index, or their bytes differ.
Bytes FolhaDoNo::a_assinar(Vista id_do_grupo, std::uint32_t indice) const {
  Escritor e;
  escrever_conteudo(e);
  if (origem != OrigemDaFolha::key_package) {
    e.vetor(id_do_grupo);
    e.u32(indice);
  }
  return std::move(e).dados();
}

void PacoteDeChave::escrever_conteudo(Escritor& e) const {
  e.u16(versao);
  e.u16(suite);
  e.vetor(chave_de_inicio);
  // Writes the leaf together with its own signature. The leaf therefore has to be signed before
  // the package, whose signature covers these bytes.
  folha.escrever(e);
  escrever_lista(e, extensoes);
}
void PacoteDeChave::escrever(Escritor& e) const {
  escrever_conteudo(e);
  e.vetor(assinatura);
}
PacoteDeChave PacoteDeChave::ler(Leitor& l) {
  PacoteDeChave p;
  p.versao = l.u16();
  p.suite = l.u16();
  p.chave_de_inicio = l.vetor();
  p.folha = FolhaDoNo::ler(l);
  p.extensoes = ler_extensoes(l);
  p.assinatura = l.vetor();
  return p;
}

void NoPai::escrever(Escritor& e) const {
  e.vetor(chave_de_cifra);
  e.vetor(hash_do_pai);
  escrever_u32s(e, folhas_nao_mescladas);
}
NoPai NoPai::ler(Leitor& l) {
  NoPai p;
  p.chave_de_cifra = l.vetor();
  p.hash_do_pai = l.vetor();
  // The indices are kept in the order received, without a check at this level, so encoding the
  // node again gives the same list.
  p.folhas_nao_mescladas = ler_u32s(l);
  return p;
}

void No::escrever(Escritor& e) const {
  // The tag follows the variant: 1 for the leaf at index 0, 2 for the parent at index 1.
  if (folha()) {
    e.u8(1);
    std::get<FolhaDoNo>(valor).escrever(e);
  } else {
    e.u8(2);
    std::get<NoPai>(valor).escrever(e);
  }
}
No No::ler(Leitor& l) {
  auto t = l.u8();
  if (t == 1) return No{FolhaDoNo::ler(l)};
  if (t == 2) return No{NoPai::ler(l)};
  // No value is returned after this call, so the function relies on falhar_formato not coming
  // back.
  falhar_formato("tipo de nó inválido");
}

void escrever_arvore(Escritor& e, std::span<const NoOpcional> a) {
  e.lista([&](Escritor& d) {
    for (const auto& n : a) {
      // A blank takes the single byte 0. A present node takes 1 and then its own type byte, so
      // leaf, blank, leaf is written as 1 1 and the leaf, then 0, then 1 1 and the leaf.
      d.u8(n ? 1 : 0);
      if (n) n->escrever(d);
    }
  });
}
ArvoreCodificada ler_arvore(Leitor& l) {
  ArvoreCodificada a;
  l.lista([&](Leitor& d) {
    if (d.presente()) {
      a.push_back(No::ler(d));
    } else {
      // Blanks stay in the vector because an entry's position is its node index in the tree;
      // dropping one would shift all nodes after it.
      a.push_back(std::nullopt);
    }
  });
  return a;
}

void CifraHpke::escrever(Escritor& e) const {
  e.vetor(saida_kem);
  e.vetor(cifrado);
}
CifraHpke CifraHpke::ler(Leitor& l) {
  CifraHpke c;
  c.saida_kem = l.vetor();
  c.cifrado = l.vetor();
  return c;
}

void NoDoCaminho::escrever(Escritor& e) const {
  e.vetor(chave_de_cifra);
  escrever_lista(e, segredos_cifrados);
}
NoDoCaminho NoDoCaminho::ler(Leitor& l) {
  NoDoCaminho n;
  n.chave_de_cifra = l.vetor();
  // How many ciphertexts belong here depends on the tree, which the decoder does not have, so the
  // count is not judged.
  n.segredos_cifrados = ler_lista<CifraHpke>(l);
  return n;
}

void CaminhoDeAtualizacao::escrever(Escritor& e) const {
  folha.escrever(e);
  escrever_lista(e, nos);
}
CaminhoDeAtualizacao CaminhoDeAtualizacao::ler(Leitor& l) {
  CaminhoDeAtualizacao c;
  c.folha = FolhaDoNo::ler(l);
  c.nos = ler_lista<NoDoCaminho>(l);
  return c;
}

void IdDePsk::escrever(Escritor& e) const {
  e.u8(tipo);
  // An external PSK is named by id_externo alone; uso, group and epoch are written only for a
  // resumption PSK.
  if (tipo == 1) {
    e.vetor(id_externo);
  } else {
    e.u8(uso);
    e.vetor(id_do_grupo);
    e.u64(epoca);
  }
  e.vetor(nonce);
}
IdDePsk IdDePsk::ler(Leitor& l) {
  IdDePsk p;
  p.tipo = l.u8();
  if (p.tipo == 1) {
    p.id_externo = l.vetor();
  } else if (p.tipo == 2) {
    p.uso = l.u8();
    // Not reached for type 1, where uso keeps its default of 1.
    exigir_formato(p.uso >= 1 && p.uso <= 3, "uso de PSK inválido");
    p.id_do_grupo = l.vetor();
    p.epoca = l.u64();
  } else {
    falhar_formato("tipo de PSK inválido");
  }
  // Read outside the branches because both kinds end with a nonce.
  p.nonce = l.vetor();
  return p;
}

void Proposta::escrever(Escritor& e) const {
  // The tag is computed from the variant that is written below, so tag and body cannot disagree.
  e.u16(static_cast<std::uint16_t>(tipo()));
  std::visit(
      [&](const auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, PropostaAdd>) {
          p.pacote.escrever(e);
        } else if constexpr (std::is_same_v<T, PropostaUpdate>) {
          p.folha.escrever(e);
        } else if constexpr (std::is_same_v<T, PropostaRemove>) {
          e.u32(p.removido);
        } else if constexpr (std::is_same_v<T, PropostaPsk>) {
          p.psk.escrever(e);
        } else if constexpr (std::is_same_v<T, PropostaReInit>) {
          e.vetor(p.id_do_grupo);
          e.u16(p.versao);
          e.u16(p.suite);
          escrever_lista(e, p.extensoes);
        } else if constexpr (std::is_same_v<T, PropostaExternalInit>) {
          e.vetor(p.saida_kem);
        } else {
          // Stands for PropostaExtensoes. A further alternative without a branch of its own would
          // land here too, and would compile only if it also had a matching extensoes member.
          escrever_lista(e, p.extensoes);
        }
      },
      valor);
}
Proposta Proposta::ler(Leitor& l) {
  // The enum has a fixed underlying type, so casting any 16-bit value is well defined. One without
  // a case, such as 0 or 8, leaves the switch and reaches falhar_formato.
  switch (static_cast<TipoDeProposta>(l.u16())) {
    case TipoDeProposta::add: return Proposta{PropostaAdd{PacoteDeChave::ler(l)}};
    case TipoDeProposta::update: return Proposta{PropostaUpdate{FolhaDoNo::ler(l)}};
    case TipoDeProposta::remove: return Proposta{PropostaRemove{l.u32()}};
    case TipoDeProposta::psk: return Proposta{PropostaPsk{IdDePsk::ler(l)}};
    case TipoDeProposta::reinit: {
      PropostaReInit r;
      r.id_do_grupo = l.vetor();
      r.versao = l.u16();
      r.suite = l.u16();
      r.extensoes = ler_extensoes(l);
      return Proposta{std::move(r)};
    }
    case TipoDeProposta::external_init: return Proposta{PropostaExternalInit{l.vetor()}};
    case TipoDeProposta::group_context_extensions: return Proposta{PropostaExtensoes{ler_extensoes(l)}};
  }
  falhar_formato("tipo de proposta desconhecido");
}

void PropostaOuRef::escrever(Escritor& e) const {
  if (valor.index() == 0) {
    e.u8(1);
    std::get<0>(valor).escrever(e);
  } else {
    e.u8(2);
    // A reference is written as plain bytes; finding the proposal it stands for is left to the
    // caller.
    e.vetor(std::get<1>(valor));
  }
}
PropostaOuRef PropostaOuRef::ler(Leitor& l) {
  auto t = l.u8();
  if (t == 1) return PropostaOuRef{Proposta::ler(l)};
  if (t == 2) return PropostaOuRef{l.vetor()};
  falhar_formato("tipo de proposta ou referência inválido");
}

void Commit::escrever(Escritor& e) const {
  escrever_lista(e, propostas);
  // The presence byte is written either way, so a commit without a path ends in 0 instead of just
  // stopping.
  e.u8(caminho ? 1 : 0);
  if (caminho) caminho->escrever(e);
}
Commit Commit::ler(Leitor& l) {
  Commit c;
  c.propostas = ler_lista<PropostaOuRef>(l);
  if (l.presente()) c.caminho = CaminhoDeAtualizacao::ler(l);
  return c;
}

void Remetente::escrever(Escritor& e) const {
  e.u8(static_cast<std::uint8_t>(tipo));
  // The two new-member kinds have no leaf yet: their encoding is the type byte alone, and indice
  // reads back as 0.
  if (tipo == TipoDeRemetente::member || tipo == TipoDeRemetente::external) e.u32(indice);
}
Remetente Remetente::ler(Leitor& l) {
  Remetente r;
  auto t = l.u8();
  exigir_formato(t >= 1 && t <= 4, "tipo de remetente inválido");
  r.tipo = static_cast<TipoDeRemetente>(t);
  if (r.tipo == TipoDeRemetente::member || r.tipo == TipoDeRemetente::external) r.indice = l.u32();
  return r;
}

// Writes no tag of its own. The caller has to write the content type first, since ler_corpo must
// be told which body to expect.
static void escrever_corpo(Escritor& e, const std::variant<Bytes, Proposta, Commit>& corpo) {
  if (corpo.index() == 0) {
    e.vetor(std::get<0>(corpo));
  } else if (corpo.index() == 1) {
    std::get<1>(corpo).escrever(e);
  } else {
    std::get<2>(corpo).escrever(e);
  }
}
static std::variant<Bytes, Proposta, Commit> ler_corpo(Leitor& l, TipoDeConteudo t) {
  switch (t) {
    case TipoDeConteudo::application: return l.vetor();
    case TipoDeConteudo::proposal: return Proposta::ler(l);
    case TipoDeConteudo::commit: return Commit::ler(l);
  }
  falhar_formato("tipo de conteúdo inválido");
}
// Shared by framed content and private messages. The range check comes before the cast, so 0 and
// values above 3 never become an enumerator.
static TipoDeConteudo ler_tipo_de_conteudo(Leitor& l) {
  auto t = l.u8();
  exigir_formato(t >= 1 && t <= 3, "tipo de conteúdo inválido");
  return static_cast<TipoDeConteudo>(t);
}

void ConteudoEnquadrado::escrever(Escritor& e) const {
  e.vetor(id_do_grupo);
  e.u64(epoca);
  remetente.escrever(e);
  e.vetor(dados_autenticados);
  e.u8(static_cast<std::uint8_t>(tipo()));
  escrever_corpo(e, corpo);
}
ConteudoEnquadrado ConteudoEnquadrado::ler(Leitor& l) {
  ConteudoEnquadrado c;
  c.id_do_grupo = l.vetor();
  c.epoca = l.u64();
  c.remetente = Remetente::ler(l);
  c.dados_autenticados = l.vetor();
  // The type is read while the argument is evaluated, before ler_corpo starts. Both use the same
  // reader by reference, so the body begins right after the type byte.
  c.corpo = ler_corpo(l, ler_tipo_de_conteudo(l));
  return c;
}

// The type is not written here, so the reader has to learn it from the content. A commit has a
// confirmation tag after the signature; the other two types end at the signature.
void DadosDeAutenticacao::escrever(Escritor& e, TipoDeConteudo t) const {
  e.vetor(assinatura);
  if (t == TipoDeConteudo::commit) e.vetor(etiqueta_de_confirmacao);
}
DadosDeAutenticacao DadosDeAutenticacao::ler(Leitor& l, TipoDeConteudo t) {
  DadosDeAutenticacao d;
  d.assinatura = l.vetor();
  if (t == TipoDeConteudo::commit) d.etiqueta_de_confirmacao = l.vetor();
  return d;
}

// These bytes also enter the signed input in ConteudoAutenticado::a_assinar, so signer and
// verifier have to agree on each field, including the order of the extensions.
void ContextoDoGrupo::escrever(Escritor& e) const {
  e.u16(versao);
  e.u16(suite);
  e.vetor(id_do_grupo);
  e.u64(epoca);
  e.vetor(hash_da_arvore);
  e.vetor(hash_confirmado);
  escrever_lista(e, extensoes);
}
ContextoDoGrupo ContextoDoGrupo::ler(Leitor& l) {
  ContextoDoGrupo c;
  c.versao = l.u16();
  c.suite = l.u16();
  c.id_do_grupo = l.vetor();
  c.epoca = l.u64();
  c.hash_da_arvore = l.vetor();
  c.hash_confirmado = l.vetor();
  c.extensoes = ler_extensoes(l);
  return c;
}

static FormatoDeFio ler_formato(Leitor& l) {
  auto f = l.u16();
  exigir_formato(f >= 1 && f <= 5, "formato de fio desconhecido");
  return static_cast<FormatoDeFio>(f);
}

void ConteudoAutenticado::escrever(Escritor& e) const {
  e.u16(static_cast<std::uint16_t>(formato));
  conteudo.escrever(e);
  autenticacao.escrever(e, conteudo.tipo());
}
ConteudoAutenticado ConteudoAutenticado::ler(Leitor& l) {
  ConteudoAutenticado a;
  a.formato = ler_formato(l);
  a.conteudo = ConteudoEnquadrado::ler(l);
  // Needs the content decoded first, because its type decides whether a confirmation tag follows.
  a.autenticacao = DadosDeAutenticacao::ler(l, a.conteudo.tipo());
  return a;
}
// Joins protocol version, wire format, content and, for some senders, the group context. As
// formato is part of the result, it has to be set before signing: a signature made for
// public_message does not match the bytes for private_message.
Bytes ConteudoAutenticado::a_assinar(const ContextoDoGrupo* contexto) const {
  Escritor e;
  e.u16(versao_mls10);
  e.u16(static_cast<std::uint16_t>(formato));
  conteudo.escrever(e);
  auto t = conteudo.remetente.tipo;
  // Proposals from external senders and new members are signed without the context, so contexto
  // may be null for them. For the two kinds here a null is refused rather than skipped, which
  // would give different signed bytes.
  if (t == TipoDeRemetente::member || t == TipoDeRemetente::new_member_commit) {
    exigir_formato(contexto != nullptr, "contexto do grupo ausente");
    contexto->escrever(e);
  }
  return std::move(e).dados();
}

void MensagemPublica::escrever(Escritor& e) const {
  conteudo.escrever(e);
  autenticacao.escrever(e, conteudo.tipo());
  if (conteudo.remetente.tipo == TipoDeRemetente::member) e.vetor(etiqueta_de_membro);
}
MensagemPublica MensagemPublica::ler(Leitor& l) {
  MensagemPublica m;
  m.conteudo = ConteudoEnquadrado::ler(l);
  m.autenticacao = DadosDeAutenticacao::ler(l, m.conteudo.tipo());
  // Decided by the sender just decoded; for other senders the message ends with the authentication
  // data.
  if (m.conteudo.remetente.tipo == TipoDeRemetente::member) m.etiqueta_de_membro = l.vetor();
  return m;
}

// Group, epoch, content type and authenticated data travel in the clear, while sender and body are
// ciphertext, so decoding says nothing yet about who sent the message.
void MensagemPrivada::escrever(Escritor& e) const {
  e.vetor(id_do_grupo);
  e.u64(epoca);
  e.u8(static_cast<std::uint8_t>(tipo));
  e.vetor(dados_autenticados);
  e.vetor(remetente_cifrado);
  e.vetor(cifrado);
}
MensagemPrivada MensagemPrivada::ler(Leitor& l) {
  MensagemPrivada m;
  m.id_do_grupo = l.vetor();
  m.epoca = l.u64();
  m.tipo = ler_tipo_de_conteudo(l);
  m.dados_autenticados = l.vetor();
  m.remetente_cifrado = l.vetor();
  m.cifrado = l.vetor();
  return m;
}

// Stops before the signature, which is the part the signer signs. The signer's index is inside it,
// so it cannot be changed without breaking the signature.
void InfoDoGrupo::escrever_conteudo(Escritor& e) const {
  contexto.escrever(e);
  escrever_lista(e, extensoes);
  e.vetor(etiqueta_de_confirmacao);
  e.u32(assinante);
}
void InfoDoGrupo::escrever(Escritor& e) const {
  escrever_conteudo(e);
  e.vetor(assinatura);
}
InfoDoGrupo InfoDoGrupo::ler(Leitor& l) {
  InfoDoGrupo g;
  g.contexto = ContextoDoGrupo::ler(l);
  g.extensoes = ler_extensoes(l);
  g.etiqueta_de_confirmacao = l.vetor();
  g.assinante = l.u32();
  g.assinatura = l.vetor();
  return g;
}

void SegredosDoGrupo::escrever(Escritor& e) const {
  e.vetor(segredo_de_entrada);
  // Keeps an absent path secret apart from an empty one: absent is the byte 0 alone, while empty
  // is 1 followed by an empty vector.
  e.u8(segredo_do_caminho ? 1 : 0);
  if (segredo_do_caminho) e.vetor(*segredo_do_caminho);
  escrever_lista(e, psks);
}
SegredosDoGrupo SegredosDoGrupo::ler(Leitor& l) {
  SegredosDoGrupo s;
  s.segredo_de_entrada = l.vetor();
  if (l.presente()) s.segredo_do_caminho = l.vetor();
  s.psks = ler_lista<IdDePsk>(l);
  return s;
}

void SegredosCifrados::escrever(Escritor& e) const {
  // The reference stays outside the ciphertext, so a newcomer can find its own entry before
  // decrypting anything.
  e.vetor(novo_membro);
  segredos.escrever(e);
}
SegredosCifrados SegredosCifrados::ler(Leitor& l) {
  SegredosCifrados s;
  s.novo_membro = l.vetor();
  s.segredos = CifraHpke::ler(l);
  return s;
}

void BoasVindas::escrever(Escritor& e) const {
  e.u16(suite);
  escrever_lista(e, segredos);
  e.vetor(info_cifrada);
}
BoasVindas BoasVindas::ler(Leitor& l) {
  BoasVindas b;
  b.suite = l.u16();
  b.segredos = ler_lista<SegredosCifrados>(l);
  b.info_cifrada = l.vetor();
  return b;
}

void MensagemMls::escrever(Escritor& e) const {
  e.u16(versao);
  e.u16(static_cast<std::uint16_t>(formato()));
  std::visit([&](const auto& c) { c.escrever(e); }, corpo);
}
MensagemMls MensagemMls::ler(Leitor& l) {
  MensagemMls m;
  m.versao = l.u16();
  // Checked before the format, since the body layouts below are those of this version.
  exigir_formato(m.versao == versao_mls10, "versão do protocolo não suportada");
  // No default is needed: ler_formato lets through 1 to 5 and each has a case, so corpo is
  // replaced on every path that returns.
  switch (ler_formato(l)) {
    case FormatoDeFio::public_message: m.corpo = MensagemPublica::ler(l); break;
    case FormatoDeFio::private_message: m.corpo = MensagemPrivada::ler(l); break;
    case FormatoDeFio::welcome: m.corpo = BoasVindas::ler(l); break;
    case FormatoDeFio::group_info: m.corpo = InfoDoGrupo::ler(l); break;
    case FormatoDeFio::key_package: m.corpo = PacoteDeChave::ler(l); break;
  }
  return m;
}

}  // namespace mls
