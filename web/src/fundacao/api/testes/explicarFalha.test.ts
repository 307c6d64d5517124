import { describe, expect, it } from "vitest";
import { FalhaDaApi, SemRede } from "../cliente";
import { explicarFalha } from "../explicarFalha";

const falha = (codigo: string | null, extra: Partial<{ traceId: string; tentarEm: number; mensagem: string | null }> = {}) =>
  new FalhaDaApi({ codigo, status: 400, traceId: extra.traceId ?? null, tentarEm: extra.tentarEm ?? null, mensagem: extra.mensagem ?? null });

describe("explicarFalha", () => {
  it.each<[string, unknown, string]>([
    ["no answer", new SemRede(), "Sem conexão com o servidor. Tente de novo em instantes."],
    ["missing permission names the verb", falha("MISSING_PERMISSIONS"), "Você não tem permissão para criar o canal neste servidor."],
    ["AutoMod", falha("AUTOMOD_BLOCKED"), "O AutoMod deste servidor não deixou esta mensagem passar. Edite o texto e tente de novo."],
    ["app refused", falha("APP_NOT_ALLOWED"), "A plataforma não permite este app em nenhum servidor."],
    ["rate limit with a wait", falha("RATE_LIMITED", { tentarEm: 7 }), "Muitas tentativas seguidas. Tente de novo em 7 s."],
    ["rate limit without a wait", falha("RATE_LIMITED"), "Muitas tentativas seguidas. Espere um pouco e tente de novo."],
    ["new accounts", falha("VERIFICATION_REQUIRED"), "Por segurança, contas novas têm um limite para isso. Tente de novo mais tarde."],
    ["sanction", falha("SANCTIONED"), "Há uma sanção valendo para sua conta. Veja o motivo e como contestar em Segurança e privacidade › Minhas denúncias."],
    ["payload: lower case, no stop", falha("INVALID_PAYLOAD", { mensagem: "  nome curto demais " }), "Nome curto demais."],
    ["payload: ends in !", falha("INVALID_PAYLOAD", { mensagem: "ético demais!" }), "Ético demais!"],
    ["payload: ends in ?", falha("INVALID_PAYLOAD", { mensagem: "Tem certeza?" }), "Tem certeza?"],
    ["payload: blank", falha("INVALID_PAYLOAD", { mensagem: "   " }), "Confira o que foi preenchido e tente de novo."],
    ["payload: absent", falha("INVALID_PAYLOAD"), "Confira o que foi preenchido e tente de novo."],
    ["invite", falha("UNKNOWN_INVITE"), "Convite inválido ou vencido. Peça um novo link a quem te convidou."],
    ["other code with a trace id", falha("INTERNAL", { traceId: "abc-123" }), "Não consegui criar o canal agora. Código para o suporte: abc-123"],
    ["other code without one", falha("NOT_FOUND"), "Não consegui criar o canal agora. Tente de novo em instantes."],
    ["no code at all", falha(null), "Não consegui criar o canal agora. Tente de novo em instantes."],
    ["not an API failure", new TypeError("x"), "Não consegui criar o canal agora. Tente de novo em instantes."],
  ])("%s", (_caso, erro, texto) => {
    expect(explicarFalha(erro, "criar o canal")).toBe(texto);
  });
});
