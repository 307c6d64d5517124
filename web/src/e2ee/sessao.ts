// The access token and account while signed in, null otherwise: what the
// page-wide pieces bind their engines to.
import { useSessaoOpcional } from "@/fundacao/sessao";

export function useAcessoEConta(): { acesso: string | null; conta: string | null } {
  const sessao = useSessaoOpcional();
  const dentro = sessao?.situacao === "dentro";
  return { acesso: dentro ? (sessao.acesso ?? null) : null, conta: dentro ? (sessao.conta ?? null) : null };
}
