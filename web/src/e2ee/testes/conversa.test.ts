import { describe, expect, it } from "vitest";
import {
  aplicarAcoes,
  dmDaConsulta,
  aplicarAcoes as aplicar,
  eCompacta,
  escolherArquivos,
  filtrarConversas,
  horaNaLista,
  itensDaConversa,
  lerConversas,
  marcaDeLeitura,
  rotuloDaReacao,
  textoDaAcao,
  previaDaConversa,
  selo,
  tamanhoLegivel,
  textoDaFalhaDeAnexo,
  type FalhaDeAnexo,
} from "../conversa";
import { PREFIXO_ACAO, PREFIXO_ANEXO, PREFIXO_CHAMADA, type MensagemLocal } from "../formatos";

const linha = (id: string, autor: string, texto: string, extra: Partial<MensagemLocal> = {}): MensagemLocal => ({
  dm: "7",
  id,
  autor,
  texto,
  ...extra,
});
const acao = (id: string, autor: string, corpo: Record<string, unknown>) =>
  linha(id, autor, `${PREFIXO_ACAO}\n${JSON.stringify(corpo)}`);
// An id made at `ms` milliseconds after the ids' epoch.
const idEm = (ms: number) => String(BigInt(ms) << 22n);

describe("actions applied on display", () => {
  const base = [linha("10", "1", "oi"), linha("11", "2", "olá")];

  it.each([
    {
      caso: "the author's edits, the last one winning",
      acoes: [acao("12", "1", { tipo: "editar", alvo: "10", texto: "oi!" }), acao("13", "1", { tipo: "editar", alvo: "10", texto: "oi!!" })],
      esperado: { "10": { editada: "oi!!" }, "11": {} },
    },
    {
      caso: "an edit and a deletion by someone else change nothing",
      acoes: [acao("12", "2", { tipo: "editar", alvo: "10", texto: "não" }), acao("13", "2", { tipo: "apagar", alvo: "10" })],
      esperado: { "10": {}, "11": {} },
    },
    {
      caso: "reactions by anyone, an emoji left with nobody removed",
      acoes: [
        acao("12", "2", { tipo: "reagir", alvo: "10", emoji: "🐸", sim: true }),
        acao("13", "1", { tipo: "reagir", alvo: "10", emoji: "🐸", sim: true }),
        acao("14", "2", { tipo: "reagir", alvo: "10", emoji: "🎉", sim: true }),
        acao("15", "2", { tipo: "reagir", alvo: "10", emoji: "🎉", sim: false }),
      ],
      esperado: { "10": { reacoes: { "🐸": ["2", "1"] } }, "11": {} },
    },
    {
      caso: "a deleted message keeps no reactions",
      acoes: [
        acao("12", "2", { tipo: "reagir", alvo: "11", emoji: "🐸", sim: true }),
        acao("13", "2", { tipo: "apagar", alvo: "11" }),
        acao("14", "1", { tipo: "reagir", alvo: "11", emoji: "🐸", sim: true }),
      ],
      esperado: { "10": {}, "11": { apagada: true } },
    },
    {
      caso: "actions on a missing target or a notice, and malformed ones, are hidden and ignored",
      acoes: [
        linha("9.0", "1", "aparelho_novo", { aviso: true }),
        acao("12", "1", { tipo: "apagar", alvo: "99" }),
        acao("13", "1", { tipo: "apagar", alvo: "9.0" }),
        acao("14", "1", { tipo: "editar", alvo: "10", texto: "  " }),
      ],
      esperado: { "9.0": {}, "10": {}, "11": {} },
    },
  ])("$caso", ({ acoes, esperado }) => {
    const mostradas = aplicarAcoes([...base, ...acoes]);
    const resumo = Object.fromEntries(
      mostradas.map((m) => [
        m.id,
        {
          ...(m.editada !== undefined ? { editada: m.editada } : {}),
          ...(m.apagada ? { apagada: true } : {}),
          ...(m.reacoes.size ? { reacoes: Object.fromEntries([...m.reacoes].map(([e, s]) => [e, [...s]])) } : {}),
        },
      ]),
    );
    expect(resumo).toEqual(esperado);
  });
});

