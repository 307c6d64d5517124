// The whole device story through the real .wasm, as the page drives it: two
// accounts with two devices each, every device living only as its exported
// bytes between operations.
import type { aparelho as Aparelho, ModuloE2ee } from "@/e2ee";
import { carregarDireto } from "./apoio";

let m: ModuloE2ee;
beforeAll(async () => {
  m = await carregarDireto();
});

// Each device's state between operations, as the page keeps it.
const estados = new Map<string, Uint8Array>();

function com<T>(dispositivo: string, f: (a: Aparelho) => T): T {
  const guardado = estados.get(dispositivo);
  const a = guardado ? m.aparelho.importar(guardado) : new m.aparelho(dispositivo);
  try {
    return f(a);
  } finally {
    estados.set(dispositivo, a.exportar());
    a.free();
  }
}

const G = "900.0";
const TODOS = ["a1", "a2", "b1", "b2"];

function falha(f: () => unknown): string {
  try {
    f();
  } catch (e) {
    expect(e).toBeInstanceOf(Error);
    return (e as Error).message;
  }
  return "(sem erro)";
}

function codigos(dispositivos: string[]): Set<string> {
  return new Set(dispositivos.map((d) => com(d, (a) => a.codigoDeVerificacao(G))));
}

test("two accounts, two devices each: open, join, add, remove, external join, messages", () => {
  const pacotes = Object.fromEntries(TODOS.map((d) => [d, com(d, (a) => a.pacoteDeChave())]));
  expect(Buffer.from(pacotes.a2!, "base64").toString("base64")).toBe(pacotes.a2);

  // a1 opens the conversation with its own second device and b1.
  const welcome = com("a1", (a) => a.abrirConversa(G, [pacotes.a2!, pacotes.b1!]));
  for (const d of ["a2", "b1"]) expect(com(d, (a) => a.entrar(welcome))).toBe(true);
  expect(com("b1", (a) => a.identidades(G))).toEqual(["a1", "a2", "b1"]);
  expect(com("b1", (a) => a.epoca(G))).toBe(1);
  expect(codigos(["a1", "a2", "b1"]).size).toBe(1);
  const codigoDeTres = com("a1", (a) => a.codigoDeVerificacao(G));
  expect(codigoDeTres).toMatch(/^\d{5}( \d{5}){5}$/);

  // b1 adds b2; the pending commit can be dropped and made again.
  com("b1", (a) => {
    const solto = a.adicionar(G, [pacotes.b2!]);
    expect(solto.epoca).toBe(1);
    a.descartarAdicao(G);
    expect(a.epoca(G)).toBe(1);
    solto.free();
  });
  const adicao = com("b1", (a) => {
    const x = a.adicionar(G, [pacotes.b2!]);
    a.confirmarAdicao(G);
    expect(a.epoca(G)).toBe(2);
    const copia = { commit: x.commit, welcome: x.welcome, epoca: x.epoca };
    x.epoca = 99; // the page may write the fields
    expect(x.epoca).toBe(99);
    x.free();
    return copia;
  });
  expect(adicao.welcome).not.toBe("");
  for (const d of ["a1", "a2"]) {
    const r = com(d, (a) => a.receber(G, adicao.commit));
    expect(r).toBeInstanceOf(m.recebimento);
    expect({ tipo: r.tipo, entraram: r.entraram, texto: r.texto, remetente: r.remetente }).toEqual({
      tipo: "entraram",
      entraram: ["b2"],
      texto: undefined,
      remetente: "b1",
    });
    expect("texto" in r).toBe(false);
  }
  expect(com("b2", (a) => a.entrar(adicao.welcome))).toBe(true);
  expect(codigos(TODOS).size).toBe(1);
  expect(com("b2", (a) => a.codigoDeVerificacao(G))).not.toBe(codigoDeTres);

  // Messages from every device reach every other, naming the sender.
  for (const de of TODOS) {
    const texto = `oi de ${de} 🐙`;
    const cifrado = com(de, (a) => a.cifrar(G, texto));
    for (const para of TODOS.filter((d) => d !== de)) {
      const r = com(para, (a) => a.receber(G, cifrado));
      expect([r.tipo, r.texto, r.entraram, r.remetente]).toEqual(["texto", texto, [], de]);
    }
  }

  // a1 removes a2: a commit that only removes is "controle".
  const remocao = com("a1", (a) => {
    const x = a.remover(G, ["a2"]);
    expect(x.welcome).toBe("");
    a.confirmarAdicao(G);
    return x.commit;
  });
  for (const d of ["b1", "b2"]) {
    const r = com(d, (a) => a.receber(G, remocao));
    expect([r.tipo, r.entraram]).toEqual(["controle", []]);
  }
  expect(com("b2", (a) => a.identidades(G))).toEqual(["a1", "b1", "b2"]);
  com("a2", (a) => a.receber(G, remocao));
  expect(falha(() => com("a2", (a) => a.cifrar(G, "ainda?")))).not.toBe("(sem erro)");

  // a2 comes back by an external commit from the group's info.
  const info = com("b2", (a) => a.infoDoGrupo(G));
  com("a2", (a) => a.esquecerConversa(G));
  expect(com("a2", (a) => a.temConversa(G))).toBe(false);
  const externo = com("a2", (a) => a.entrarPorFora(info));
  for (const d of ["a1", "b1", "b2"]) {
    const r = com(d, (a) => a.receber(G, externo));
    expect([r.tipo, r.entraram, r.remetente]).toEqual(["entraram", ["a2"], "a2"]);
  }
  expect(codigos(TODOS).size).toBe(1);
  const ultima = com("a2", (a) => a.cifrar(G, "voltei"));
  expect(com("a1", (a) => a.decifrar(G, ultima))).toBe("voltei");
  // decifrar of a commit applies it and gives nothing.
  const outra = com("b1", (a) => {
    const x = a.remover(G, ["b2"]);
    a.confirmarAdicao(G);
    return x.commit;
  });
  expect(com("a1", (a) => a.decifrar(G, outra))).toBeUndefined();
  expect(com("a1", (a) => a.identidades(G))).toEqual(["a1", "a2", "b1"]);
});

