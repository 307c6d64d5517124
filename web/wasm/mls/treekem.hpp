// TreeKEM: making an UpdatePath for a commit and taking one in.
#pragma once

#include <map>
#include <set>

#include "arvore.hpp"

namespace mls {

// The HPKE private keys a member holds, by node index (its leaf and parents above it).
using ChavesPrivadas = std::map<std::uint32_t, Bytes>;

struct CaminhoPreparado {
  std::uint32_t folha = 0;
  std::vector<std::uint32_t> filtrado;
  std::vector<Bytes> segredos;  // path secret of each filtered node
  Bytes segredo_do_commit;
  ChavesPrivadas privadas;      // new leaf and parent keys
};

// Puts fresh keys on the sender's path, computes the parent hashes and signs the new leaf.
// `folha_nova` carries everything of the leaf but its encryption key, parent hash and signature.
CaminhoPreparado preparar_caminho(const Suite& s, Arvore& arvore, std::uint32_t folha, FolhaDoNo folha_nova,
                                  Vista privada_de_assinatura, Vista id_do_grupo);
CaminhoPreparado preparar_caminho(const Suite& s, Arvore& arvore, std::uint32_t folha, FolhaDoNo folha_nova,
                                  const ParDeChaves& assinatura, Vista id_do_grupo);
// Encrypts each path secret to the copath resolution (joiners left out) under the provisional context.
CaminhoDeAtualizacao cifrar_caminho(const Suite& s, const Arvore& arvore, const CaminhoPreparado& p,
                                    Vista contexto, const std::set<std::uint32_t>& excluidas);

// Takes the path's public keys into the tree and checks its shape and the parent-hash chain.
void mesclar_caminho(const Suite& s, Arvore& arvore, std::uint32_t remetente, const CaminhoDeAtualizacao& c);

struct CaminhoDecifrado {
  std::uint32_t ancestral = 0;  // lowest filtered node above both leaves
  Bytes segredo_no_ancestral;
  Bytes segredo_do_commit;
  ChavesPrivadas privadas;  // keys of the nodes from the ancestor up
};
// Decrypts the path secret meant for `eu` from an already merged path and checks the derived keys.
CaminhoDecifrado decifrar_caminho(const Suite& s, const Arvore& arvore, std::uint32_t remetente, std::uint32_t eu,
                                  const ChavesPrivadas& minhas, const CaminhoDeAtualizacao& c, Vista contexto,
                                  const std::set<std::uint32_t>& excluidas);

// Keys of `no` and every filtered node above it for `folha`, from the path secret at `no`.
ChavesPrivadas chaves_do_caminho(const Suite& s, const Arvore& arvore, std::uint32_t folha, std::uint32_t no,
                                 Vista segredo, Bytes* segredo_do_commit = nullptr);

}  // namespace mls