describe("compact runs", () => {
  const t0 = 1_000_000;
  it.each([
    { caso: "same author 4 min 59 s later", antes: linha(idEm(t0), "1", "a"), depois: linha(idEm(t0 + 299_000), "1", "b"), compacta: true },
    { caso: "same author at 5 minutes", antes: linha(idEm(t0), "1", "a"), depois: linha(idEm(t0 + 300_000), "1", "b"), compacta: false },
    { caso: "another author", antes: linha(idEm(t0), "2", "a"), depois: linha(idEm(t0 + 1000), "1", "b"), compacta: false },
    { caso: "after a notice", antes: linha(idEm(t0) + ".0", "1", "aparelho_novo", { aviso: true }), depois: linha(idEm(t0 + 1000), "1", "b"), compacta: false },
  ])("$caso", ({ antes, depois, compacta }) => {
    expect(eCompacta(antes, depois)).toBe(compacta);
  });
});

describe("the list", () => {
  it.each([
    [0, null],
    [1, "1"],
    [99, "99"],
    [100, "99+"],
    [150, "99+"],
  ])("%i unread reads %s", (n, texto) => {
    expect(selo(n)).toBe(texto);
  });

  it.each([
    { caso: "no message", linhas: [linha("1.0", "1", "este_aparelho_entrou", { aviso: true })], previa: null },
    { caso: "the edited text", linhas: [linha("1", "1", "oi"), acao("2", "1", { tipo: "editar", alvo: "1", texto: "tchau" })], previa: "tchau" },
    { caso: "a deleted last message", linhas: [linha("1", "1", "oi"), acao("2", "1", { tipo: "apagar", alvo: "1" })], previa: "Mensagem apagada" },
    {
      caso: "an attachment's preview",
      linhas: [
        linha("1", "1", `${PREFIXO_ANEXO}\n${JSON.stringify({ texto: "", anexos: [{ id: "5", chave: "k", iv: "i", tipo: "application/pdf", nome: "a.pdf", tamanho: 3 }] })}`),
        linha("1.0", "2", "aparelho_novo", { aviso: true }),
      ],
      previa: "Arquivo: a.pdf",
    },
  ])("preview: $caso", ({ linhas, previa }) => {
    expect(previaDaConversa(linhas)).toBe(previa);
  });

  it.each([
    ["42", "42"],
    ["18446744073709551615", "18446744073709551615"],
    ["", null],
    ["42/../../users/@me", null],
    ["%34%32", null],
    ["-1", null],
    ["4e2", null],
    [null, null],
  ])("the address's dm %j opens %j", (valor, dm) => {
    expect(dmDaConsulta(valor)).toBe(dm);
  });
});

describe("attachments", () => {
  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1_535, "1 KB"],
    [1_048_575, "1024 KB"],
    [1_048_576, "1 MB"],
    [1_572_864, "1,5 MB"],
    [26_214_400, "25 MB"],
  ])("%i bytes read %s", (bytes, texto) => {
    expect(tamanhoLegivel(bytes)).toBe(texto);
  });

  const arquivo = (name: string, size = 1) => ({ name, size });
  it("takes the first 10 of a pick", () => {
    const doze = Array.from({ length: 12 }, (_, i) => arquivo(`f${i}`));
    expect(escolherArquivos(doze)).toEqual({ arquivos: doze.slice(0, 10) });
  });

  it("one file of 25 MB and one byte stops the whole pick, naming the first such file", () => {
    const lista = [arquivo("ok", 26_214_400), arquivo("grande.mp4", 26_214_401), arquivo("outro", 30_000_000)];
    expect(escolherArquivos(lista)).toEqual({ erro: "“grande.mp4” passa de 25 MB." });
  });

  it("ignores a large file past the first 10", () => {
    const lista = [...Array.from({ length: 10 }, (_, i) => arquivo(`f${i}`)), arquivo("enorme", 1e9)];
    expect(escolherArquivos(lista)).toEqual({ arquivos: lista.slice(0, 10) });
  });

  it.each<[FalhaDeAnexo, string]>([
    [{ etapa: "decifrar" }, "Não consegui abrir “a.txt”: o arquivo cifrado não confere neste aparelho. Peça para enviarem de novo."],
    [{ etapa: "salvar" }, "Não consegui salvar “a.txt” no aparelho. Confira se há espaço livre e tente de novo."],
    [{ etapa: "buscar", status: 401 }, "A sua sessão expirou. Entre de novo para baixar o arquivo."],
    [{ etapa: "buscar", status: 403 }, "“a.txt” não está mais disponível para você: ele foi apagado ou você perdeu o acesso."],
    [{ etapa: "buscar", status: 404 }, "“a.txt” não está mais disponível para você: ele foi apagado ou você perdeu o acesso."],
    [{ etapa: "buscar", status: 429 }, "Muitos downloads em pouco tempo. Espere um instante e tente de novo."],
    [{ etapa: "buscar", status: 500 }, "O servidor não entregou “a.txt” agora. Tente de novo em alguns minutos."],
    [{ etapa: "buscar", status: 503 }, "O servidor não entregou “a.txt” agora. Tente de novo em alguns minutos."],
    [{ etapa: "buscar", status: 400 }, "Não consegui baixar “a.txt”. Confira a conexão e tente de novo."],
    [{ etapa: "buscar", status: null }, "Não consegui baixar “a.txt”. Confira a conexão e tente de novo."],
  ])("download failure %j", (falha, texto) => {
    expect(textoDaFalhaDeAnexo(falha, "a.txt")).toBe(texto);
  });
});

