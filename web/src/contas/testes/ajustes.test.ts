import { describe, expect, it } from "vitest";
import { FalhaDaApi } from "@/fundacao/api";
import type { DenunciaFeita, Sancao } from "../configuracoes/apiDosAjustes";
import { lerPrivacidade } from "../configuracoes/apiDosAjustes";
import {
  desfechoDaDenuncia, efeitoDoAviso, exportacaoSumiu, linhaDoAviso, linhaDoExpurgo, linhaDoPedido, linhaDoPedidoRegistrado,
  palavrasDaExclusao, passoDaDenuncia, podeExcluir, textoDaExportacao, textosDaExclusaoRegistrada, textosDaSancao,
} from "../configuracoes/regrasDaPrivacidade";
import {
  corpoDoSilencio, eIphoneSemApp, fusoDoAparelho, lerAjustesDeNotificacao, linhaDaFaixa, linhaDasNotificacoes, microfonesSemNome,
  opcoesDeMicrofone, opcoesDeSaida, podeAtivarNotificacoes, preenchimentoDoMedidor, retornoDoPainel, SILENCIO_DESLIGADO,
  silencioLigado, temaEscuroLigado, textoDoTesteDePush,
} from "../configuracoes/regrasDoApp";
import { comPonto } from "../configuracoes/SecaoMensagens";

const falha = (status: number) => new FalhaDaApi({ codigo: null, status, traceId: null, tentarEm: null, mensagem: null });
const dispositivo = (kind: MediaDeviceKind, deviceId: string, label = "") => ({ kind, deviceId, label, groupId: "" }) as MediaDeviceInfo;

describe("voice device lists", () => {
  const lista = [
    dispositivo("audioinput", "default", "Padrão - Headset"),
    dispositivo("audioinput", "m1", "Headset USB"),
    dispositivo("audioinput", "m2"),
    dispositivo("audioinput", ""),
    dispositivo("audiooutput", "s1"),
    dispositivo("audiooutput", "s2", "Caixas"),
    dispositivo("videoinput", "c1", "Câmera"),
  ];

  it("inputs: the default first, then real ids, unnamed ones numbered", () => {
    expect(opcoesDeMicrofone(lista)).toEqual([
      { id: null, rotulo: "Padrão do sistema" }, { id: "m1", rotulo: "Headset USB" }, { id: "m2", rotulo: "Microfone 2" },
    ]);
  });

  it("outputs the same way", () => {
    expect(opcoesDeSaida(lista)).toEqual([
      { id: null, rotulo: "Padrão do sistema" }, { id: "s1", rotulo: "Saída 1" }, { id: "s2", rotulo: "Caixas" },
    ]);
  });

  it.each([
    [[dispositivo("audioinput", "", "")], true],
    [[dispositivo("audioinput", "m1", ""), dispositivo("audioinput", "m2", "")], true],
    [[dispositivo("audioinput", "m1", "Headset"), dispositivo("audioinput", "m2", "")], false],
    [[dispositivo("audiooutput", "s1", "")], false],
    [[], false],
  ])("labels hint for %#", (dispositivos, dica) => {
    expect(microfonesSemNome(dispositivos)).toBe(dica);
  });
});

describe("the meter", () => {
  it.each([[-100, 0], [-60, 40], [-0.5, 99.5], [0, 100], [-140, 0], [6, 100], [Number.NEGATIVE_INFINITY, 0], [Number.NaN, 0]])(
    "%d dB fills %d%%", (db, pct) => expect(preenchimentoDoMedidor(db)).toBeCloseTo(pct),
  );
});

describe("notification status", () => {
  it.each([
    ["indisponivel", true, "Este navegador não mostra notificações.", false],
    ["default", true, "No iPhone, adicione o Pirela à tela de início (Compartilhar → Adicionar à Tela de Início) e abra por lá para receber com o app fechado.", false],
    ["denied", false, "Bloqueadas neste navegador. Libere nas permissões do site (o cadeado ao lado do endereço) e volte aqui.", false],
    ["granted", false, "Ativas neste aparelho — chegam mesmo com o Pirela fechado.", false],
    ["default", false, "Desligadas neste aparelho.", true],
  ] as const)("%s (iPhone without the app: %s)", (permissao, iphoneSemApp, linha, ativar) => {
    expect(linhaDasNotificacoes({ permissao, iphoneSemApp })).toBe(linha);
    expect(podeAtivarNotificacoes({ permissao, iphoneSemApp })).toBe(ativar);
  });

  it.each([
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", false, true],
    ["Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", true, false],
    ["Mozilla/5.0 (X11; Linux x86_64)", false, false],
  ])("%s installed=%s", (agente, instalado, esperado) => expect(eIphoneSemApp(agente, instalado)).toBe(esperado));

  it.each([[0, "Nenhum aparelho recebe aviso ainda."], [1, "Enviada para 1 aparelho."], [3, "Enviada para 3 aparelhos."]])(
    "test push to %d", (n, texto) => expect(textoDoTesteDePush(n)).toBe(texto),
  );
});

