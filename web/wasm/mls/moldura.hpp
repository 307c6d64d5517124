// Framing: signing, membership tags, and PublicMessage / PrivateMessage protection.
#pragma once

#include "agenda.hpp"
#include "mensagens.hpp"
#include "suite.hpp"

namespace mls {

void assinar_conteudo(const Suite& s, ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista privada);
void assinar_conteudo(const Suite& s, ConteudoAutenticado& c, const ContextoDoGrupo& ctx, const ParDeChaves& par);
bool verificar_conteudo(const Suite& s, const ConteudoAutenticado& c, const ContextoDoGrupo& ctx, Vista publica);

MensagemPublica proteger_publica(const Suite& s, const ConteudoAutenticado& c, const ContextoDoGrupo& ctx,
                                 Vista chave_de_membro);
// Checks the membership tag of member senders; the signature is the caller's to check.
ConteudoAutenticado desproteger_publica(const Suite& s, const MensagemPublica& m, const ContextoDoGrupo& ctx,
                                        Vista chave_de_membro);

// Encrypts under the sender's ratchet (which moves on); no padding.
MensagemPrivada proteger_privada(const Suite& s, const ConteudoAutenticado& c, ArvoreDeSegredos& segredos,
                                 Vista segredo_do_remetente);
struct LimitesDaCatraca {
  std::uint32_t tolerancia = 5;
  std::uint32_t distancia = 1000;
};
// Decrypts sender data and content; the ratchet used moves on. The signature is the caller's to check.
ConteudoAutenticado desproteger_privada(const Suite& s, const MensagemPrivada& m, ArvoreDeSegredos& segredos,
                                        Vista segredo_do_remetente, LimitesDaCatraca limites);

}  // namespace mls
