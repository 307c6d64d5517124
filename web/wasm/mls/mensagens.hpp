// The wire structures of the protocol, each with its strict decoder and its encoder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "codec.hpp"

namespace mls {

// The constants and enumerators from here on are protocol values that appear in encoded bytes.
// Changing one makes existing messages and stored data unreadable.
constexpr std::uint16_t versao_mls10 = 1;
constexpr std::uint16_t suite_x25519_aes128_sha256_ed25519 = 1;

// The values run from 1 without gaps, in the order of the alternatives in MensagemMls::corpo.
// formato() and the range check in ler_formato both depend on that.
enum class FormatoDeFio : std::uint16_t { public_message = 1, private_message = 2, welcome = 3, group_info = 4, key_package = 5 };
enum class TipoDeConteudo : std::uint8_t { application = 1, proposal = 2, commit = 3 };
// Remetente::ler accepts these by range, so a fifth kind also needs that bound raised and a
// decision on whether it carries an index.
enum class TipoDeRemetente : std::uint8_t { member = 1, external = 2, new_member_proposal = 3, new_member_commit = 4 };
enum class OrigemDaFolha : std::uint8_t { key_package = 1, update = 2, commit = 3 };
// Has to keep the order of the alternatives in Proposta::valor, from which tipo() computes the
// number.
enum class TipoDeProposta : std::uint16_t {
  add = 1, update = 2, remove = 3, psk = 4, reinit = 5, external_init = 6, group_context_extensions = 7
};
constexpr std::uint16_t credencial_basica = 1;
constexpr std::uint16_t credencial_x509 = 2;
constexpr std::uint16_t extensao_application_id = 1;
constexpr std::uint16_t extensao_ratchet_tree = 2;
constexpr std::uint16_t extensao_required_capabilities = 3;
constexpr std::uint16_t extensao_external_pub = 4;
constexpr std::uint16_t extensao_external_senders = 5;

// Works for types with an escrever member. Integers have none, hence the separate functions for
// 16-bit and 32-bit lists.
template <class T>
void escrever_lista(Escritor& e, const std::vector<T>& v) {
  e.lista([&](Escritor& d) { for (const auto& x : v) x.escrever(d); });
}
template <class T>
std::vector<T> ler_lista(Leitor& l) {
  std::vector<T> r;
  l.lista([&](Leitor& d) { r.push_back(T::ler(d)); });
  return r;
}
void escrever_u16s(Escritor& e, const std::vector<std::uint16_t>& v);
std::vector<std::uint16_t> ler_u16s(Leitor& l);
void escrever_u32s(Escritor& e, const std::vector<std::uint32_t>& v);
std::vector<std::uint32_t> ler_u32s(Leitor& l);

// Needs an escrever that takes only the writer, so DadosDeAutenticacao, which also wants the
// content type, cannot go through here.
template <class T>
Bytes codificar(const T& x) {
  Escritor e;
  x.escrever(e);
  return std::move(e).dados();
}
// For a buffer that holds one T; a structure nested in another is read with T::ler on the running
// reader. T appears only in the return type, so the caller has to name it.
template <class T>
T decodificar(Vista v) {
  return decodificar_inteiro<T>(v, [](Leitor& l) { return T::ler(l); });
}

struct Extensao {
  std::uint16_t tipo = 0;
  Bytes dados;
  void escrever(Escritor& e) const;
  static Extensao ler(Leitor& l);
  friend bool operator==(const Extensao&, const Extensao&) = default;
};
// Extension lists may not repeat a type.
std::vector<Extensao> ler_extensoes(Leitor& l);
const Extensao* achar_extensao(const std::vector<Extensao>& v, std::uint16_t tipo);

// Both bodies sit side by side and tipo says which one counts. Equality still compares both, so a
// leftover in the unused one makes two credentials differ although they encode alike.
struct Credencial {
  std::uint16_t tipo = credencial_basica;
  Bytes identidade;              // basic
  std::vector<Bytes> certificados;  // x509 (unknown kinds cannot be framed and are refused)
  void escrever(Escritor& e) const;
  static Credencial ler(Leitor& l);
  friend bool operator==(const Credencial&, const Credencial&) = default;
};

struct Capacidades {
  // Plain numbers rather than enums, so values unknown to this code survive a round trip and the
  // leaf's signature still matches.
  std::vector<std::uint16_t> versoes, suites, extensoes, propostas, credenciais;
  void escrever(Escritor& e) const;
  static Capacidades ler(Leitor& l);
  friend bool operator==(const Capacidades&, const Capacidades&) = default;
};

// Travels only in key_package leaves; after decoding a leaf of another origin, both bounds are 0.
struct Vida {
  std::uint64_t nao_antes = 0, nao_depois = 0;
  friend bool operator==(const Vida&, const Vida&) = default;
};

struct FolhaDoNo {
  Bytes chave_de_cifra;      // encryption_key
  Bytes chave_de_assinatura;  // signature_key
  Credencial credencial;
  Capacidades capacidades;
  // Decides which of the next two fields is encoded and whether a_assinar adds group and index, so
  // it has to be set before the leaf is signed.
  OrigemDaFolha origem = OrigemDaFolha::key_package;
  Vida vida;           // key_package
  Bytes hash_do_pai;   // commit
  std::vector<Extensao> extensoes;
  // Filled in last: changing any encoded field afterwards leaves it no longer matching.
  Bytes assinatura;
  void escrever_conteudo(Escritor& e) const;  // everything before the signature
  void escrever(Escritor& e) const;
  static FolhaDoNo ler(Leitor& l);
  // LeafNodeTBS: group and leaf bind update and commit leaves to their place.
  Bytes a_assinar(Vista id_do_grupo, std::uint32_t indice) const;
  friend bool operator==(const FolhaDoNo&, const FolhaDoNo&) = default;
};

// Carries two separate public keys: chave_de_inicio is used to encrypt the Welcome's secrets to
// the newcomer, while the leaf's chave_de_cifra serves inside the tree.
struct PacoteDeChave {
  std::uint16_t versao = versao_mls10;
  std::uint16_t suite = suite_x25519_aes128_sha256_ed25519;
  Bytes chave_de_inicio;  // init_key
  FolhaDoNo folha;
  std::vector<Extensao> extensoes;
  Bytes assinatura;
  void escrever_conteudo(Escritor& e) const;
  void escrever(Escritor& e) const;
  static PacoteDeChave ler(Leitor& l);
  friend bool operator==(const PacoteDeChave&, const PacoteDeChave&) = default;
};

struct NoPai {
  Bytes chave_de_cifra;
  Bytes hash_do_pai;
  // Indices of leaves below this node that were added after its key was set and do not hold its
  // private key. Anything encrypted to the node has to be encrypted to these leaves as well.
  std::vector<std::uint32_t> folhas_nao_mescladas;
  void escrever(Escritor& e) const;
  static NoPai ler(Leitor& l);
  friend bool operator==(const NoPai&, const NoPai&) = default;
};

struct No {
  // The leaf has to stay the first alternative, because folha() tests for index 0.
  std::variant<FolhaDoNo, NoPai> valor;
  bool folha() const { return valor.index() == 0; }
  void escrever(Escritor& e) const;
  static No ler(Leitor& l);
  friend bool operator==(const No&, const No&) = default;
};

// An optional node held behind a pointer, so a blank costs a pointer and not a whole node:
// a received tree may be mostly one-byte blanks.
class NoOpcional {
 public:
  NoOpcional() = default;
  // This conversion and the next are implicit, so the type can be filled like a std::optional, as
  // ler_arvore does when it appends std::nullopt or a node.
  NoOpcional(std::nullopt_t) {}
  NoOpcional(No no) : p_(std::make_unique<No>(std::move(no))) {}
  // Copies the node, not the pointer. Two trees never share a node, so editing a copied tree
  // leaves the first one as it was.
  NoOpcional(const NoOpcional& o) : p_(o.p_ ? std::make_unique<No>(*o.p_) : nullptr) {}
  NoOpcional& operator=(const NoOpcional& o) {
    // The copy is built before the old node is released, so a failed allocation leaves the target
    // unchanged. The self check only spares a needless copy.
    if (this != &o) p_ = o.p_ ? std::make_unique<No>(*o.p_) : nullptr;
    return *this;
  }
  // A moved-from entry turns blank, since a moved unique_ptr is null. Being noexcept, the move is
  // also what std::vector uses when it grows, instead of copying whole nodes.
  NoOpcional(NoOpcional&&) noexcept = default;
  NoOpcional& operator=(NoOpcional&&) noexcept = default;
  bool has_value() const { return p_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  // Dereferencing a blank is undefined, as with std::optional, so test has_value first.
  No& operator*() { return *p_; }
  const No& operator*() const { return *p_; }
  No* operator->() { return p_.get(); }
  const No* operator->() const { return p_.get(); }
  void reset() { p_.reset(); }
  friend bool operator==(const NoOpcional& a, const NoOpcional& b) {
    // Settles the cases with a blank: two blanks are equal, a blank and a node are not. Only two
    // present nodes reach the next line, which compares contents and not addresses.
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<No> p_;
};

// optional<Node> ratchet_tree<V>, as it travels in the ratchet_tree extension.
using ArvoreCodificada = std::vector<NoOpcional>;
void escrever_arvore(Escritor& e, std::span<const NoOpcional> a);
ArvoreCodificada ler_arvore(Leitor& l);

struct CifraHpke {
  Bytes saida_kem, cifrado;
  void escrever(Escritor& e) const;
  static CifraHpke ler(Leitor& l);
  friend bool operator==(const CifraHpke&, const CifraHpke&) = default;
};

struct NoDoCaminho {
  Bytes chave_de_cifra;
  // The same path secret, encrypted once for each node that has to receive it. A receiver finds
  // its ciphertext by position, so the order matters.
  std::vector<CifraHpke> segredos_cifrados;
  void escrever(Escritor& e) const;
  static NoDoCaminho ler(Leitor& l);
  friend bool operator==(const NoDoCaminho&, const NoDoCaminho&) = default;
};

struct CaminhoDeAtualizacao {
  FolhaDoNo folha;
  // Runs upward from the leaf's side to the root.
  std::vector<NoDoCaminho> nos;
  void escrever(Escritor& e) const;
  static CaminhoDeAtualizacao ler(Leitor& l);
  friend bool operator==(const CaminhoDeAtualizacao&, const CaminhoDeAtualizacao&) = default;
};

// tipo selects the fields that count: id_externo for 1, and uso, id_do_grupo and epoca for 2. The
// nonce belongs to both.
struct IdDePsk {
  std::uint8_t tipo = 1;  // external=1, resumption=2
  Bytes id_externo;
  std::uint8_t uso = 1;
  Bytes id_do_grupo;
  std::uint64_t epoca = 0;
  Bytes nonce;
  void escrever(Escritor& e) const;
  static IdDePsk ler(Leitor& l);
  friend bool operator==(const IdDePsk&, const IdDePsk&) = default;
};

// Each proposal kind gets its own struct, even around a single field, so that Proposta::escrever
// can choose the encoding by type.
struct PropostaAdd { PacoteDeChave pacote; friend bool operator==(const PropostaAdd&, const PropostaAdd&) = default; };
struct PropostaUpdate { FolhaDoNo folha; friend bool operator==(const PropostaUpdate&, const PropostaUpdate&) = default; };
struct PropostaRemove { std::uint32_t removido = 0; friend bool operator==(const PropostaRemove&, const PropostaRemove&) = default; };
struct PropostaPsk { IdDePsk psk; friend bool operator==(const PropostaPsk&, const PropostaPsk&) = default; };
struct PropostaReInit {
  Bytes id_do_grupo;
  std::uint16_t versao = versao_mls10, suite = 0;
  std::vector<Extensao> extensoes;
  friend bool operator==(const PropostaReInit&, const PropostaReInit&) = default;
};
struct PropostaExternalInit { Bytes saida_kem; friend bool operator==(const PropostaExternalInit&, const PropostaExternalInit&) = default; };
struct PropostaExtensoes { std::vector<Extensao> extensoes; friend bool operator==(const PropostaExtensoes&, const PropostaExtensoes&) = default; };

struct Proposta {
  std::variant<PropostaAdd, PropostaUpdate, PropostaRemove, PropostaPsk, PropostaReInit, PropostaExternalInit, PropostaExtensoes> valor;
  // Index plus one is the wire value: PropostaRemove at index 2 gives 3, which is remove.
  // Inserting or reordering alternatives silently changes the types that are sent.
  TipoDeProposta tipo() const { return static_cast<TipoDeProposta>(valor.index() + 1); }
  void escrever(Escritor& e) const;
  static Proposta ler(Leitor& l);
  friend bool operator==(const Proposta&, const Proposta&) = default;
};

struct PropostaOuRef {
  std::variant<Proposta, Bytes> valor;  // by value, or a ProposalRef
  void escrever(Escritor& e) const;
  static PropostaOuRef ler(Leitor& l);
  friend bool operator==(const PropostaOuRef&, const PropostaOuRef&) = default;
};

struct Commit {
  std::vector<PropostaOuRef> propostas;
  // May be empty at this level; whether the proposals call for a path is not judged when decoding.
  std::optional<CaminhoDeAtualizacao> caminho;
  void escrever(Escritor& e) const;
  static Commit ler(Leitor& l);
  friend bool operator==(const Commit&, const Commit&) = default;
};

struct Remetente {
  TipoDeRemetente tipo = TipoDeRemetente::member;
  std::uint32_t indice = 0;  // leaf index or external sender index
  void escrever(Escritor& e) const;
  static Remetente ler(Leitor& l);
  friend bool operator==(const Remetente&, const Remetente&) = default;
};

struct ConteudoEnquadrado {  // FramedContent
  Bytes id_do_grupo;
  std::uint64_t epoca = 0;
  Remetente remetente;
  Bytes dados_autenticados;
  std::variant<Bytes, Proposta, Commit> corpo;  // application data, proposal, commit
  // Follows the order of the alternatives: Bytes at index 0 gives application (1), Commit at index
  // 2 gives commit (3).
  TipoDeConteudo tipo() const { return static_cast<TipoDeConteudo>(corpo.index() + 1); }
  void escrever(Escritor& e) const;
  static ConteudoEnquadrado ler(Leitor& l);
  friend bool operator==(const ConteudoEnquadrado&, const ConteudoEnquadrado&) = default;
};

struct DadosDeAutenticacao {  // FramedContentAuthData
  Bytes assinatura;
  Bytes etiqueta_de_confirmacao;  // commits only
  void escrever(Escritor& e, TipoDeConteudo t) const;
  static DadosDeAutenticacao ler(Leitor& l, TipoDeConteudo t);
  friend bool operator==(const DadosDeAutenticacao&, const DadosDeAutenticacao&) = default;
};

// Sums up one epoch: the tree and the past handshakes enter as hashes, so members who differ in
// either get different bytes here.
struct ContextoDoGrupo {
  std::uint16_t versao = versao_mls10;
  std::uint16_t suite = suite_x25519_aes128_sha256_ed25519;
  Bytes id_do_grupo;
  std::uint64_t epoca = 0;
  Bytes hash_da_arvore;
  Bytes hash_confirmado;
  std::vector<Extensao> extensoes;
  void escrever(Escritor& e) const;
  static ContextoDoGrupo ler(Leitor& l);
  friend bool operator==(const ContextoDoGrupo&, const ContextoDoGrupo&) = default;
};

// AuthenticatedContent: the framed content with its wire format and authentication.
struct ConteudoAutenticado {
  FormatoDeFio formato = FormatoDeFio::public_message;
  ConteudoEnquadrado conteudo;
  DadosDeAutenticacao autenticacao;
  void escrever(Escritor& e) const;
  static ConteudoAutenticado ler(Leitor& l);
  // FramedContentTBS: what the sender signs.
  Bytes a_assinar(const ContextoDoGrupo* contexto) const;
  friend bool operator==(const ConteudoAutenticado&, const ConteudoAutenticado&) = default;
};

// Does not store its wire format. When it is turned into a ConteudoAutenticado, formato has to be
// public_message for the signed bytes to match.
struct MensagemPublica {
  ConteudoEnquadrado conteudo;
  DadosDeAutenticacao autenticacao;
  Bytes etiqueta_de_membro;  // member senders only
  void escrever(Escritor& e) const;
  static MensagemPublica ler(Leitor& l);
  friend bool operator==(const MensagemPublica&, const MensagemPublica&) = default;
};

struct MensagemPrivada {
  Bytes id_do_grupo;
  std::uint64_t epoca = 0;
  // Outside the ciphertext because the receiver needs it before decrypting: handshake and
  // application messages use different ratchets.
  TipoDeConteudo tipo = TipoDeConteudo::application;
  Bytes dados_autenticados;
  Bytes remetente_cifrado;
  Bytes cifrado;
  void escrever(Escritor& e) const;
  static MensagemPrivada ler(Leitor& l);
  friend bool operator==(const MensagemPrivada&, const MensagemPrivada&) = default;
};

struct InfoDoGrupo {
  ContextoDoGrupo contexto;
  std::vector<Extensao> extensoes;
  Bytes etiqueta_de_confirmacao;
  // Leaf index of the signer, which tells a verifier whose signature key in the tree to use.
  std::uint32_t assinante = 0;
  Bytes assinatura;
  void escrever_conteudo(Escritor& e) const;
  void escrever(Escritor& e) const;
  static InfoDoGrupo ler(Leitor& l);
  friend bool operator==(const InfoDoGrupo&, const InfoDoGrupo&) = default;
};

struct SegredosDoGrupo {
  Bytes segredo_de_entrada;  // joiner_secret
  // Lets the newcomer derive the keys of the ancestors it shares with the committer; absent when
  // the commit had no path.
  std::optional<Bytes> segredo_do_caminho;
  std::vector<IdDePsk> psks;
  void escrever(Escritor& e) const;
  static SegredosDoGrupo ler(Leitor& l);
  friend bool operator==(const SegredosDoGrupo&, const SegredosDoGrupo&) = default;
};

struct SegredosCifrados {
  Bytes novo_membro;  // KeyPackageRef
  CifraHpke segredos;
  void escrever(Escritor& e) const;
  static SegredosCifrados ler(Leitor& l);
  friend bool operator==(const SegredosCifrados&, const SegredosCifrados&) = default;
};

struct BoasVindas {
  std::uint16_t suite = suite_x25519_aes128_sha256_ed25519;
  std::vector<SegredosCifrados> segredos;
  // One ciphertext for all newcomers, while segredos holds a separate entry for each.
  Bytes info_cifrada;
  void escrever(Escritor& e) const;
  static BoasVindas ler(Leitor& l);
  friend bool operator==(const BoasVindas&, const BoasVindas&) = default;
};

struct MensagemMls {
  std::uint16_t versao = versao_mls10;
  std::variant<MensagemPublica, MensagemPrivada, BoasVindas, InfoDoGrupo, PacoteDeChave> corpo;
  // BoasVindas at index 2 gives 3, which is welcome. escrever takes the tag from here, so it
  // always matches the body held.
  FormatoDeFio formato() const { return static_cast<FormatoDeFio>(corpo.index() + 1); }
  void escrever(Escritor& e) const;
  static MensagemMls ler(Leitor& l);
  friend bool operator==(const MensagemMls&, const MensagemMls&) = default;
};

}  // namespace mls