describe("quiet hours and do-not-disturb", () => {
  it("saving sends the hours with the device's IANA zone; turning off sends two empty strings", () => {
    const fuso = fusoDoAparelho();
    expect(fuso).toMatch(/^[A-Za-z_]+(\/[A-Za-z0-9_+-]+)*$/);
    expect(corpoDoSilencio("23:30", "06:15", fuso)).toEqual({ silencio_inicio: "23:30", silencio_fim: "06:15", fuso });
    expect(SILENCIO_DESLIGADO).toEqual({ silencio_inicio: "", silencio_fim: "" });
  });

  it.each([
    [{ nao_perturbe: true, silencio_inicio: "22:00", silencio_fim: "07:00" }, true, true],
    [{ silencio_inicio: "", silencio_fim: "" }, false, false],
    [{ silencio_inicio: "22:00" }, false, false],
    [null, false, false],
  ])("%j", (corpo, naoPerturbe, ligado) => {
    const a = lerAjustesDeNotificacao(corpo);
    expect(a.nao_perturbe).toBe(naoPerturbe);
    expect(silencioLigado(a)).toBe(ligado);
  });
});

describe("theme, panel and privacy defaults", () => {
  it.each([["escuro", true], ["sistema", true], ["claro", false]] as const)("dark switch with %s", (tema, ligado) => {
    expect(temaEscuroLigado(tema)).toBe(ligado);
  });

  it.each([
    ["adulto", "Idade verificada", true], ["de16a17", "Idade verificada · 16–17", true],
    ["de13a15", "Idade verificada · 13–15", true], ["protegido", "Modo protegido", false],
  ] as const)("band %s", (faixa, texto, verificada) => expect(linhaDaFaixa(faixa)).toEqual({ texto, verificada }));

  it.each([
    ["/canais/1/2", "", "/canais/1/2"],
    ["/canais/1", "perfil=conta&x=1", "/canais/1?x=1"],
    ["/mensagens", "dm=5", "/mensagens?dm=5"],
  ])("return of %s?%s", (caminho, busca, de) => expect(retornoDoPainel(caminho, busca)).toBe(de));

  it("absent switches read as on, and strangers as requests", () => {
    expect(lerPrivacidade({})).toEqual({
      aparecer_online: true, pode_compartilhar_atividade: false, compartilhar_atividade: false,
      confirmacao_de_leitura: true, mensagens_de_desconhecidos: "pedidos",
    });
  });
});

describe("data-subject requests and the purge", () => {
  it("a filed request names its right in lower case and its due date", () => {
    expect(linhaDoPedidoRegistrado({ direito: "portabilidade", vence_em: "2027-01-15" }))
      .toBe("Pedido de exportação dos dados registrado. Respondemos até 15/01/2027.");
  });

  it.each([
    ["em_execucao", "Em andamento · resposta até 15/01/2027"],
    ["recebido", "Recebido · resposta até 15/01/2027"],
    ["concluido", "Concluído"],
    ["recusado", "Recusado"],
    ["desistido", "Você desistiu"],
  ])("request %s", (situacao, estado) => {
    expect(linhaDoPedido({ id: "1", direito: "correcao", situacao, vence_em: "2027-01-15", desistivel_ate: null }))
      .toEqual({ titulo: "Correção de dados", estado });
  });

  it("the export is written indented by two spaces", () => {
    expect(textoDaExportacao({ conta: { nome: "Ana" }, lista: [1] })).toBe('{\n  "conta": {\n    "nome": "Ana"\n  },\n  "lista": [\n    1\n  ]\n}');
  });

  it.each([[404, true], [410, true], [500, false], [401, false]])("an export answered %d is gone: %s", (status, sumiu) => {
    expect(exportacaoSumiu(falha(status))).toBe(sumiu);
  });

  it("purge lines", () => {
    expect(linhaDoExpurgo({ concluido_em: null, apagadas: 0 })).toBe("Apagando suas mensagens… Pode levar alguns minutos; você pode sair desta tela.");
    expect(linhaDoExpurgo({ concluido_em: "2026-12-30T12:00:00Z", apagadas: 42 })).toBe("Mensagens apagadas: 42, em 30/12/2026.");
  });
});

