// The library's boundary as the page sees it: the real .wasm in node.
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const pasta = process.env.PIRELA_NUCLEO_GERADO ?? path.resolve(__dirname, "../../../web/src/nucleo/gerado");

let m: any;
beforeAll(async () => {
  const { default: criar } = await import(path.join(pasta, "tuq_client_wasm.js"));
  m = await criar({ wasmBinary: fs.readFileSync(path.join(pasta, "tuq_client_wasm_bg.wasm")) });
});

function zeros(mensagem: string): number {
  const d = createHash("sha256").update(mensagem).digest();
  let n = 0;
  for (const b of d) {
    if (b === 0) {
      n += 8;
      continue;
    }
    n += Math.clz32(b) - 24;
    break;
  }
  return n;
}

function primeiroQuePassa(desafio: string, bits: number, de: bigint, quantos: number): bigint | undefined {
  for (let k = 0n; k < BigInt(quantos); k++) if (zeros(`${desafio}:${de + k}`) >= bits) return de + k;
  return undefined;
}

test("exports the operations by name", () => {
  for (const nome of ["cliente", "cliente_novo", "cliente_despachar", "cliente_marcacao", "procurar_prova", "testar_automod", "validar_campo"])
    expect(typeof m[nome]).toBe("function");
});

describe("cliente", () => {
  it.each([0n, 1n, 2n ** 63n, 2n ** 64n - 1n])("takes the BigInt seed %s", (semente) => {
    const c = new m.cliente(semente);
    expect(JSON.parse(c.marcacao("**a**"))).toEqual([{ tipo: "negrito", dados: [{ tipo: "texto", dados: "a" }] }]);
    c.delete();
    const d = m.cliente_novo(semente);
    expect(JSON.parse(m.cliente_marcacao(d, "a\nb"))).toHaveLength(3);
    d.delete();
  });

  test("refuses a number as seed", () => {
    expect(() => new m.cliente(5)).toThrow(TypeError);
  });

  test("despachar throws the JSON reader's message as an Error", () => {
    const c = new m.cliente(7n);
    let erro: unknown;
    try {
      c.despachar("{op:");
    } catch (e) {
      erro = e;
    }
    expect(erro).toBeInstanceOf(Error);
    expect((erro as Error).message).toMatch(/parse error/);
    expect(JSON.parse(c.despachar('{"op":"sessao","dados":{"tipo":"desconectar"}}'))).toBeInstanceOf(Array);
    c.delete();
  });

  test("despachar refuses an input nested past 512 levels, 100,000 deep too, and reads one at the limit", () => {
    const c = new m.cliente(7n);
    for (const t of ["{\"op\":\"sessao\",\"dados\":{\"tipo\":\"conectar\",\"dados\":{\"token\":\"t\",\"intents\":0}}}", '{"op":"abriu"}',
      '{"op":"quadro","dados":{"op":"hello","intervalo_ms":1000,"sessao":"s"}}', '{"op":"quadro","dados":{"op":"ready","conta":"1"}}'])
      c.despachar(t);
    const evento = (n: number) => `{"op":"quadro","dados":{"op":"evento","evento":"x","seq":1,"dados":${"[".repeat(n)}${"]".repeat(n)}}}`;
    for (const n of [511, 100_000]) expect(() => c.despachar(evento(n))).toThrow(/aninhada além de 512 níveis/);
    // Two levels of envelope: the whole input at 512.
    const saidas = JSON.parse(c.despachar(evento(510)));
    expect(JSON.stringify(saidas[0].dados.dados.dados.dados)).toBe("[".repeat(510) + "]".repeat(510));
    c.delete();
  });

  test("lone surrogates become U+FFFD without eating their neighbour", () => {
    const c = new m.cliente(1n);
    expect(JSON.parse(c.marcacao("\uD800a\uDC00"))).toEqual([{ tipo: "texto", dados: "\uFFFDa\uFFFD" }]);
    expect(JSON.parse(c.marcacao("😀**b**"))[0]).toEqual({ tipo: "texto", dados: "😀" });
    c.delete();
  });

  test("megabytes of text come back whole", () => {
    const c = new m.cliente(1n);
    const texto = "palavra ".repeat(300_000);
    expect(JSON.parse(c.marcacao(texto))[0].dados).toBe(texto);
    c.delete();
  });
});