describe("the list column", () => {
  it("keeps only conversations and members with decimal ids", () => {
    const lidas = lerConversas([
      { dm: "5", com: [{ conta: "2", nome: "Bruna" }, { conta: "x", nome: "?" }], nao_lidas: 150, pedido: true },
      { dm: "../5", com: [] },
      { dm: 7, com: [{ conta: 3 }] },
      "lixo",
    ]);
    expect(lidas.map((c) => [c.dm, c.com.map((p) => `${p.conta}:${p.nome}`), c.nao_lidas, c.pedido])).toEqual([
      ["5", ["2:Bruna"], 150, true],
      ["7", ["3:Alguém"], 0, false],
    ]);
  });

  const lista = lerConversas([
    { dm: "1", com: [{ conta: "2", nome: "Bruna Lima" }], nao_lidas: 2 },
    { dm: "3", com: [{ conta: "4", nome: "Caio" }, { conta: "5", nome: "Dora" }], grupo: true },
    { dm: "6", com: [{ conta: "7", nome: "Estranho" }], pedido: true },
  ]);
  it.each([
    { caso: "everything but requests", o: {}, dms: ["1", "3"] },
    { caso: "requests alone", o: { pedidos: true }, dms: ["6"] },
    { caso: "unread", o: { filtro: "nao_lidas" as const }, dms: ["1"] },
    { caso: "groups", o: { filtro: "grupos" as const }, dms: ["3"] },
    { caso: "a name, case and leading @ aside", o: { termo: "@BRUNA" }, dms: ["1"] },
    { caso: "a preview's text", o: { termo: "pizza" }, dms: ["3"] },
    { caso: "no match", o: { termo: "xq" }, dms: [] },
  ])("$caso", ({ o, dms }) => {
    const r = filtrarConversas(lista, { termo: "", filtro: "todas", pedidos: false, previas: { "3": "Bora comer pizza?" }, ...o });
    expect(r.map((c) => c.dm)).toEqual(dms);
  });

  // Wednesday 15 July 2026, 14:30 local time.
  const agora = new Date(2026, 6, 15, 14, 30).getTime();
  it.each([
    [new Date(2026, 6, 15, 9, 5), "09:05"],
    [new Date(2026, 6, 14, 23, 59), "Ontem"],
    [new Date(2026, 6, 10, 12, 0), "Sex"],
    [new Date(2026, 6, 8, 12, 0), "08/07"],
  ])("%s reads %s", (quando, texto) => {
    expect(horaNaLista(quando.getTime(), agora)).toBe(texto);
  });
});