describe("account deletion", () => {
  it.each([
    ["eliminado", null, "Apagado"], ["eliminado", 0, "Apagado"], ["eliminado", 30, "Apagado em 30 dias"],
    ["autor_anonimizado", 10, "Fica, sem o seu nome"],
    ["mantido_por_obrigacao_legal", null, "Guardado por obrigação legal"],
    ["mantido_por_obrigacao_legal", 180, "Guardado por 180 dias, por obrigação legal"],
  ])("%s with %s days", (efeito, dias, texto) => expect(efeitoDoAviso(efeito, dias)).toBe(texto));

  it("a known category by its words, another as it comes", () => {
    const item = { efeito: "eliminado", dias: null, porque: "", fundamento: null };
    expect(linhaDoAviso({ ...item, categoria: "anexos_enviados" })).toBe("Arquivos enviados: Apagado");
    expect(linhaDoAviso({ ...item, categoria: "coisa_nova" })).toBe("coisa_nova: Apagado");
  });

  it.each([
    [" excluir ", "x", true, true], ["EXCLUIR", "", true, false], ["EXCLUIR", "x", false, false], ["EXCLUI", "x", true, false],
  ])("confirmation %j, password %j, notice %s", (c, s, aviso, pode) => expect(podeExcluir(c, s, aviso)).toBe(pode));

  it.each([
    [401, "A senha não confere."], [429, "Muitas tentativas. Espere um pouco e tente de novo."],
    [500, "Não consegui registrar o pedido agora. Tente de novo em instantes."],
  ])("failure %d", (status, texto) => expect(palavrasDaExclusao(falha(status))).toBe(texto));

  it.each([
    [{ exigencia: "exige_confirmacao", dias_de_espera: 0, desistivel_ate: null },
      ["Como sua conta é de menor, quem responde por você precisa confirmar a exclusão. Avisamos essa pessoa."]],
    [{ exigencia: "com_aviso_e_espera", dias_de_espera: 7, desistivel_ate: null },
      ["Avisamos quem responde por você, e a exclusão acontece em 7 dias se ninguém contestar."]],
    [{ exigencia: "outra", dias_de_espera: 0, desistivel_ate: "2027-01-20" },
      ["Seus dados pessoais são apagados ou anonimizados em até 30 dias.", "Mudou de ideia? Você pode desistir até 20/01/2027, em “Seus pedidos”."]],
  ])("success %#", (resposta, linhas) => expect(textosDaExclusaoRegistrada(resposta)).toEqual(linhas));
});

describe("reports and sanctions", () => {
  const denuncia = (desfecho: string | null): DenunciaFeita => ({
    caso: "C-1", categoria: "spam", denunciei_em: "2026-12-01", desfecho, vence_em: "2027-01-10", meu_comentario: null,
  });

  it.each([
    ["procedente", "Decidida", "Decisão: a regra foi violada, e houve ação sobre o conteúdo ou a conta."],
    ["improcedente", "Decidida", "Decisão: não encontramos violação das regras."],
    ["conteúdo removido pelo servidor", "Decidida", "Decisão: conteúdo removido pelo servidor."],
    [null, "Em análise", "Em análise. Prazo para decidir: 10/01/2027."],
  ])("outcome %s", (desfecho, passo, texto) => {
    expect(passoDaDenuncia(denuncia(desfecho))).toBe(passo);
    expect(desfechoDaDenuncia(denuncia(desfecho))).toBe(texto);
  });

  const AGORA = Date.parse("2026-12-31T12:00:00Z");
  const sancao = (m: Partial<Sancao>): Sancao => ({
    id: "s1", tipo: "silenciamento", fim: null, recurso: "sem_recurso", politica: "assedio", trecho: "x", resposta_do_recurso: null, ...m,
  });
  const EFEITO = "Você lê tudo, mas não envia mensagens enquanto durar.";

  it.each([
    [{ fim: null }, "Sem prazo", EFEITO, null],
    [{ fim: "2027-01-02T12:00:00Z" }, `Até ${new Date("2027-01-02T12:00:00Z").toLocaleString("pt-BR", { dateStyle: "short", timeStyle: "short" })}`, EFEITO, null],
    [{ fim: "2026-12-01T00:00:00Z" }, "Encerrada", null, null],
    [{ fim: "2027-01-02T12:00:00Z", recurso: "revertida" }, "Desfeita", null, "Recurso aceito: a sanção foi desfeita."],
    [{ recurso: "em_analise" }, "Sem prazo", EFEITO, "Recurso em análise por outra pessoa da equipe."],
    [{ recurso: "mantida" }, "Sem prazo", EFEITO, "Recurso analisado: a sanção foi mantida."],
  ])("sanction %j", (m, prazo, efeito, recurso) => {
    const t = textosDaSancao(sancao(m), AGORA);
    expect(t).toMatchObject({ titulo: "Silenciamento", prazo, efeito, recurso, politica: "Assédio" });
  });

  it("an unknown kind keeps its name and shows no effect text", () => {
    expect(textosDaSancao(sancao({ tipo: "outra" }), AGORA)).toMatchObject({ titulo: "outra", efeito: null });
  });
});

describe("encryption limits", () => {
  it.each([["a, b", "a, b."], ["já tem.", "já tem."], [" espaço ", "espaço."]])("%j", (t, e) => expect(comPonto(t)).toBe(e));
});
