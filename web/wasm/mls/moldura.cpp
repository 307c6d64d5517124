/*
 * Turns authenticated MLS content into public or private messages and back. The signature is
 * written into the content first, because both the membership tag and the encrypted form carry it.
 * A public message stays readable and gains a tag if its sender is a member. A private message is
 * encrypted in two layers: the content under a key from the sender's ratchet, then the sender's
 * leaf, generation and guard under a key derived from that ciphertext. Decryption peels the layers
 * in the opposite order.
 */
#include "moldura.hpp"

#include <algorithm>

namespace mls {

// Writes the signature into c. The group context goes into the signed bytes, so verification needs
// the same context.
void assinar_conteudo(const Suite& s, ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista privada) {
  c.autenticacao.assinatura = s.assinar_com_rotulo(privada, "FramedContentTBS", c.a_assinar(&ctx));
}

void assinar_conteudo(const Suite& s, ConteudoAutenticado& c, const ContextoDoGrupo& ctx, const ParDeChaves& par) {
  c.autenticacao.assinatura = s.assinar_com_rotulo(par, "FramedContentTBS", c.a_assinar(&ctx));
}

bool verificar_conteudo(const Suite& s, const ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista publica) {
  return s.verificar_com_rotulo(publica, "FramedContentTBS", c.a_assinar(&ctx), c.autenticacao.assinatura);
}

// The tag covers the signed bytes followed by the authentication data, signature included, so it
// must be computed after signing.
static Bytes etiqueta_de_membro(const Suite& s, const ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista chave) {
  Escritor e;
  e.cru(c.a_assinar(&ctx));
  c.autenticacao.escrever(e, c.conteudo.tipo());
  return s.mac(chave, e.dados());
}

MensagemPublica proteger_publica(const Suite& s, const ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista chave) {
  MensagemPublica m{c.conteudo, c.autenticacao, {}};
  // Other kinds of sender leave the tag empty.
  if (c.conteudo.remetente.tipo == TipoDeRemetente::member) m.etiqueta_de_membro = etiqueta_de_membro(s, c, ctx, chave);
  return m;
}

ConteudoAutenticado desproteger_publica(const Suite& s, const MensagemPublica& m, const ContextoDoGrupo& ctx, Vista chave) {
  // MLS signs the wire format along with the content, so it has to be set before the tag is
  // recomputed.
  ConteudoAutenticado c{FormatoDeFio::public_message, m.conteudo, m.autenticacao};
  if (m.conteudo.remetente.tipo == TipoDeRemetente::member)
    exigir(iguais_em_tempo_constante(etiqueta_de_membro(s, c, ctx, chave), m.etiqueta_de_membro),
           "etiqueta de membro não confere");
  return c;
}

namespace {

// Sender and receiver must build these bytes identically, or the content will not decrypt. This
// ties the readable header fields to the ciphertext.
Bytes aad_do_conteudo(Vista id, std::uint64_t epoca, TipoDeConteudo tipo, Vista dados_autenticados) {
  Escritor e;
  e.vetor(id);
  e.u64(epoca);
  e.u8(static_cast<std::uint8_t>(tipo));
  e.vetor(dados_autenticados);
  return std::move(e).dados();
}

Bytes aad_do_remetente(Vista id, std::uint64_t epoca, TipoDeConteudo tipo) {
  Escritor e;
  e.vetor(id);
  e.u64(epoca);
  e.u8(static_cast<std::uint8_t>(tipo));
  return std::move(e).dados();
}

// XORs the guard into the first four nonce bytes, for example 0xA0 with 0x0F gives 0xAF. The nonce
// is taken by value, so the ratchet's copy stays as it was. Both arguments need at least four
// bytes.
Bytes com_guarda(Bytes nonce, Vista guarda) {
  for (std::size_t i = 0; i < 4; ++i) nonce[i] ^= guarda[i];
  return nonce;
}

// Proposals and commits share the handshake ratchet, so they draw on one sequence of generations.
TipoDeCatraca catraca_de(TipoDeConteudo t) {
  return t == TipoDeConteudo::application ? TipoDeCatraca::application : TipoDeCatraca::handshake;
}

}  // namespace

MensagemPrivada proteger_privada(const Suite& s, const ConteudoAutenticado& c, ArvoreDeSegredos& segredos,
                                 Vista segredo_do_remetente) {
  exigir(c.conteudo.remetente.tipo == TipoDeRemetente::member, "só membros cifram mensagens de grupo");
  auto folha = c.conteudo.remetente.indice;
  auto chave = segredos.catraca(s, folha, catraca_de(c.conteudo.tipo())).proxima(s);
  auto guarda = s.aleatorio(4);
  Escritor claro;
  const auto& corpo = c.conteudo.corpo;
  // The variant's index picks the encoding: 0 is application bytes, 1 a proposal, 2 a commit.
  // Reordering the alternatives would break the match with the switch in desproteger_privada.
  if (corpo.index() == 0) {
    claro.vetor(std::get<0>(corpo));
  } else if (corpo.index() == 1) {
    std::get<1>(corpo).escrever(claro);
  } else {
    std::get<2>(corpo).escrever(claro);
  }
  c.autenticacao.escrever(claro, c.conteudo.tipo());
  MensagemPrivada m;
  m.id_do_grupo = c.conteudo.id_do_grupo;
  m.epoca = c.conteudo.epoca;
  m.tipo = c.conteudo.tipo();
  m.dados_autenticados = c.conteudo.dados_autenticados;
  m.cifrado = s.provedor().aead_cifrar(chave.chave, com_guarda(chave.nonce, guarda),
                                        aad_do_conteudo(m.id_do_grupo, m.epoca, m.tipo, m.dados_autenticados), claro.dados());
  // Twelve bytes in the order the receiver reads them: leaf, generation, guard.
  Escritor dados;
  dados.u32(folha);
  dados.u32(chave.geracao);
  dados.cru(guarda);
  // This key depends on the content ciphertext, so the content must be encrypted first.
  auto k = chave_dos_dados_do_remetente(s, segredo_do_remetente, m.cifrado);
  m.remetente_cifrado = s.provedor().aead_cifrar(k.chave, k.nonce, aad_do_remetente(m.id_do_grupo, m.epoca, m.tipo),
                                                  dados.dados());
  return m;
}

// Sender data comes first because it names the leaf and generation whose key opens the content.
ConteudoAutenticado desproteger_privada(const Suite& s, const MensagemPrivada& m, ArvoreDeSegredos& segredos,
                                        Vista segredo_do_remetente, LimitesDaCatraca limites) {
  auto k = chave_dos_dados_do_remetente(s, segredo_do_remetente, m.cifrado);
  auto dados = s.provedor().aead_decifrar(k.chave, k.nonce, aad_do_remetente(m.id_do_grupo, m.epoca, m.tipo),
                                          m.remetente_cifrado);
  exigir(dados.has_value(), "dados do remetente não decifram");
  Leitor ld(*dados);
  auto folha = ld.u32();
  auto geracao = ld.u32();
  auto guarda = ld.cru(4);
  ld.terminar();
  auto chave = segredos.catraca(s, folha, catraca_de(m.tipo)).para(s, geracao, limites.tolerancia, limites.distancia);
  ConteudoAutenticado c;
  c.formato = FormatoDeFio::private_message;
  c.conteudo.id_do_grupo = m.id_do_grupo;
  c.conteudo.epoca = m.epoca;
  c.conteudo.remetente = Remetente{TipoDeRemetente::member, folha};
  c.conteudo.dados_autenticados = m.dados_autenticados;
  c.conteudo.corpo = Bytes{};
  auto claro = s.provedor().aead_decifrar(chave.chave, com_guarda(chave.nonce, guarda),
                                          aad_do_conteudo(m.id_do_grupo, m.epoca, m.tipo, m.dados_autenticados), m.cifrado);
  exigir(claro.has_value(), "conteúdo não decifra");
  Leitor l(*claro);
  // The type is read from the unencrypted header, but it was part of both associated data, so a
  // changed value fails to decrypt before reaching this point.
  switch (m.tipo) {
    case TipoDeConteudo::application: c.conteudo.corpo = l.vetor(); break;
    case TipoDeConteudo::proposal: c.conteudo.corpo = Proposta::ler(l); break;
    case TipoDeConteudo::commit: c.conteudo.corpo = Commit::ler(l); break;
  }
  c.autenticacao = DadosDeAutenticacao::ler(l, m.tipo);
  // Whatever follows the authentication data counts as padding and must be zero. No padding at all
  // also passes.
  auto resto = l.cru(l.restante());
  exigir(std::all_of(resto.begin(), resto.end(), [](std::uint8_t b) { return b == 0; }), "enchimento não nulo");
  return c;
}

}  // namespace mls
