/*
 * Carries one member through the epochs of an MLS group: making key packages, creating a group,
 * committing adds and removals, processing messages, joining by Welcome or external commit, and
 * storing the state. A new epoch is built on a copy of the Grupo in a fixed order: tree changes,
 * tree hash, path encryption or decryption, transcript hash, then the key schedule in
 * iniciar_epoca. Author and receivers must follow that same order, since each step feeds the next;
 * receivers confirm the result by comparing confirmation tags. Recent epochs are kept so that late
 * application messages can still be read.
 */
#include "grupo.hpp"

#include <algorithm>

namespace mls {

namespace {

// Fills the key schedule inputs for which there is no secret, such as the commit secret of a
// commit without a path.
const Bytes zeros(Suite::nh, 0);

bool contem(const std::vector<std::uint16_t>& v, std::uint16_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Lists what validar_folha demands of a leaf. No extensions are listed, so a leaf made here may
// carry only the types that need no listing.
Capacidades capacidades_padrao() {
  Capacidades c;
  c.versoes = {versao_mls10};
  c.suites = {suite_x25519_aes128_sha256_ed25519};
  c.credenciais = {credencial_basica};
  return c;
}

// Checks a leaf on its own and, unless `arvore` is null, against the tree it is to sit in (at `indice`).
void validar_folha(const Suite& s, const FolhaDoNo& f, const Arvore* arvore_, std::uint32_t indice, Vista id,
                   bool conferir_vida, std::uint64_t agora) {
  exigir(f.credencial.tipo == credencial_basica, "só credenciais básicas são aceitas");
  exigir(!f.credencial.identidade.empty(), "credencial sem identidade");
  exigir(contem(f.capacidades.versoes, versao_mls10), "folha não suporta a versão do grupo");
  exigir(contem(f.capacidades.suites, suite_x25519_aes128_sha256_ed25519), "folha não suporta a suíte do grupo");
  exigir(contem(f.capacidades.credenciais, credencial_basica), "folha não suporta credenciais básicas");
  // Types up to extensao_external_senders pass without being listed; a higher one must appear in
  // the leaf's own capabilities.
  for (const auto& x : f.extensoes)
    exigir(x.tipo <= extensao_external_senders || contem(f.capacidades.extensoes, x.tipo),
           "extensão da folha fora das suas capacidades");
  exigir(f.chave_de_cifra.size() == 32 && f.chave_de_assinatura.size() == 32, "chaves da folha inválidas");
  // A key package's leaf is signed with an empty id and index 0, yet is checked again here with
  // the real group id and index once added. This works only while a_assinar leaves both out for
  // the key_package origin.
  exigir(s.verificar_com_rotulo(f.chave_de_assinatura, "LeafNodeTBS", f.a_assinar(id, indice), f.assinatura),
         "assinatura da folha inválida");
  // Both ends of the lifetime are inclusive. A leaf that came from a commit has no lifetime to
  // check, and validar_arvore turns the check off so that a member whose package has since expired
  // doesn't block a join.
  if (conferir_vida && f.origem == OrigemDaFolha::key_package)
    exigir(f.vida.nao_antes <= agora && agora <= f.vida.nao_depois, "folha fora da validade");
  if (!arvore_) return;
  const Arvore& arvore = *arvore_;
  // Even nodes are leaves and odd nodes are parents, so leaf 3 is node 6 and is skipped when
  // compared with itself. That skip also lets a committer keep its signature key. Encryption keys
  // must differ from those of leaves and parents, signature keys from those of other leaves.
  for (std::uint32_t x = 0; x < arvore.tamanho(); ++x) {
    if (x == 2 * indice || arvore.vazio(x)) continue;
    if (x % 2 == 0) {
      const auto* outra = arvore.folha(x / 2);
      exigir(outra->chave_de_cifra != f.chave_de_cifra, "chave de cifra repetida na árvore");
      exigir(outra->chave_de_assinatura != f.chave_de_assinatura, "chave de assinatura repetida na árvore");
    } else {
      exigir(arvore.no_pai(x)->chave_de_cifra != f.chave_de_cifra, "chave de cifra repetida na árvore");
    }
  }
}

// Checks a received tree: hashes, parent hashes and every leaf.
void validar_arvore(const Suite& s, const Arvore& a, const ContextoDoGrupo& ctx) {
  exigir(a.hash(s) == ctx.hash_da_arvore, "hash da árvore não confere");
  exigir(a.hashes_de_pai_validos(s), "hashes de pai inválidos");
  std::set<Bytes> cifra, assinatura;
  for (std::uint32_t x = 0; x < a.tamanho(); ++x) {
    if (a.vazio(x)) continue;
    if (x % 2 == 0) {
      const auto* f = a.folha(x / 2);
      // Passes no tree, because the two sets find repeated keys in a single pass instead of
      // scanning the whole tree once per leaf.
      validar_folha(s, *f, nullptr, x / 2, ctx.id_do_grupo, false, 0);
      // insert() reports false for a value already present. Leaves and parents share this set, so
      // a parent that reuses a leaf's key is caught too.
      exigir(cifra.insert(f->chave_de_cifra).second, "chave de cifra repetida na árvore");
      exigir(assinatura.insert(f->chave_de_assinatura).second, "chave de assinatura repetida na árvore");
    } else {
      exigir(cifra.insert(a.no_pai(x)->chave_de_cifra).second, "chave de cifra repetida na árvore");
    }
  }
  // Only odd nodes are parents. A leaf listed as unmerged must lie below the parent that lists it
  // and must not be blank.
  for (std::uint32_t x = 1; x < a.tamanho(); x += 2)
    if (const auto* p = a.no_pai(x))
      for (auto f : p->folhas_nao_mescladas)
        exigir(indices::descende(2 * f, x) && a.folha(f) != nullptr, "folha não mesclada inválida");
}

// The pair is derived from the epoch's external secret, so each member gets the same one;
// processar_commit derives it again for the private half.
Bytes chave_publica_externa(const Suite& s, Vista segredo_externo) { return s.derivar_par(segredo_externo).publica; }

Bytes mensagem(MensagemMls m) { return codificar(m); }

void guardar_epoca(Grupo& novo, const Grupo& antigo) {
  novo.passadas = antigo.passadas;
  // The newest epoch goes to the front and the oldest falls off the back. conferir_guardado relies
  // on this order.
  novo.passadas.push_front(EpocaPassada{antigo.contexto, antigo.arvore, antigo.segredo_do_remetente, antigo.segredos});
  while (novo.passadas.size() > epocas_guardadas) novo.passadas.pop_back();
}

// Fills the next epoch's secrets into `novo` from its joiner secret and checks/sets the tag.
void iniciar_epoca(const Suite& s, Grupo& novo, Vista entrada) {
  // The context must be final, with its tree hash and confirmed transcript hash, because the
  // secrets are derived from it. The tag is only computed here; a caller that received one
  // compares the two afterwards.
  auto ep = agendar(s, entrada, zeros, novo.contexto);
  novo.segredo_de_inicio = ep.inicio;
  novo.segredo_do_remetente = ep.remetente;
  novo.chave_de_membro = ep.membro;
  novo.segredo_externo = ep.externo;
  novo.exportador = ep.exportador;
  novo.retomada = ep.retomada;
  novo.autenticador = ep.autenticador;
  novo.etiqueta_de_confirmacao = s.mac(ep.confirmacao, novo.contexto.hash_confirmado);
  // Covers the confirmed hash and the tag. The next commit's confirmed hash starts from this
  // value, which chains the epochs together.
  novo.hash_interino = hash_interino(s, novo.contexto.hash_confirmado, novo.etiqueta_de_confirmacao);
  // Sized by the new tree's leaves, so the adds and removals must already be done.
  novo.segredos = ArvoreDeSegredos(ep.cifra, novo.arvore.folhas());
  // A pending commit was built on the epoch being left and can't apply to this one.
  novo.pendente_grupo.clear();
  novo.pendente_commit.clear();
  novo.pendente_boas_vindas.clear();
}

// Drops private keys of nodes that are blank or no longer carry the matching public key.
void podar_privadas(const Suite& s, Grupo& g) {
  std::erase_if(g.privadas, [&](const auto& par) {
    auto x = par.first;
    // The range is tested first, because the tree may now be smaller than when the key was stored.
    if (x >= g.arvore.tamanho() || g.arvore.vazio(x)) return true;
    const Bytes& publica = x % 2 == 0 ? g.arvore.folha(x / 2)->chave_de_cifra : g.arvore.no_pai(x)->chave_de_cifra;
    // Derives the public key again and compares it, so a key goes as soon as its node holds a
    // different one.
    return s.provedor().x25519_publica(par.second) != publica;
  });
}

struct Aplicadas {
  std::vector<std::uint32_t> adicionadas;
  // These pointers lead into the proposals given to aplicar_propostas, which must outlive this
  // struct.
  std::vector<std::pair<std::uint32_t, const PacoteDeChave*>> pacotes;
  bool removido = false;  // this member was removed
  // Stays true for an empty list as well, so processar_commit tests for that separately.
  bool so_adicoes = true;
};

// Validates the proposals of a member's commit and applies them to the tree: removals, then adds.
Aplicadas aplicar_propostas(const Suite& s, Grupo& g, const std::vector<const Proposta*>& propostas,
                            std::uint32_t remetente, std::uint64_t agora) {
  // Works in three passes: check the removals against the untouched tree, carry them out, then
  // add. Since adds see the removed leaves as blank, one commit can remove a member and add it
  // back with the same signature key without tripping the repeated-key check.
  Aplicadas r;
  std::vector<std::uint32_t> removidas;
  for (const auto* p : propostas) {
    switch (p->tipo()) {
      case TipoDeProposta::remove: {
        auto alvo = std::get<PropostaRemove>(p->valor).removido;
        exigir(g.arvore.folha(alvo) != nullptr, "remoção de um membro inexistente");
        exigir(alvo != remetente, "o autor do commit não pode se remover");
        // The tree hasn't changed yet, so the lookup above would accept the same target twice;
        // this list catches the repeat.
        exigir(std::find(removidas.begin(), removidas.end(), alvo) == removidas.end(), "remoção repetida");
        removidas.push_back(alvo);
        r.so_adicoes = false;
        break;
      }
      case TipoDeProposta::add: break;
      default: falhar("proposta não suportada neste grupo");
    }
  }
  for (auto alvo : removidas) {
    if (alvo == g.eu) r.removido = true;
    g.arvore.remover(alvo);
  }
  for (const auto* p : propostas) {
    if (p->tipo() != TipoDeProposta::add) continue;
    const auto& kp = std::get<PropostaAdd>(p->valor).pacote;
    validar_pacote(s, kp, agora);
    // The leaf goes in before the tree check because its index is needed there, to skip its own
    // node and to rebuild the signed content. On failure the tree keeps the leaf, so callers pass
    // a copy of the group.
    auto indice = g.arvore.adicionar(kp.folha);
    validar_folha(s, kp.folha, &g.arvore, indice, g.contexto.id_do_grupo, true, agora);
    // Comparing with the packages accepted so far covers every pair, as later ones are compared in
    // their turn.
    for (const auto& [_, outro] : r.pacotes)
      exigir(outro->chave_de_inicio != kp.chave_de_inicio, "pacote de chave repetido");
    r.adicionadas.push_back(indice);
    r.pacotes.emplace_back(indice, &kp);
  }
  return r;
}

// Builds a signed GroupInfo that carries the ratchet tree and the external public key, which is
// what entrar_por_boas_vindas and entrar_por_fora read from it. The fields must be filled in
// before escrever_conteudo, since the signature covers what that writes.
InfoDoGrupo assinar_info(const Suite& s, const Grupo& g, const ParDeChaves& assinatura) {
  InfoDoGrupo info;
  info.contexto = g.contexto;
  Escritor arvore;
  escrever_arvore(arvore, g.arvore.nos_codificados());
  info.extensoes.push_back(Extensao{extensao_ratchet_tree, arvore.dados()});
  Escritor externa;
  // Written with its length prefix, so the 32-byte key takes 33 bytes; entrar_por_fora tells the
  // two forms apart by size.
  externa.vetor(chave_publica_externa(s, g.segredo_externo));
  info.extensoes.push_back(Extensao{extensao_external_pub, externa.dados()});
  info.etiqueta_de_confirmacao = g.etiqueta_de_confirmacao;
  info.assinante = g.eu;
  Escritor tbs;
  info.escrever_conteudo(tbs);
  info.assinatura = s.assinar_com_rotulo(assinatura, "GroupInfoTBS", tbs.dados());
  return info;
}

// Checks the GroupInfo's signature and tree and answers the tree it carries.
Arvore arvore_da_info(const Suite& s, const InfoDoGrupo& info) {
  exigir(info.contexto.versao == versao_mls10, "versão do grupo não suportada");
  exigir(info.contexto.suite == suite_x25519_aes128_sha256_ed25519, "suíte do grupo não suportada");
  const auto* ext = achar_extensao(info.extensoes, extensao_ratchet_tree);
  exigir(ext != nullptr, "informação do grupo sem a árvore");
  auto arvore = Arvore::de_codificada(decodificar_inteiro<ArvoreCodificada>(ext->dados, ler_arvore));
  // Comes before the signer lookup because the signer's key is taken from this same tree. The tree
  // must match the hash in the context, and the signature below then covers that context.
  validar_arvore(s, arvore, info.contexto);
  const auto* assinante = arvore.folha(info.assinante);
  exigir(assinante != nullptr, "assinante da informação do grupo inexistente");
  Escritor tbs;
  info.escrever_conteudo(tbs);
  exigir(s.verificar_com_rotulo(assinante->chave_de_assinatura, "GroupInfoTBS", tbs.dados(), info.assinatura),
         "assinatura da informação do grupo inválida");
  return arvore;
}

// Keeps the identity, signature key and capabilities, but changes the origin and clears the
// lifetime. The signature copied along no longer fits this content, so the leaf goes to
// preparar_caminho together with the signing pair.
FolhaDoNo folha_para_commit(const FolhaDoNo& atual) {
  FolhaDoNo f = atual;
  f.origem = OrigemDaFolha::commit;
  f.vida = {};
  return f;
}

}  // namespace

// Makes two separate HPKE pairs: the init key opens the Welcome, and the leaf key serves in the
// tree. validar_pacote refuses a package where they are equal. The caller must keep both private
// halves.
PacoteCriado criar_pacote(const Suite& s, const Credencial& credencial, const ParDeChaves& assinatura,
                          std::uint64_t agora) {
  PacoteCriado r;
  auto inicio = s.novo_par_hpke();
  auto folha = s.novo_par_hpke();
  r.privada_de_inicio = inicio.privada;
  r.privada_da_folha = folha.privada;
  auto& kp = r.pacote;
  kp.chave_de_inicio = inicio.publica;
  kp.folha.chave_de_cifra = folha.publica;
  kp.folha.chave_de_assinatura = assinatura.publica;
  kp.folha.credencial = credencial;
  kp.folha.capacidades = capacidades_padrao();
  kp.folha.origem = OrigemDaFolha::key_package;
  // The unsigned subtraction would wrap for a small clock value; with agora at 100 and a margin of
  // 3600 the lifetime starts at 0.
  kp.folha.vida = Vida{agora >= vida_antes ? agora - vida_antes : 0, agora + vida_depois};
  // There is no group yet, hence the empty id and index 0. The leaf is signed before the package
  // content is written, because that content includes the leaf.
  kp.folha.assinatura = s.assinar_com_rotulo(assinatura, "LeafNodeTBS", kp.folha.a_assinar({}, 0));
  Escritor tbs;
  kp.escrever_conteudo(tbs);
  kp.assinatura = s.assinar_com_rotulo(assinatura, "KeyPackageTBS", tbs.dados());
  return r;
}

void validar_pacote(const Suite& s, const PacoteDeChave& kp, std::uint64_t agora) {
  exigir(kp.versao == versao_mls10, "versão do pacote de chave não suportada");
  exigir(kp.suite == suite_x25519_aes128_sha256_ed25519, "suíte do pacote de chave não suportada");
  // Without this test a leaf of another origin would skip the lifetime check in validar_folha.
  exigir(kp.folha.origem == OrigemDaFolha::key_package, "folha do pacote não vem de um pacote de chave");
  exigir(kp.chave_de_inicio.size() == 32, "chave de início inválida");
  exigir(kp.chave_de_inicio != kp.folha.chave_de_cifra, "chave de início igual à chave da folha");
  validar_folha(s, kp.folha, nullptr, 0, {}, true, agora);
  Escritor tbs;
  kp.escrever_conteudo(tbs);
  // The outer signature is checked with the key inside the leaf, whose size and own signature
  // validar_folha has just checked.
  exigir(s.verificar_com_rotulo(kp.folha.chave_de_assinatura, "KeyPackageTBS", tbs.dados(), kp.assinatura),
         "assinatura do pacote de chave inválida");
}

Grupo criar_grupo(const Suite& s, Bytes id, const Credencial& credencial, const ParDeChaves& assinatura,
                  std::uint64_t agora) {
  auto p = criar_pacote(s, credencial, assinatura, agora);
  Grupo g;
  // The first add to an empty tree takes leaf 0, which is also node 0; that is why eu and the key
  // in privadas both use 0. The private init key is dropped, since no Welcome will be opened.
  g.arvore.adicionar(p.pacote.folha);
  g.eu = 0;
  g.privadas[0] = p.privada_da_folha;
  g.contexto.id_do_grupo = std::move(id);
  g.contexto.epoca = 0;
  g.contexto.hash_da_arvore = g.arvore.hash(s);
  // No epoch comes before this one, so a random value takes the place of the previous init secret.
  // The confirmed transcript hash is still empty at this point.
  iniciar_epoca(s, g, segredo_de_entrada(s, s.aleatorio(Suite::nh), zeros, g.contexto));
  return g;
}

CommitCriado criar_commit(const Suite& s, Grupo& g, const std::vector<Proposta>& propostas,
                          const ParDeChaves& assinatura, std::uint64_t agora) {
  exigir(g.ativo, "este membro foi removido do grupo");
  // The next epoch is built on this copy and returned in seguinte, so g stays in its current
  // epoch. The only part of g handed on for change is its message secrets, when the commit is
  // encrypted.
  Grupo novo = g;
  std::vector<const Proposta*> ps;
  for (const auto& p : propostas) ps.push_back(&p);
  auto aplicadas = aplicar_propostas(s, novo, ps, g.eu, agora);
  auto prep = preparar_caminho(s, novo.arvore, g.eu, folha_para_commit(*g.arvore.folha(g.eu)), assinatura,
                               g.contexto.id_do_grupo);
  novo.contexto.epoca = g.contexto.epoca + 1;
  novo.contexto.hash_da_arvore = novo.arvore.hash(s);
  // Members added by this commit can't use the path; they receive their path secret through the
  // Welcome, so the path encryption leaves them out.
  std::set<std::uint32_t> excluidas(aplicadas.adicionadas.begin(), aplicadas.adicionadas.end());
  Commit commit;
  for (const auto& p : propostas) commit.propostas.push_back(PropostaOuRef{p});
  // The path is encrypted under a context that has the new epoch and tree hash but still the old
  // transcript hash, because the new one depends on the commit that contains this path.
  // processar_commit encodes its context at the same point.
  commit.caminho = cifrar_caminho(s, novo.arvore, prep, codificar(novo.contexto), excluidas);

  ConteudoAutenticado ac;
  ac.formato = FormatoDeFio::private_message;
  ac.conteudo.id_do_grupo = g.contexto.id_do_grupo;
  ac.conteudo.epoca = g.contexto.epoca;
  ac.conteudo.remetente = Remetente{TipoDeRemetente::member, g.eu};
  ac.conteudo.corpo = std::move(commit);
  // Signed under the old context, which is the one the receivers hold when they check it.
  assinar_conteudo(s, ac, g.contexto, assinatura);
  // The transcript hash covers the signature, the key schedule needs the transcript hash, and the
  // tag comes out of the key schedule. So the order is sign, hash, derive, and only then set the
  // tag.
  novo.contexto.hash_confirmado = hash_confirmado(s, g.hash_interino, ac);
  auto entrada = segredo_de_entrada(s, g.segredo_de_inicio, prep.segredo_do_commit, novo.contexto);
  iniciar_epoca(s, novo, entrada);
  ac.autenticacao.etiqueta_de_confirmacao = novo.etiqueta_de_confirmacao;
  // Replaces the whole map instead of merging: the path renews the author's leaf and the nodes
  // above it, so the old private keys are of no more use.
  novo.privadas = prep.privadas;
  guardar_epoca(novo, g);

  CommitCriado r;
  // Encrypted with the old epoch's secrets, since the receivers enter the new epoch only by
  // processing this message. It comes after guardar_epoca, so the copy kept in novo predates this
  // use; aplicar_pendente corrects that.
  r.mensagem = mensagem(MensagemMls{versao_mls10, proteger_privada(s, ac, g.segredos, g.segredo_do_remetente)});
  if (!aplicadas.adicionadas.empty()) {
    auto info = assinar_info(s, novo, assinatura);
    auto segredo = segredo_de_boas_vindas(s, entrada, zeros);
    auto chave = s.expandir_com_rotulo(segredo, "key", {}, Suite::nk);
    auto nonce = s.expandir_com_rotulo(segredo, "nonce", {}, Suite::nn);
    BoasVindas b;
    // The GroupInfo is encrypted once for all joiners, under a key derived from the joiner secret.
    // That secret is then sealed for each joiner separately, with this ciphertext as context.
    b.info_cifrada = s.provedor().aead_cifrar(chave, nonce, {}, codificar(info));
    for (const auto& [indice, kp] : aplicadas.pacotes) {
      SegredosDoGrupo gs;
      gs.segredo_de_entrada = entrada;
      // The filtered path runs upwards, so the first node above the new leaf is the lowest one
      // shared with the author. In a full four-leaf tree with the author at leaf 0, the path is
      // nodes 1 and 3; new leaf 2 is node 4, which lies below 3 but not 1, so it gets segredos[1].
      for (std::size_t i = 0; i < prep.filtrado.size(); ++i)
        if (indices::descende(2 * indice, prep.filtrado[i])) {
          gs.segredo_do_caminho = prep.segredos[i];
          break;
        }
      b.segredos.push_back(SegredosCifrados{
          s.ref_de_pacote(*kp), s.cifrar_com_rotulo(kp->chave_de_inicio, "Welcome", b.info_cifrada, codificar(gs))});
    }
    r.boas_vindas = mensagem(MensagemMls{versao_mls10, std::move(b)});
  }
  r.seguinte = std::move(novo);
  return r;
}

// Decodes the group stored when the commit was made and returns it as the new state, leaving g
// itself untouched.
Grupo aplicar_pendente(const Grupo& g) {
  exigir(!g.pendente_grupo.empty(), "nenhum commit pendente");
  auto novo = decodificar_inteiro<Grupo>(g.pendente_grupo, Grupo::ler);
  // Since the commit was made, g may have sent or read more messages in its epoch. Its current
  // secrets replace the older copy, so that message keys already used don't come back.
  if (!novo.passadas.empty() && novo.passadas.front().contexto.epoca == g.contexto.epoca)
    novo.passadas.front().segredos = g.segredos;
  return novo;
}

namespace {

// A member's or an external joiner's commit, already authenticated, applied to `g`.
Processado processar_commit(const Suite& s, Grupo& g, const ConteudoAutenticado& ac, std::uint64_t agora) {
  const auto& commit = std::get<Commit>(ac.conteudo.corpo);
  std::vector<const Proposta*> propostas;
  for (const auto& p : commit.propostas) {
    // Index 0 is a proposal carried inline. processar reports received proposals without storing
    // them, so a reference has nothing to resolve to.
    exigir(p.valor.index() == 0, "proposta por referência desconhecida");
    propostas.push_back(&std::get<Proposta>(p.valor));
  }
  // Changes go to this copy, which replaces g only at the very end; if a check fails on the way, g
  // stays in its epoch. Removal of this member is the exception and marks g directly.
  Grupo novo = g;
  Processado r;
  r.tipo = TipoDeConteudo::commit;
  std::uint32_t remetente = 0;
  Bytes inicio = g.segredo_de_inicio;
  std::set<std::uint32_t> excluidas;
  if (ac.conteudo.remetente.tipo == TipoDeRemetente::member) {
    remetente = ac.conteudo.remetente.indice;
    // A member takes on its own commit through aplicar_pendente, not by processing the message.
    exigir(remetente != g.eu, "commit do próprio membro");
    auto aplicadas = aplicar_propostas(s, novo, propostas, remetente, agora);
    r.adicionadas = aplicadas.adicionadas;
    excluidas.insert(aplicadas.adicionadas.begin(), aplicadas.adicionadas.end());
    // Only a commit made up of adds may omit the path: one add without a path passes, while a
    // removal or an empty commit without one is refused.
    exigir(commit.caminho.has_value() || (aplicadas.so_adicoes && !propostas.empty()), "commit sem caminho");
    if (aplicadas.removido) {
      // A removed member gets no secret for the next epoch, so processing stops here. The group
      // keeps its last epoch but is inactive, and further processing, committing and sending are
      // refused.
      g.ativo = false;
      r.removido = true;
      return r;
    }
    if (commit.caminho) {
      exigir(commit.caminho->folha.credencial == g.arvore.folha(remetente)->credencial,
             "o autor do commit trocou de credencial");
    }
  } else {
    exigir(ac.conteudo.remetente.tipo == TipoDeRemetente::new_member_commit, "remetente inválido para commit");
    exigir(commit.caminho.has_value(), "commit externo sem caminho");
    const PropostaExternalInit* externa = nullptr;
    for (const auto* p : propostas) {
      exigir(p->tipo() == TipoDeProposta::external_init, "proposta não suportada em commit externo");
      exigir(externa == nullptr, "commit externo com mais de um ExternalInit");
      externa = &std::get<PropostaExternalInit>(p->valor);
    }
    exigir(externa != nullptr, "commit externo sem ExternalInit");
    // The joiner doesn't know the previous init secret, so both sides replace it with one exported
    // from an encapsulation to the external key. The label and length must match those in
    // entrar_por_fora.
    auto par = s.derivar_par(g.segredo_externo);
    auto segredo = s.decapsular_e_exportar(par.privada, externa->saida_kem, bytes_de("MLS 1.0 external init secret"),
                                           Suite::nh);
    exigir(segredo.has_value(), "ExternalInit inválido");
    inicio = *segredo;
    // The joiner's index comes from where the leaf lands in the tree, not from the message. The
    // joiner adds its provisional leaf to the same tree and must land in the same place.
    remetente = novo.arvore.adicionar(commit.caminho->folha);
    r.adicionadas.push_back(remetente);
  }
  Bytes segredo_do_commit = zeros;
  if (commit.caminho) {
    // Runs before the merge, while the tree still holds the old path; the sender's own leaf is
    // skipped by its index.
    validar_folha(s, commit.caminho->folha, &novo.arvore, remetente, g.contexto.id_do_grupo, false, agora);
    mesclar_caminho(s, novo.arvore, remetente, *commit.caminho);
  }
  novo.contexto.epoca = g.contexto.epoca + 1;
  novo.contexto.hash_da_arvore = novo.arvore.hash(s);
  if (commit.caminho) {
    // Has to follow the merge and the tree hash, because the encoded context is an input to the
    // decryption. It uses the private keys held before this commit.
    auto d = decifrar_caminho(s, novo.arvore, remetente, g.eu, g.privadas, *commit.caminho, codificar(novo.contexto),
                              excluidas);
    // The sender's path gave these nodes new keys, so the old private ones go before the decrypted
    // ones come in. With the sender at leaf 0 of four, nodes 1 and 3 are cleared; a member at leaf
    // 2 keeps nodes 4 and 5 and receives a new key for node 3.
    for (auto x : indices::caminho_direto(2 * remetente, novo.arvore.folhas())) novo.privadas.erase(x);
    for (auto& [x, k] : d.privadas) novo.privadas[x] = k;
    segredo_do_commit = d.segredo_do_commit;
  }
  novo.contexto.hash_confirmado = hash_confirmado(s, g.hash_interino, ac);
  iniciar_epoca(s, novo, segredo_de_entrada(s, inicio, segredo_do_commit, novo.contexto));
  // Equal tags show that this member and the author reached the same transcript and secrets.
  // Nothing has been written to g up to here.
  exigir(iguais_em_tempo_constante(novo.etiqueta_de_confirmacao, ac.autenticacao.etiqueta_de_confirmacao),
         "etiqueta de confirmação não confere");
  // Removals blank nodes that this member may still hold keys for, and conferir_guardado refuses
  // such leftovers.
  podar_privadas(s, novo);
  guardar_epoca(novo, g);
  g = std::move(novo);
  return r;
}

}  // namespace

// Takes one message and answers what it was and who sent it. An accepted commit moves g to the
// next epoch, and reading a private message draws on the stored secrets, so the caller has to save
// g afterwards.
Processado processar(const Suite& s, Grupo& g, const MensagemMls& m, std::uint64_t agora) {
  exigir(g.ativo, "este membro foi removido do grupo");
  if (const auto* pub = std::get_if<MensagemPublica>(&m.corpo)) {
    exigir(pub->conteudo.id_do_grupo == g.contexto.id_do_grupo, "mensagem de outro grupo");
    exigir(pub->conteudo.epoca == g.contexto.epoca, "mensagem de outra época");
    // Members send everything encrypted; only a joiner's external commit travels in the clear.
    exigir(pub->conteudo.remetente.tipo == TipoDeRemetente::new_member_commit,
           "mensagem pública recusada: o grupo só aceita mensagens cifradas de membros");
    exigir(pub->conteudo.tipo() == TipoDeConteudo::commit, "mensagem pública que não é commit");
    auto ac = desproteger_publica(s, *pub, g.contexto, g.chave_de_membro);
    const auto& commit = std::get<Commit>(ac.conteudo.corpo);
    // The joiner isn't in the tree yet, so its signature key comes from the leaf in the commit's
    // path; without a path there would be nothing to verify with.
    exigir(commit.caminho.has_value(), "commit externo sem caminho");
    exigir(verificar_conteudo(s, ac, g.contexto, commit.caminho->folha.chave_de_assinatura),
           "assinatura da mensagem inválida");
    auto r = processar_commit(s, g, ac, agora);
    r.remetente = commit.caminho->folha.credencial.identidade;
    return r;
  }
  const auto* priv = std::get_if<MensagemPrivada>(&m.corpo);
  exigir(priv != nullptr, "o pacote não é uma mensagem de grupo");
  exigir(priv->id_do_grupo == g.contexto.id_do_grupo, "mensagem de outro grupo");
  if (priv->epoca != g.contexto.epoca) {
    // Only application messages make sense late: a commit or proposal for another epoch can't
    // change the current one.
    exigir(priv->tipo == TipoDeConteudo::application, "mensagem de controle de outra época");
    // Taken by reference, so that message keys used up in a kept epoch stay used up.
    for (auto& p : g.passadas) {
      if (p.contexto.epoca != priv->epoca) continue;
      auto ac = desproteger_privada(s, *priv, p.segredos, p.segredo_do_remetente, {});
      // The sender is looked up in that epoch's own tree, so a message from a member who has since
      // been removed still gets its name and key.
      const auto* folha = p.arvore.folha(ac.conteudo.remetente.indice);
      exigir(folha != nullptr, "remetente não é membro");
      exigir(verificar_conteudo(s, ac, p.contexto, folha->chave_de_assinatura), "assinatura da mensagem inválida");
      return Processado{TipoDeConteudo::application, std::get<Bytes>(ac.conteudo.corpo), {}, false,
                        folha->credencial.identidade};
    }
    falhar("época antiga demais ou desconhecida");
  }
  // The sender's index is itself encrypted, so decryption has to come before the signature check.
  auto ac = desproteger_privada(s, *priv, g.segredos, g.segredo_do_remetente, {});
  const auto* folha = g.arvore.folha(ac.conteudo.remetente.indice);
  exigir(folha != nullptr, "remetente não é membro");
  exigir(verificar_conteudo(s, ac, g.contexto, folha->chave_de_assinatura), "assinatura da mensagem inválida");
  auto remetente = folha->credencial.identidade;  // a commit replaces the tree `folha` points into
  switch (ac.conteudo.tipo()) {
    case TipoDeConteudo::application:
      return Processado{TipoDeConteudo::application, std::get<Bytes>(ac.conteudo.corpo), {}, false, std::move(remetente)};
    // The proposal is reported but not stored; it takes effect only if a commit carries it inline.
    case TipoDeConteudo::proposal: return Processado{TipoDeConteudo::proposal, {}, {}, false, std::move(remetente)};
    case TipoDeConteudo::commit: {
      auto r = processar_commit(s, g, ac, agora);
      r.remetente = std::move(remetente);
      return r;
    }
  }
  falhar("tipo de conteúdo inválido");
}

// Signs under the current context, then encrypts with the epoch's message secrets. Those advance
// with each message, which is why g isn't const and must be stored after sending.
Bytes cifrar_aplicacao(const Suite& s, Grupo& g, Vista dados, const ParDeChaves& assinatura) {
  exigir(g.ativo, "este membro foi removido do grupo");
  ConteudoAutenticado ac;
  ac.formato = FormatoDeFio::private_message;
  ac.conteudo.id_do_grupo = g.contexto.id_do_grupo;
  ac.conteudo.epoca = g.contexto.epoca;
  ac.conteudo.remetente = Remetente{TipoDeRemetente::member, g.eu};
  ac.conteudo.corpo = Bytes(dados.begin(), dados.end());
  assinar_conteudo(s, ac, g.contexto, assinatura);
  return mensagem(MensagemMls{versao_mls10, proteger_privada(s, ac, g.segredos, g.segredo_do_remetente)});
}

InfoDoGrupo info_do_grupo(const Suite& s, const Grupo& g, const ParDeChaves& assinatura) {
  exigir(g.ativo, "este membro foi removido do grupo");
  return assinar_info(s, g, assinatura);
}

BoasVindasAbertas abrir_boas_vindas(const Suite& s, const BoasVindas& b, const ChavesDoPacote& chaves) {
  exigir(b.suite == suite_x25519_aes128_sha256_ed25519, "suíte das boas-vindas não suportada");
  // A Welcome may serve several joiners; the reference computed from this package picks out the
  // entry sealed for it.
  auto ref = s.ref_de_pacote(chaves.pacote);
  const SegredosCifrados* meus = nullptr;
  for (const auto& x : b.segredos)
    if (x.novo_membro == ref) meus = &x;
  exigir(meus != nullptr, "boas-vindas não são para este pacote de chave");
  auto claro = s.decifrar_com_rotulo(chaves.privada_de_inicio, "Welcome", b.info_cifrada, meus->segredos);
  exigir(claro.has_value(), "segredos do grupo não decifram");
  BoasVindasAbertas r;
  r.segredos = decodificar<SegredosDoGrupo>(*claro);
  // Pre-shared keys would enter the key schedule, and this code feeds it zeros in their place, so
  // a Welcome that names any is refused.
  exigir(r.segredos.psks.empty(), "chaves pré-compartilhadas não suportadas");
  auto segredo = segredo_de_boas_vindas(s, r.segredos.segredo_de_entrada, zeros);
  // The key and nonce are derived with the same labels as in criar_commit, from the joiner secret
  // just opened.
  auto info = s.provedor().aead_decifrar(s.expandir_com_rotulo(segredo, "key", {}, Suite::nk),
                                         s.expandir_com_rotulo(segredo, "nonce", {}, Suite::nn), {}, b.info_cifrada);
  exigir(info.has_value(), "informação do grupo não decifra");
  r.info = decodificar<InfoDoGrupo>(*info);
  return r;
}

Grupo entrar_por_boas_vindas(const Suite& s, const BoasVindas& b, const ChavesDoPacote& chaves) {
  auto aberto = abrir_boas_vindas(s, b, chaves);
  const auto& info = aberto.info;
  Grupo g;
  g.arvore = arvore_da_info(s, info);
  g.contexto = info.contexto;
  bool achou = false;
  // The Welcome doesn't give the joiner's position, so it is found by comparing whole leaves with
  // the one in the package.
  for (std::uint32_t i = 0; i < g.arvore.folhas(); ++i)
    if (const auto* f = g.arvore.folha(i); f && *f == chaves.pacote.folha) {
      g.eu = i;
      achou = true;
    }
  exigir(achou, "o novo membro não está na árvore");
  g.privadas[2 * g.eu] = chaves.privada_da_folha;
  if (aberto.segredos.segredo_do_caminho) {
    std::uint32_t ancestral = 0;
    bool tem = false;
    // Mirrors the choice in criar_commit: the first node on the signer's filtered path that is
    // also above this leaf is where the path secret belongs.
    for (auto x : g.arvore.caminho_filtrado(info.assinante))
      if (indices::descende(2 * g.eu, x)) {
        ancestral = x;
        tem = true;
        break;
      }
    exigir(tem, "segredo de caminho sem nó comum");
    // From that node upwards the private keys follow from the one secret. Without a path secret
    // the member starts with its leaf key alone.
    for (auto& [x, k] : chaves_do_caminho(s, g.arvore, info.assinante, ancestral, *aberto.segredos.segredo_do_caminho))
      g.privadas[x] = k;
  }
  iniciar_epoca(s, g, aberto.segredos.segredo_de_entrada);
  // The tag is recomputed from the joiner secret and the context, so a mismatch means that they
  // don't belong together.
  exigir(iguais_em_tempo_constante(g.etiqueta_de_confirmacao, info.etiqueta_de_confirmacao),
         "etiqueta de confirmação não confere");
  return g;
}

EntradaExterna entrar_por_fora(const Suite& s, const InfoDoGrupo& info, const Credencial& credencial,
                               const ParDeChaves& assinatura, std::uint64_t agora) {
  Grupo g;
  g.arvore = arvore_da_info(s, info);
  g.contexto = info.contexto;
  const auto* ext = achar_extensao(info.extensoes, extensao_external_pub);
  exigir(ext != nullptr, "informação do grupo sem chave pública externa");
  // ExternalPub is a length-prefixed HPKEPublicKey; some peers write the bare 32-byte key,
  // which cannot be mistaken for the prefixed form (33 bytes).
  auto externa = ext->dados.size() == 32 ? ext->dados
                                         : decodificar_inteiro<Bytes>(ext->dados, [](Leitor& l) { return l.vetor(); });
  auto [saida_kem, inicio] =
      s.encapsular_e_exportar(externa, bytes_de("MLS 1.0 external init secret"), Suite::nh);
  // The joiner has no earlier state, so the interim hash that members already store is rebuilt
  // here from the GroupInfo.
  auto interino = hash_interino(s, info.contexto.hash_confirmado, info.etiqueta_de_confirmacao);

  // Only the leaf of this package is used. It takes the new member's place in the tree so that a
  // path can be prepared from there; its private keys are dropped, as the path brings its own.
  auto provisoria = criar_pacote(s, credencial, assinatura, agora).pacote.folha;
  Grupo novo = g;
  novo.eu = novo.arvore.adicionar(provisoria);
  auto prep = preparar_caminho(s, novo.arvore, novo.eu, folha_para_commit(provisoria), assinatura,
                               g.contexto.id_do_grupo);
  novo.contexto.epoca = g.contexto.epoca + 1;
  novo.contexto.hash_da_arvore = novo.arvore.hash(s);
  Commit commit;
  commit.propostas.push_back(PropostaOuRef{Proposta{PropostaExternalInit{saida_kem}}});
  commit.caminho = cifrar_caminho(s, novo.arvore, prep, codificar(novo.contexto), {});

  ConteudoAutenticado ac;
  // The joiner holds no secret of the current epoch to encrypt with, so this commit travels as a
  // public message.
  ac.formato = FormatoDeFio::public_message;
  ac.conteudo.id_do_grupo = g.contexto.id_do_grupo;
  ac.conteudo.epoca = g.contexto.epoca;
  // The index is a filler: receivers work out the joiner's place from the tree.
  ac.conteudo.remetente = Remetente{TipoDeRemetente::new_member_commit, 0};
  ac.conteudo.corpo = std::move(commit);
  assinar_conteudo(s, ac, g.contexto, assinatura);
  novo.contexto.hash_confirmado = hash_confirmado(s, interino, ac);
  iniciar_epoca(s, novo, segredo_de_entrada(s, inicio, prep.segredo_do_commit, novo.contexto));
  ac.autenticacao.etiqueta_de_confirmacao = novo.etiqueta_de_confirmacao;
  // The epoch left behind isn't kept, because the joiner never had its message secrets.
  novo.privadas = prep.privadas;
  EntradaExterna r;
  r.mensagem = mensagem(MensagemMls{versao_mls10, proteger_publica(s, ac, g.contexto, {})});
  r.grupo = std::move(novo);
  return r;
}

// Stored form of a group: every field in order, private keys included (the storage is the
// device's own secret store).
void Grupo::escrever(Escritor& e) const {
  // Grupo::ler reads the fields back in exactly this order, so a change here must be made there
  // too.
  contexto.escrever(e);
  escrever_arvore(e, arvore.nos_codificados());
  e.u32(eu);
  e.lista([&](Escritor& d) {
    for (const auto& [x, k] : privadas) {
      d.u32(x);
      d.vetor(k);
    }
  });
  for (const Bytes* b : {&segredo_de_inicio, &segredo_do_remetente, &chave_de_membro, &segredo_externo, &exportador,
                         &retomada, &autenticador, &etiqueta_de_confirmacao, &hash_interino})
    e.vetor(*b);
  segredos.escrever(e);
  e.lista([&](Escritor& d) {
    for (const auto& p : passadas) {
      p.contexto.escrever(d);
      // A past tree no longer changes, so its encoding is made once and reused by later saves.
      // Grupo::ler doesn't fill it in, so the first save after loading encodes it again.
      if (p.arvore_codificada.empty()) {
        Escritor a;
        escrever_arvore(a, p.arvore.nos_codificados());
        p.arvore_codificada = std::move(a).dados();
      }
      // Written without an extra length, because ler_arvore finds the end of the tree by itself.
      d.cru(p.arvore_codificada);
      d.vetor(p.segredo_do_remetente);
      p.segredos.escrever(d);
    }
  });
  e.u8(ativo ? 1 : 0);
  e.vetor(pendente_grupo);
  e.vetor(pendente_commit);
  e.vetor(pendente_boas_vindas);
}

// Checks that a loaded group fits together, which Grupo::ler leaves mostly open: leaf, signature
// key, tree hash, private keys, transcript and kept epochs.
void conferir_guardado(const Suite& s, const Grupo& g, Vista chave_de_assinatura) {
  const auto* folha = g.arvore.folha(g.eu);
  exigir_formato(folha != nullptr, "estado do grupo sem a folha do membro");
  // The form of std::equal with four iterators also compares the lengths, so a shorter key doesn't
  // pass as a prefix.
  exigir_formato(std::equal(folha->chave_de_assinatura.begin(), folha->chave_de_assinatura.end(),
                            chave_de_assinatura.begin(), chave_de_assinatura.end()),
                 "folha do membro com outra chave de assinatura");
  exigir_formato(g.contexto.hash_da_arvore == g.arvore.hash(s), "árvore guardada fora do contexto");
  // A member that was removed needs no leaf key, so this is required only of an active group.
  exigir_formato(!g.ativo || g.privadas.count(2 * g.eu), "estado do grupo sem a chave privada da folha");
  for (const auto& [x, privada] : g.privadas) {
    exigir_formato(x < g.arvore.tamanho() && !g.arvore.vazio(x) && privada.size() == 32,
                   "chave privada de um nó vazio");
    const Bytes& publica = x % 2 == 0 ? g.arvore.folha(x / 2)->chave_de_cifra : g.arvore.no_pai(x)->chave_de_cifra;
    exigir_formato(s.provedor().x25519_publica(privada) == publica, "chave privada fora da árvore");
  }
  exigir_formato(g.hash_interino == hash_interino(s, g.contexto.hash_confirmado, g.etiqueta_de_confirmacao),
                 "hash interino fora da transcrição");
  exigir_formato(g.segredos.folhas() == g.arvore.folhas(), "árvore de segredos de outro tamanho");
  // Each commit keeps the epoch it left, so the kept epochs count down from the current one.
  auto epoca = g.contexto.epoca;
  for (const auto& p : g.passadas) {
    // From epoch 7 the kept ones must be 6, 5 and so on without a gap. The test for zero comes
    // first, because subtracting from epoch 0 would wrap.
    exigir_formato(epoca > 0 && p.contexto.epoca == epoca - 1 && p.contexto.id_do_grupo == g.contexto.id_do_grupo,
                   "época guardada fora de ordem");
    exigir_formato(p.contexto.hash_da_arvore == p.arvore.hash(s), "árvore guardada fora do contexto");
    exigir_formato(p.segredos.folhas() == p.arvore.folhas(), "árvore de segredos de outro tamanho");
    epoca = p.contexto.epoca;
  }
}

Grupo Grupo::ler(Leitor& l) {
  Grupo g;
  g.contexto = ContextoDoGrupo::ler(l);
  g.arvore = Arvore::de_codificada(ler_arvore(l));
  g.eu = l.u32();
  // Later code dereferences the member's own leaf, so a stored index that points to a blank or
  // absent leaf is refused at once.
  exigir_formato(g.arvore.folha(g.eu) != nullptr, "estado do grupo sem a folha do membro");
  l.lista([&](Leitor& d) {
    auto x = d.u32();
    g.privadas[x] = d.vetor();
  });
  for (Bytes* b : {&g.segredo_de_inicio, &g.segredo_do_remetente, &g.chave_de_membro, &g.segredo_externo, &g.exportador,
                   &g.retomada, &g.autenticador, &g.etiqueta_de_confirmacao, &g.hash_interino})
    *b = l.vetor();
  g.segredos = ArvoreDeSegredos::ler(l);
  l.lista([&](Leitor& d) {
    EpocaPassada p;
    p.contexto = ContextoDoGrupo::ler(d);
    p.arvore = Arvore::de_codificada(ler_arvore(d));
    p.segredo_do_remetente = d.vetor();
    p.segredos = ArvoreDeSegredos::ler(d);
    g.passadas.push_back(std::move(p));
  });
  g.ativo = l.presente();
  g.pendente_grupo = l.vetor();
  g.pendente_commit = l.vetor();
  g.pendente_boas_vindas = l.vetor();
  return g;
}

}  // namespace mls
