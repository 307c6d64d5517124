// The ratchet tree: index arithmetic, nodes, resolutions, tree hashes and parent hashes.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "mensagens.hpp"
#include "suite.hpp"

namespace mls {

// Array-based complete binary tree over node indices (leaves are even).
namespace indices {
std::uint32_t nivel(std::uint32_t x);
std::uint32_t largura(std::uint32_t folhas);
std::uint32_t raiz(std::uint32_t folhas);
std::uint32_t esquerda(std::uint32_t x);
std::uint32_t direita(std::uint32_t x);
std::uint32_t pai(std::uint32_t x, std::uint32_t folhas);
std::uint32_t irmao(std::uint32_t x, std::uint32_t folhas);
// Ancestors of x from its parent up to the root.
std::vector<std::uint32_t> caminho_direto(std::uint32_t x, std::uint32_t folhas);
bool descende(std::uint32_t x, std::uint32_t ancestral);  // x is in the subtree of `ancestral`
}  // namespace indices

class Arvore {
 public:
  Arvore() = default;
  // Pads the received array to a full tree; refuses misplaced node kinds and a blank last node.
  static Arvore de_codificada(const ArvoreCodificada& a);
  ArvoreCodificada codificada() const;
  // The same nodes in place, for writing without a copy.
  std::span<const NoOpcional> nos_codificados() const;

  std::uint32_t folhas() const { return static_cast<std::uint32_t>((nos_.size() + 1) / 2); }
  std::uint32_t tamanho() const { return static_cast<std::uint32_t>(nos_.size()); }
  bool vazio(std::uint32_t x) const { return !nos_.at(x).has_value(); }
  const FolhaDoNo* folha(std::uint32_t indice) const;
  FolhaDoNo* folha(std::uint32_t indice);
  const NoPai* no_pai(std::uint32_t x) const;
  NoPai* no_pai(std::uint32_t x);
  void definir(std::uint32_t x, NoOpcional no) { nos_.at(x) = std::move(no); }

  // Resolution of node x, leaving out the given leaves (leaf indices).
  std::vector<std::uint32_t> resolucao(std::uint32_t x, const std::set<std::uint32_t>& sem_folhas = {}) const;
  // Direct-path nodes whose copath child has a non-empty resolution.
  std::vector<std::uint32_t> caminho_filtrado(std::uint32_t folha) const;

  Bytes hash(const Suite& s) const;
  Bytes hash_do_no(const Suite& s, std::uint32_t x, const std::set<std::uint32_t>& sem_folhas = {}) const;
  // ParentHash(P) towards child c: P's key and parent hash with the original sibling tree hash.
  Bytes hash_de_pai(const Suite& s, std::uint32_t p, std::uint32_t filho) const;
  // Tree hash of every node, computed once bottom-up.
  std::vector<Bytes> hashes_de_todos(const Suite& s) const;
  bool hashes_de_pai_validos(const Suite& s) const;

  // First blank leaf (the tree grows when there is none); marks the leaf unmerged above it.
  std::uint32_t adicionar(FolhaDoNo folha);
  void remover(std::uint32_t indice);
  void atualizar(std::uint32_t indice, FolhaDoNo folha);
  void esvaziar_caminho(std::uint32_t indice);
  // Shrinks the tree while its right half is blank.
  void truncar();

  friend bool operator==(const Arvore&, const Arvore&) = default;

 private:
  std::vector<NoOpcional> nos_;
};

}  // namespace mls
