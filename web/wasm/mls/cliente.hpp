// One member's view of the protocol: its signature key pair, key packages and groups,
// all kept in a storage map of opaque keys and values so the whole state can be exported.
#pragma once

#include <map>

#include "grupo.hpp"

namespace mls {

class Armazem {
 public:
  std::optional<Bytes> ler(Vista chave) const;
  void gravar(Bytes chave, Bytes valor) { entradas_[std::move(chave)] = std::move(valor); }
  void apagar(Vista chave) { entradas_.erase(Bytes(chave.begin(), chave.end())); }
  const std::map<Bytes, Bytes>& entradas() const { return entradas_; }
  void limpar() { entradas_.clear(); }

 private:
  std::map<Bytes, Bytes> entradas_;
};

struct CommitPendente {
  Bytes commit;       // MLSMessage
  Bytes boas_vindas;  // MLSMessage, empty when nobody is added
  std::uint64_t epoca = 0;  // the epoch the commit was made in
};

struct Recebido {
  TipoDeConteudo tipo = TipoDeConteudo::application;
  Bytes dados;                     // application data
  std::vector<Bytes> entraram;     // identities a commit added
  bool removido = false;           // a commit removed this member
  Bytes remetente;                 // credential identity of the authenticated sender
};

struct Membro {
  std::uint32_t folha = 0;
  Bytes identidade;
  Bytes chave_de_assinatura;
};

class Cliente {
 public:
  // A new member with a fresh signature key pair kept in the storage.
  static Resultado<Cliente> novo(const Provedor& p, Armazem& a, Bytes identidade);
  // A member whose key pair the storage already holds under its public key.
  static Resultado<Cliente> carregar(const Provedor& p, Armazem& a, Bytes identidade, Bytes chave_publica);

  const Bytes& identidade() const { return credencial_.identidade; }
  const Bytes& chave_publica() const { return assinatura_.publica; }

  // TLS encoding of a bare KeyPackage; its private keys stay in the storage.
  Resultado<Bytes> novo_pacote(std::uint64_t agora);
  Resultado<Nada> criar_grupo(Vista id, std::uint64_t agora);
  bool tem_grupo(Vista id) const;
  void esquecer(Vista id);
  Resultado<CommitPendente> adicionar(Vista id, const std::vector<Bytes>& pacotes, std::uint64_t agora);
  Resultado<CommitPendente> remover(Vista id, const std::vector<Bytes>& identidades, std::uint64_t agora);
  Resultado<Nada> confirmar(Vista id);
  Resultado<Nada> descartar(Vista id);
  // Joins from an MLSMessage with a Welcome; answers the group identifier.
  Resultado<Bytes> entrar(Vista boas_vindas);
  struct Externa {
    Bytes id;
    Bytes commit;  // MLSMessage
  };
  Resultado<Externa> entrar_por_fora(Vista info, std::uint64_t agora);
  Resultado<Bytes> info_do_grupo(Vista id);
  Resultado<std::uint64_t> epoca(Vista id) const;
  Resultado<std::vector<Membro>> membros(Vista id) const;
  Resultado<Bytes> cifrar(Vista id, Vista dados);
  Resultado<Recebido> receber(Vista id, Vista mensagem, std::uint64_t agora);

 private:
  Cliente(const Provedor& p, Armazem& a, Credencial c, ParDeChaves par) : suite_(p), armazem_(&a), credencial_(std::move(c)), assinatura_(std::move(par)) {}
  Grupo carregar_grupo(Vista id) const;
  Grupo decodificar_guardado(Vista guardado) const;
  void guardar_grupo(const Grupo& g);

  // The groups last messaged in, decoded, beside the stored bytes they match:
  // a message to or from one of them is not decoded from storage again while
  // those bytes are unchanged. Most recently used last.
  struct GrupoAberto {
    Bytes chave;     // storage key
    Bytes guardado;  // the stored bytes `grupo` matches
    Grupo grupo;
  };
  static constexpr std::size_t grupos_abertos = 4;
  GrupoAberto& abrir(Vista id);
  void fechar(Vista chave);
  // Stores the open group's state; on a throw from `f` the open copy is dropped.
  template <class F>
  auto no_grupo_aberto(Vista id, F&& f);

  Suite suite_;
  Armazem* armazem_;
  Credencial credencial_;
  ParDeChaves assinatura_;
  std::vector<GrupoAberto> abertos_;
};

// Storage keys, by kind.
Bytes chave_de_assinatura_no_armazem(Vista publica);
Bytes chave_de_grupo_no_armazem(Vista id);
Bytes chave_de_pacote_no_armazem(Vista ref);

}  // namespace mls