describe("procurar_prova", () => {
  test("answers the smallest passing nonce, as node's SHA-256 finds it", () => {
    for (const bits of [4, 8, 12]) {
      const r = m.procurar_prova("desafio-ç", bits, 0, 100000);
      expect(BigInt(r)).toBe(primeiroQuePassa("desafio-ç", bits, 0n, 100000));
    }
  });

  it.each([
    { caso: "difficulty 0 answers the start", args: ["a", 0, 7, 1], r: 7 },
    { caso: "256 counts as 0", args: ["a", 256, 7, 1], r: 7 },
    { caso: "-256 counts as 0", args: ["a", -256, 7, 1], r: 7 },
    { caso: "2^32 counts as 0", args: ["a", 2 ** 32, 3, 1], r: 3 },
    { caso: "count 0 tests nothing", args: ["a", 0, 7, 0], r: undefined },
    { caso: "NaN start is 0", args: ["a", 0, NaN, 1], r: 0 },
    { caso: "negative start is 0", args: ["a", 0, -5.5, 1], r: 0 },
    { caso: "fraction truncates", args: ["a", 0, 41.99, 1], r: 41 },
    { caso: "start past 2^64-1 saturates and 2^64-1 is never tested", args: ["a", 0, 2 ** 64, 5], r: undefined },
    { caso: "infinite start saturates", args: ["a", 0, Infinity, 5], r: undefined },
    { caso: "a count past 2^32 wraps like a u32", args: ["a", 0, 9, 2 ** 32 + 1], r: 9 },
    { caso: "a large start comes back as a double", args: ["a", 0, 2 ** 64 - 2048, 1], r: 2 ** 64 - 2048 },
  ])("$caso", ({ args, r }) => {
    expect(m.procurar_prova(...args)).toBe(r);
  });

  test("a window running past 2^64-1 ends there", () => {
    // 255 bits never pass: the tail is searched up to 2^64-2 and the call returns.
    expect(m.procurar_prova("fim", 255, 2 ** 64 - 2048, 4000)).toBeUndefined();
  });

  test("nonces above 2^53 are rounded to the nearest double", () => {
    const inicio = 2n ** 60n;
    const esperado = primeiroQuePassa("x", 3, inicio, 1000)!;
    expect(m.procurar_prova("x", 3, Number(inicio), 1000)).toBe(Number(esperado));
  });
});

describe("validar_campo", () => {
  it.each([
    ["email", "", "E-mail vazio."],
    ["email", "eu@exemplo.com", undefined],
    ["nome_de_exibicao", "\u200B\u200B", "O nome fica vazio sem os caracteres invisíveis."],
    ["cpf", "111.111.111-11", "Confira o CPF: os números não fecham."],
    ["username", "Maria_Silva", undefined],
  ])("%s %j", (campo, valor, mensagem) => {
    expect(m.validar_campo(campo, valor)).toBe(mensagem);
  });

  test("an unknown field throws an Error with the library's text", () => {
    let erro: unknown;
    try {
      m.validar_campo("idade", "3");
    } catch (e) {
      erro = e;
    }
    expect(erro).toBeInstanceOf(Error);
    expect((erro as Error).message).toBe("campo desconhecido: idade");
    // The library still works after a throw.
    expect(m.validar_campo("email", "")).toBe("E-mail vazio.");
  });
});

describe("testar_automod", () => {
  test("answers JSON text with nivel and frase", () => {
    const r = JSON.parse(m.testar_automod("<@1><@2><@3><@4><@5><@&6>", ["spam_de_mencoes"], []));
    expect(r).toEqual({
      nivel: "bloqueio",
      frase: "Menções demais numa mensagem só — mencione no máximo 5 pessoas ou cargos.",
    });
  });

  test("array entries are read as strings; names that are not rules are ignored", () => {
    const r = JSON.parse(m.testar_automod("o número 12 aqui", [5, null, "termos", {}], [12]));
    expect(r.nivel).toBe("bloqueio");
    expect(JSON.parse(m.testar_automod("oi", "termos" as any, undefined as any)).nivel).toBe("ok");
  });

  test("aviso carries the hidden text", () => {
    const r = JSON.parse(m.testar_automod("cpf 529.982.247-25", ["dados_pessoais"], []));
    expect(r).toEqual({
      nivel: "aviso",
      frase: "Dados pessoais detectados — o trecho seria ocultado antes de a mensagem ir para o canal.",
      texto: "cpf [dado oculto]",
    });
  });
});

test("any page string survives every export", () => {
  const pecas = ["**", "_", "`", "```", "[", "](", ")", "https://x.co", "<@1>", ":qz_frevo:", "\n", "# ", "> ", "- ",
    "\uD800", "\uDC00", "\uD83D\uDE00", "\u200D", "\uFE0F", "529.982.247-25", "(11) 98765-4321", "@everyone", "\0", "é"];
  let estado = 12345;
  const aleatorio = (n: number) => {
    estado = (estado * 1103515245 + 12345) >>> 0;
    return estado % n;
  };
  const c = new m.cliente(3n);
  const campos = ["email", "username", "senha", "nome_de_exibicao", "telefone", "cpf", "sobre_mim", "status_emoji"];
  for (let i = 0; i < 2000; i++) {
    let s = "";
    for (let k = aleatorio(30); k > 0; k--) s += pecas[aleatorio(pecas.length)];
    expect(Array.isArray(JSON.parse(c.marcacao(s)))).toBe(true);
    expect(["ok", "aviso", "bloqueio"]).toContain(JSON.parse(m.testar_automod(s, ["termos", "links", "dados_pessoais", "spam_de_mencoes"], [s.slice(0, 10), "ab"])).nivel);
    const r = m.validar_campo(campos[aleatorio(campos.length)], s);
    expect(r === undefined || (typeof r === "string" && r.endsWith("."))).toBe(true);
  }
  c.delete();
});
