import { FalhaDaApi, SemRede } from "./cliente";

// An INVALID_PAYLOAD message as a sentence: trimmed, capitalised, with a stop.
function comoFrase(mensagem: string | null): string | null {
  const texto = mensagem?.trim() ?? "";
  if (texto === "") return null;
  const frase = texto.charAt(0).toLocaleUpperCase("pt-BR") + texto.slice(1);
  return /[.!?]$/.test(frase) ? frase : `${frase}.`;
}

/**
 * The page-wide wording of a failed call. `verbo` is an infinitive phrase
 * ("criar o canal") that completes "Não consegui … agora".
 */
export function explicarFalha(erro: unknown, verbo: string): string {
  if (erro instanceof SemRede) return "Sem conexão com o servidor. Tente de novo em instantes.";
  if (!(erro instanceof FalhaDaApi)) return `Não consegui ${verbo} agora. Tente de novo em instantes.`;
  switch (erro.codigo) {
    case "MISSING_PERMISSIONS":
      return `Você não tem permissão para ${verbo} neste servidor.`;
    case "AUTOMOD_BLOCKED":
      return "O AutoMod deste servidor não deixou esta mensagem passar. Edite o texto e tente de novo.";
    case "APP_NOT_ALLOWED":
      return "A plataforma não permite este app em nenhum servidor.";
    case "RATE_LIMITED":
      return erro.tentarEm !== null
        ? `Muitas tentativas seguidas. Tente de novo em ${Math.max(1, Math.ceil(erro.tentarEm))} s.`
        : "Muitas tentativas seguidas. Espere um pouco e tente de novo.";
    case "VERIFICATION_REQUIRED":
      return "Por segurança, contas novas têm um limite para isso. Tente de novo mais tarde.";
    case "SANCTIONED":
      return "Há uma sanção valendo para sua conta. Veja o motivo e como contestar em Segurança e privacidade › Minhas denúncias.";
    case "INVALID_PAYLOAD":
      return comoFrase(erro.mensagem) ?? "Confira o que foi preenchido e tente de novo.";
    case "UNKNOWN_INVITE":
      return "Convite inválido ou vencido. Peça um novo link a quem te convidou.";
    default:
      return erro.traceId
        ? `Não consegui ${verbo} agora. Código para o suporte: ${erro.traceId}`
        : `Não consegui ${verbo} agora. Tente de novo em instantes.`;
  }
}