test("refusals throw Error with the library's texts", () => {
  const a = new m.aparelho("x1");
  const b = new m.aparelho("x2");
  try {
    const welcome = a.abrirConversa("g", [b.pacoteDeChave()]);
    b.entrar(welcome);
    const info = a.infoDoGrupo("g");
    const casos: [() => unknown, string][] = [
      [() => b.receber("g", welcome), "o pacote não é do tipo esperado"],
      [() => b.receber("g", info), "o pacote não é do tipo esperado"],
      [() => a.entrar(info), "o pacote não é do tipo esperado"],
      [() => a.entrarPorFora(welcome), "o pacote não é do tipo esperado"],
      [() => a.remover("g", ["ninguém"]), "o pacote não é do tipo esperado"],
      [() => b.receber("g", "não é base64"), "base64 inválido"],
      [() => b.receber("g", "AAAA"), "bytes MLS malformados"],
      [() => a.adicionar("g", ["AAAA"]), "bytes MLS malformados"],
      [() => m.aparelho.importar(new Uint8Array([2])), "bytes MLS malformados"],
      [() => m.aparelho.importar([...a.exportar(), 0]), "bytes MLS malformados"],
      [() => b.cifrar("outra", "x"), "conversa desconhecida neste aparelho"],
      [() => b.decifrar("outra", "AAAA"), "conversa desconhecida neste aparelho"],
      [() => b.codigoDeVerificacao("outra"), "conversa desconhecida neste aparelho"],
      [() => b.cifrar("g", "meio par \ud83d"), "mensagem não é texto"],
    ];
    for (const [f, texto] of casos) expect(falha(f)).toBe(texto);
    // Nothing refused above changed the group: the next message still opens.
    expect(b.decifrar("g", a.cifrar("g", "ok"))).toBe("ok");
    expect(a.temConversa("outra")).toBe(false);
    a.esquecerConversa("outra");
  } finally {
    a.free();
    b.free();
  }
  expect(falha(() => a.epoca("g"))).toBe("aparelho já liberado");
  a.free(); // a second free does nothing
});

test("lists are copied and page values are read as strings", () => {
  const a = new m.aparelho(123 as unknown as string);
  const b = new m.aparelho("456");
  try {
    const lista = [b.pacoteDeChave()];
    const welcome = a.abrirConversa("g", lista);
    lista.length = 0;
    b.entrar(welcome);
    expect(a.identidades("g")).toEqual(["123", "456"]);
  } finally {
    a.free();
    b.free();
  }
});

describe("recovery key and vault", () => {
  test("a new key has 13 groups of the alphabet and opens what it seals in any spelling", () => {
    const k = m.novaChaveDeRecuperacao();
    expect(k).toMatch(/^([A-HJ-NP-Z2-9]{4}-){12}[A-HJ-NP-Z2-9]{3}[AS]$/);
    const cofre = m.selarHistorico(k, "histórico 🐙");
    expect(Buffer.from(cofre, "base64")[0]).toBe(1);
    for (const escrita of [k, k.toLowerCase(), k.replaceAll("-", " "), k.replaceAll("-", "")])
      expect(m.abrirHistorico(escrita, cofre)).toBe("histórico 🐙");
  });

  test.each([
    ["another key", () => m.novaChaveDeRecuperacao(), (c: string) => c, "a chave de recuperação não confere"],
    ["12 bytes", (k: string) => k, () => Buffer.alloc(12, 1).toString("base64"), "bytes MLS malformados"],
    ["13 bytes", (k: string) => k, () => Buffer.from([1, ...Array(12).fill(0)]).toString("base64"), "a chave de recuperação não confere"],
    ["a key with O", (k: string) => "O" + k.slice(1), (c: string) => c, "bytes MLS malformados"],
    ["a key one group short", (k: string) => k.slice(5), (c: string) => c, "bytes MLS malformados"],
    ["bad base64", (k: string) => k, (c: string) => c + "=", "base64 inválido"],
  ])("%s", (_nome, chave, cofre, texto) => {
    const k = m.novaChaveDeRecuperacao();
    const c = m.selarHistorico(k, "x");
    expect(falha(() => m.abrirHistorico((chave as (k: string) => string)(k), (cofre as (c: string) => string)(c)))).toBe(texto);
  });
});