describe("the timeline", () => {
  const conta = "1";
  const nomes: Record<string, string> = { "2": "Bruna" };
  const itens = (linhas: MensagemLocal[]) =>
    itensDaConversa(aplicar(linhas), conta, (c) => nomes[c] ?? null, Date.now()).map((i) =>
      i.tipo === "mensagem" ? `${i.compacta ? "compacta" : "mensagem"}:${i.m.texto}` : i.texto,
    );
  const sinal = (corpo: Record<string, unknown>) => `${PREFIXO_CHAMADA}\n${JSON.stringify(corpo)}`;

  it("merges a run of one author's new devices, in the plural", () => {
    expect(
      itens([
        linha("10.0", "2", "aparelho_novo", { aviso: true }),
        linha("10.1", "2", "aparelho_novo", { aviso: true }),
        linha("10.2", "9", "aparelho_novo", { aviso: true }),
        linha("11.0", "1", "aparelho_novo", { aviso: true }),
      ]),
    ).toEqual([
      "2 aparelhos novos de Bruna entraram na conversa. Se não esperava, confira o código de verificação.",
      "Um aparelho novo de alguém da conversa entrou na conversa. Se não esperava, confira o código de verificação.",
      "Um aparelho novo seu entrou na conversa. Se não esperava, confira o código de verificação.",
    ]);
  });

  it("shows only the end line of a call that ended, and no answer", () => {
    const t = Date.now() - 60_000 - Date.UTC(2026, 0, 1);
    expect(
      itens([
        linha(idEm(t), "2", sinal({ tipo: "oferta", id: "c1", sdp: "x" })),
        linha(idEm(t + 1), "1", sinal({ tipo: "resposta", id: "c1", sdp: "y" })),
        linha(idEm(t + 2), "1", sinal({ tipo: "fim", id: "c1", motivo: "encerrada", duracao_ms: 65_000 })),
        linha(idEm(t + 3), "2", sinal({ tipo: "oferta", id: "c2", sdp: "x" })),
      ]),
    ).toEqual(["Ligação encerrada · 1:05", "Ligação recebida"]);
  });

  it("separates days and draws a same-author run compact", () => {
    const hoje = Date.now() - Date.UTC(2026, 0, 1);
    const mostrados = itensDaConversa(
      aplicar([linha(idEm(hoje - 3 * 86_400_000), "2", "velha"), linha(idEm(hoje - 1000), "2", "a"), linha(idEm(hoje), "2", "b")]),
      conta,
      () => null,
      Date.now() + 1,
    );
    expect(mostrados.map((i) => (i.tipo === "mensagem" ? [i.m.texto, i.dia !== null, i.compacta] : null))).toEqual([
      ["velha", true, false],
      ["a", true, false],
      ["b", false, true],
    ]);
  });
});

describe("actions sent from the page", () => {
  it("read back as the actions they are", () => {
    const linhas = [
      linha("10", "1", "oi"),
      linha("11", "1", textoDaAcao({ tipo: "editar", alvo: "10", texto: "oi, \"gente\"" })),
      linha("12", "2", textoDaAcao({ tipo: "reagir", alvo: "10", emoji: "🐸", sim: true })),
      linha("13", "1", textoDaAcao({ tipo: "reagir", alvo: "10", emoji: "🐸", sim: true })),
    ];
    const [m] = aplicarAcoes(linhas);
    expect([m!.editada, [...m!.reacoes.get("🐸")!]]).toEqual(['oi, "gente"', ["2", "1"]]);
    expect(rotuloDaReacao("🐸", m!.reacoes.get("🐸")!, "1", (c) => (c === "2" ? "Bruna" : c))).toBe("🐸: Bruna, você · 2 reações");
    expect(aplicarAcoes([...linhas, linha("14", "1", textoDaAcao({ tipo: "apagar", alvo: "10" }))])[0]!.apagada).toBe(true);
  });
});

describe("read marks", () => {
  const linhas = [linha("10", "2", "oi"), linha("11", "1", "olá"), linha("11.0", "1", "aparelho_novo", { aviso: true })];
  it.each([
    { caso: "the last message that is no notice", marcada: null, pedido: false, ate: "11" },
    { caso: "nothing new since the last mark", marcada: "11", pedido: false, ate: null },
    { caso: "a newer message than the last mark", marcada: "10", pedido: false, ate: "11" },
    { caso: "never for a request", marcada: null, pedido: true, ate: null },
  ])("$caso", ({ marcada, pedido, ate }) => {
    expect(marcaDeLeitura(linhas, marcada, pedido)).toBe(ate);
  });

  it("has nothing to mark with notices alone", () => {
    expect(marcaDeLeitura([linha("1.0", "1", "este_aparelho_entrou", { aviso: true })], null, false)).toBeNull();
  });
});
