/*
 * Creates, encrypts, merges and decrypts TreeKEM update paths. The committer calls
 * preparar_caminho, which puts new keys into the tree, and then cifrar_caminho, which encrypts
 * each path secret to the members under the sibling branch. A receiver merges the public keys with
 * mesclar_caminho and then uses decifrar_caminho to recover one path secret and derive the rest
 * upwards. Both sides end with the same commit secret. Nodes use the MLS array layout, where leaf
 * n is node 2n and odd numbers are parents.
 */
#include "treekem.hpp"

namespace mls {

namespace {

// Finds the child of p on the way to the leaf, which must lie below p. For p = 3 and leaf 2, node
// 4 is not under left child 1, so the answer is 5.
std::uint32_t filho_para(std::uint32_t p, std::uint32_t folha) {
  auto e = indices::esquerda(p);
  return indices::descende(2 * folha, e) ? e : indices::direita(p);
}

// Parent hashes along the filtered path, top down; answers the one the leaf must carry.
Bytes encadear_hashes_de_pai(const Suite& s, Arvore& arvore, std::uint32_t folha,
                             const std::vector<std::uint32_t>& filtrado) {
  // Stays empty for the topmost node, which has no parent hash to carry.
  Bytes acima;
  for (std::size_t i = filtrado.size(); i-- > 0;) {
    // A node's own parent hash is an input to the hash computed next, so it must be stored first.
    // With path 1, 3, node 3 gets the empty value, node 1 gets the hash of 3, and the hash of 1 is
    // returned for the leaf.
    arvore.no_pai(filtrado[i])->hash_do_pai = acima;
    acima = arvore.hash_de_pai(s, filtrado[i], filho_para(filtrado[i], folha));
  }
  return acima;
}

}  // namespace

CaminhoPreparado preparar_caminho(const Suite& s, Arvore& arvore, std::uint32_t folha, FolhaDoNo folha_nova,
                                  Vista privada_de_assinatura, Vista id_do_grupo) {
  ParDeChaves par{Bytes(privada_de_assinatura.begin(), privada_de_assinatura.end()), {}};
  par.publica = s.provedor().ed25519_publica(par.privada);
  return preparar_caminho(s, arvore, folha, std::move(folha_nova), par, id_do_grupo);
}

CaminhoPreparado preparar_caminho(const Suite& s, Arvore& arvore, std::uint32_t folha, FolhaDoNo folha_nova,
                                  const ParDeChaves& assinatura, Vista id_do_grupo) {
  CaminhoPreparado p;
  p.folha = folha;
  p.filtrado = arvore.caminho_filtrado(folha);
  arvore.esvaziar_caminho(folha);
  auto par_da_folha = s.novo_par_hpke();
  // Private keys are indexed by node number, hence the doubled leaf index.
  p.privadas[2 * folha] = par_da_folha.privada;
  Bytes segredo = s.aleatorio(Suite::nh);
  // Each path secret gives the node's key pair through \"node\" and the next secret through
  // \"path\". The secret left after the last node is the commit secret; with an empty path it is
  // the initial random value.
  for (auto x : p.filtrado) {
    p.segredos.push_back(segredo);
    auto par = s.derivar_par(s.derivar_segredo(segredo, "node"));
    p.privadas[x] = par.privada;
    arvore.definir(x, No{NoPai{par.publica, {}, {}}});
    segredo = s.derivar_segredo(segredo, "path");
  }
  p.segredo_do_commit = segredo;
  folha_nova.chave_de_cifra = par_da_folha.publica;
  folha_nova.origem = OrigemDaFolha::commit;
  // The new parent keys must be in the tree before hashing, and the leaf must hold its key, origin
  // and parent hash before it is signed.
  folha_nova.hash_do_pai = encadear_hashes_de_pai(s, arvore, folha, p.filtrado);
  folha_nova.assinatura =
      s.assinar_com_rotulo(assinatura, "LeafNodeTBS", folha_nova.a_assinar(id_do_grupo, folha));
  arvore.definir(2 * folha, No{std::move(folha_nova)});
  return p;
}

// Expects the tree as preparar_caminho left it, since the new leaf and public keys are read from
// there.
CaminhoDeAtualizacao cifrar_caminho(const Suite& s, const Arvore& arvore, const CaminhoPreparado& p, Vista contexto,
                                    const std::set<std::uint32_t>& excluidas) {
  CaminhoDeAtualizacao c;
  c.folha = *arvore.folha(p.folha);
  for (std::size_t i = 0; i < p.filtrado.size(); ++i) {
    auto x = p.filtrado[i];
    NoDoCaminho n;
    n.chave_de_cifra = arvore.no_pai(x)->chave_de_cifra;
    // The secret goes to the branch the sender is not in, that is, the sibling of the child
    // leading to the sender.
    auto copath = filho_para(x, p.folha) == indices::esquerda(x) ? indices::direita(x) : indices::esquerda(x);
    for (auto r : arvore.resolucao(copath, excluidas)) {
      // An even node is a leaf, so node 6 is leaf 3.
      const Bytes& chave = r % 2 == 0 ? arvore.folha(r / 2)->chave_de_cifra : arvore.no_pai(r)->chave_de_cifra;
      // Ciphertexts carry no recipient; the receiver matches them by position in the resolution,
      // so both sides must pass the same excluded set.
      n.segredos_cifrados.push_back(s.cifrar_com_rotulo(chave, "UpdatePathNode", contexto, p.segredos[i]));
    }
    c.nos.push_back(std::move(n));
  }
  return c;
}

void mesclar_caminho(const Suite& s, Arvore& arvore, std::uint32_t remetente, const CaminhoDeAtualizacao& c) {
  exigir(arvore.folha(remetente) != nullptr, "caminho de uma folha vazia");
  exigir(c.folha.origem == OrigemDaFolha::commit, "folha do caminho não vem de um commit");
  auto filtrado = arvore.caminho_filtrado(remetente);
  // Must precede the loop below, which indexes c.nos by position in the filtered path.
  exigir(filtrado.size() == c.nos.size(), "caminho com número de nós errado");
  arvore.esvaziar_caminho(remetente);
  for (std::size_t i = 0; i < filtrado.size(); ++i)
    arvore.definir(filtrado[i], No{NoPai{c.nos[i].chave_de_cifra, {}, {}}});
  // The path carries only public keys for the parents, so their hashes are recomputed here and the
  // result is compared with the one in the sender's leaf.
  auto esperado = encadear_hashes_de_pai(s, arvore, remetente, filtrado);
  exigir(esperado == c.folha.hash_do_pai, "hash de pai da folha não confere");
  arvore.definir(2 * remetente, No{c.folha});
}

// Starts from the secret of node no and climbs to the top of the filtered path, skipping the nodes
// below it, whose keys this secret cannot give.
ChavesPrivadas chaves_do_caminho(const Suite& s, const Arvore& arvore, std::uint32_t folha, std::uint32_t no,
                                 Vista segredo_inicial, Bytes* segredo_do_commit) {
  ChavesPrivadas r;
  Bytes segredo(segredo_inicial.begin(), segredo_inicial.end());
  bool achou = false;
  for (auto x : arvore.caminho_filtrado(folha)) {
    if (x == no) achou = true;
    if (!achou) continue;
    auto par = s.derivar_par(s.derivar_segredo(segredo, "node"));
    const NoPai* p = arvore.no_pai(x);
    // The tree must already hold the path's new public keys, so merging comes before decryption.
    exigir(p != nullptr && p->chave_de_cifra == par.publica, "segredo de caminho não gera a chave pública do nó");
    r[x] = par.privada;
    segredo = s.derivar_segredo(segredo, "path");
  }
  exigir(achou, "nó fora do caminho filtrado");
  if (segredo_do_commit) *segredo_do_commit = segredo;
  return r;
}

CaminhoDecifrado decifrar_caminho(const Suite& s, const Arvore& arvore, std::uint32_t remetente, std::uint32_t eu,
                                  const ChavesPrivadas& minhas, const CaminhoDeAtualizacao& c, Vista contexto,
                                  const std::set<std::uint32_t>& excluidas) {
  exigir(eu != remetente, "o próprio caminho não se decifra");
  auto filtrado = arvore.caminho_filtrado(remetente);
  exigir(filtrado.size() == c.nos.size(), "caminho com número de nós errado");
  for (std::size_t i = 0; i < filtrado.size(); ++i) {
    auto x = filtrado[i];
    // The first filtered node above this member is the lowest one shared with the sender. For
    // sender 0 and member 2 on path 1, 3, node 1 does not cover node 4, so node 3 is used.
    if (!indices::descende(2 * eu, x)) continue;
    auto copath = filho_para(x, remetente) == indices::esquerda(x) ? indices::direita(x) : indices::esquerda(x);
    auto res = arvore.resolucao(copath, excluidas);
    exigir(res.size() == c.nos[i].segredos_cifrados.size(), "número de segredos cifrados errado");
    for (std::size_t j = 0; j < res.size(); ++j) {
      // The member may hold keys for several nodes; the first one found in the resolution is used,
      // and its position selects the ciphertext.
      auto it = minhas.find(res[j]);
      if (it == minhas.end()) continue;
      auto segredo = s.decifrar_com_rotulo(it->second, "UpdatePathNode", contexto, c.nos[i].segredos_cifrados[j]);
      exigir(segredo.has_value(), "segredo de caminho não decifra");
      CaminhoDecifrado r;
      r.ancestral = x;
      r.segredo_no_ancestral = *segredo;
      r.privadas = chaves_do_caminho(s, arvore, remetente, x, *segredo, &r.segredo_do_commit);
      return r;
    }
    // Reached when the member holds no key for a node in the resolution, for instance when its own
    // leaf was excluded and it has no other key there.
    falhar("nenhuma chave privada para o caminho");
  }
  falhar("o membro não está sob o caminho");
}

}  // namespace mls
