// Group state and the operations on it: creation, commits with Add/Remove and a path,
// Welcome, external joins, application messages and processing of received messages.
#pragma once

#include <deque>

#include "agenda.hpp"
#include "moldura.hpp"
#include "treekem.hpp"

namespace mls {

// Lifetime given to new key packages and leaves, around the moment of creation.
constexpr std::uint64_t vida_antes = 3600;
constexpr std::uint64_t vida_depois = 7257600;
constexpr std::size_t epocas_guardadas = 3;

struct PacoteCriado {
  PacoteDeChave pacote;
  Bytes privada_de_inicio;
  Bytes privada_da_folha;
};
PacoteCriado criar_pacote(const Suite& s, const Credencial& credencial, const ParDeChaves& assinatura,
                          std::uint64_t agora);
void validar_pacote(const Suite& s, const PacoteDeChave& kp, std::uint64_t agora);

// Everything one epoch needs to still open the application messages sent in it.
struct EpocaPassada {
  ContextoDoGrupo contexto;
  Arvore arvore;
  Bytes segredo_do_remetente;
  ArvoreDeSegredos segredos;
  // The tree's encoding, made on the first write and reused: a past epoch's
  // tree never changes, and the group is written after every message.
  mutable Bytes arvore_codificada;
};

struct Grupo {
  ContextoDoGrupo contexto;
  Arvore arvore;
  std::uint32_t eu = 0;
  ChavesPrivadas privadas;
  Bytes segredo_de_inicio, segredo_do_remetente, chave_de_membro, segredo_externo, exportador, retomada, autenticador;
  Bytes etiqueta_de_confirmacao;
  Bytes hash_interino;
  ArvoreDeSegredos segredos;
  std::deque<EpocaPassada> passadas;  // newest first
  bool ativo = true;                  // false once a commit removed this member
  // A commit made here and not yet applied: the next epoch's state and the messages.
  Bytes pendente_grupo, pendente_commit, pendente_boas_vindas;

  void escrever(Escritor& e) const;
  static Grupo ler(Leitor& l);
};

// Checks a decoded stored group against what its own fields derive: the tree against the
// context's tree hash, the own leaf against this member's signature key, each private key
// against its node, the interim transcript hash, and the kept epochs against the current one.
// Throws FalhaDeFormato when they disagree. Only run on decode: the decoded group is cached.
void conferir_guardado(const Suite& s, const Grupo& g, Vista chave_de_assinatura);

Grupo criar_grupo(const Suite& s, Bytes id, const Credencial& credencial, const ParDeChaves& assinatura,
                  std::uint64_t agora);

struct CommitCriado {
  Bytes mensagem;      // MLSMessage with the commit
  Bytes boas_vindas;   // MLSMessage with the Welcome; empty when nobody is added
  Grupo seguinte;      // the state once the commit is applied
};
// Moves `g`'s handshake ratchet (the commit is sent in its epoch).
CommitCriado criar_commit(const Suite& s, Grupo& g, const std::vector<Proposta>& propostas,
                          const ParDeChaves& assinatura, std::uint64_t agora);
// Applies the pending commit, keeping the current epoch's ratchets as the newest past epoch.
Grupo aplicar_pendente(const Grupo& g);

struct Processado {
  TipoDeConteudo tipo = TipoDeConteudo::application;
  Bytes dados;                             // application data
  std::vector<std::uint32_t> adicionadas;  // leaves a commit added
  bool removido = false;                   // the commit removed this member
  Bytes remetente;                         // credential identity of the authenticated sender
};
// Processes one received group message; on a refusal it throws and `g` must be discarded.
Processado processar(const Suite& s, Grupo& g, const MensagemMls& m, std::uint64_t agora);

Bytes cifrar_aplicacao(const Suite& s, Grupo& g, Vista dados, const ParDeChaves& assinatura);
InfoDoGrupo info_do_grupo(const Suite& s, const Grupo& g, const ParDeChaves& assinatura);

// The key package's private keys, once its reference is found in the Welcome.
struct ChavesDoPacote {
  PacoteDeChave pacote;
  Bytes privada_de_inicio, privada_da_folha;
};
struct BoasVindasAbertas {
  SegredosDoGrupo segredos;
  InfoDoGrupo info;
};
BoasVindasAbertas abrir_boas_vindas(const Suite& s, const BoasVindas& b, const ChavesDoPacote& chaves);
Grupo entrar_por_boas_vindas(const Suite& s, const BoasVindas& b, const ChavesDoPacote& chaves);

struct EntradaExterna {
  Grupo grupo;
  Bytes mensagem;  // MLSMessage (PublicMessage) with the external commit
};
EntradaExterna entrar_por_fora(const Suite& s, const InfoDoGrupo& info, const Credencial& credencial,
                               const ParDeChaves& assinatura, std::uint64_t agora);

}  // namespace mls
