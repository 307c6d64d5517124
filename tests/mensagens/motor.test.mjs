// The encrypted direct messages between real devices: each device is a
// headless Chromium context with its own database, running the engine and
// the encryption library against the stand-in API's direct-message service.
// Run: node --test tests/mensagens/motor.test.mjs (needs the built library
// in web/src/nucleo/gerado or PIRELA_E2EE_GERADO).
import assert from "node:assert/strict";
import { after, before, describe, it } from "node:test";
import { iniciarCena, textos } from "./apoio.mjs";

const ILEGIVEL = "Esta mensagem não pode ser lida neste aparelho.";

let cena;
before(async () => {
  cena = await iniciarCena();
});
after(async () => {
  await cena?.fechar();
});

/** Two accounts with two devices each, in one conversation every device has joined. */
async function conversaDeQuatro(a = "1", b = "2") {
  const [a1, a2, b1, b2] = await Promise.all([cena.aparelho(a), cena.aparelho(a), cena.aparelho(b), cena.aparelho(b)]);
  const { dm } = await a1.ok("criar_dm", a1.acesso, a, b);
  for (const x of [a1, a2, b1, b2]) assert.equal((await x.sincronizar(dm)).situacao, "dentro");
  return { dm, a1, a2, b1, b2, todos: [a1, a2, b1, b2] };
}

describe("encrypted direct messages between devices", () => {
  it("two accounts with two devices each read each other, in order and with the right authors", async () => {
    const c = await conversaDeQuatro("11", "12");
    await c.a1.enviar(c.dm, "olá de a1");
    await c.b2.sincronizar(c.dm);
    await c.b2.enviar(c.dm, "oi de b2");
    await c.a2.sincronizar(c.dm);
    await c.a2.enviar(c.dm, "e a2 também");
    const codigos = new Set();
    for (const x of c.todos) {
      const s = await x.sincronizar(c.dm);
      codigos.add(s.codigo);
      assert.deepEqual(textos(s.mensagens), [
        ["11", "olá de a1"],
        ["12", "oi de b2"],
        ["11", "e a2 também"],
      ]);
      // Ids are above 2^53: the order holds only if they compare as integers.
      assert.ok(s.mensagens.every((l) => BigInt(l.id.split(".")[0]) > 2n ** 53n));
    }
    assert.equal(codigos.size, 1);
    assert.match([...codigos][0], /^\d{5}( \d{5}){5}$/);
  });

  it("a conversation the server throttles is created once a proof of work goes with the same request", async () => {
    const [a, b] = [await cena.aparelho("91"), await cena.aparelho("92")];
    cena.servico.exigirProva = true;
    cena.api.regra({ metodo: "GET", caminho: "/auth/challenge", status: 200, corpo: { desafio: "d3safio", dificuldade: 4 } });
    try {
      const { dm } = await a.ok("criar_dm", a.acesso, "91", "92");
      const pedidos = cena.api.requisicoes().filter((r) => r.metodo === "POST" && r.caminho === "/users/@me/dms" && r.corpo.includes('"alvo":"92"'));
      const prova = (r) => r.cabecalhos.find(([k]) => k.toLowerCase() === "x-tuq-prova")?.[1] ?? null;
      assert.equal(pedidos.length, 2);
      assert.equal(prova(pedidos[0]), null);
      assert.match(prova(pedidos[1]), /^d3safio:\d+$/);
      assert.equal(pedidos[1].corpo, pedidos[0].corpo);
      assert.equal((await b.sincronizar(dm)).situacao, "dentro");
    } finally {
      cena.servico.exigirProva = false;
      cena.api.limpar();
    }
  });

  it("a device removed from the account stops reading the conversation", async () => {
    const c = await conversaDeQuatro("21", "22");
    const b2 = await c.b2.dispositivo();
    await c.b1.ok("remover_aparelho", c.b1.acesso, b2);
    const s = await c.b1.sincronizar(c.dm);
    assert.ok(s.mensagens.some((l) => l.aviso && l.texto === "aparelho_saiu"));
    await c.a1.sincronizar(c.dm);
    await c.a1.enviar(c.dm, "depois da remoção");
    await c.b2.chamar("sincronizar_dm", c.b2.acesso, "22", c.dm);
    assert.ok(!textos(await c.b2.linhas(c.dm)).some(([, t]) => t === "depois da remoção"));
    for (const x of [c.a2, c.b1]) {
      assert.deepEqual(textos((await x.sincronizar(c.dm)).mensagens).at(-1), ["21", "depois da remoção"]);
    }
  });

  it("a lost answer after a send spends its key: the next message still decrypts everywhere", async () => {
    const c = await conversaDeQuatro("31", "32");
    cena.servico.perderProximaResposta = true;
    const perdida = await c.a1.chamar("enviar_dm", c.a1.acesso, "31", c.dm, "resposta perdida");
    assert.ok("erro" in perdida);
    await c.a1.enviar(c.dm, "a seguinte");
    for (const x of [c.a2, c.b1, c.b2]) {
      const t = textos((await x.sincronizar(c.dm)).mensagens);
      assert.deepEqual(t, [
        ["31", "resposta perdida"],
        ["31", "a seguinte"],
      ]);
    }
  });
  it("a commit the server accepted stays applied when a later step of the synchronisation fails", async () => {
    const c = await conversaDeQuatro("71", "72");
    const a3 = await cena.aparelho("71");
    // a1 adds the new device; publishing the GroupInfo after it fails once.
    cena.api.regra({ metodo: "PUT", prefixo: "/dms/", status: 500, corpo: { code: "INTERNAL" }, vezes: 1 });
    const falhou = await c.a1.chamar("sincronizar_dm", c.a1.acesso, "71", c.dm);
    assert.equal(falhou.codigo, "INTERNAL");
    await c.b1.sincronizar(c.dm);
    await c.b1.enviar(c.dm, "depois do commit");
    for (const x of [c.a1, a3]) {
      const s = await x.sincronizar(c.dm);
      assert.equal(s.situacao, "dentro");
      assert.deepEqual(textos(s.mensagens).at(-1), ["72", "depois do commit"]);
    }
  });
  it("a device added by a member while it joins from outside takes the Welcome instead of joining twice", async () => {
    const c = await conversaDeQuatro("81", "82");
    const a3 = await cena.aparelho("81");
    const id = await a3.dispositivo();
    const g = cena.servico.dms.get(c.dm).grupos.get(1);
    const velha = { geracao: 1, epoca: g.infoEpoca, group_info: g.info };
    await c.b1.sincronizar(c.dm); // b1 adds a3 in this epoch
    // a3 looked for Welcomes just before, and read the GroupInfo of the epoch b1 took.
    cena.api.regra({ metodo: "GET", caminho: `/e2ee/devices/${id}/welcomes`, status: 200, corpo: [], vezes: 1 });
    cena.api.regra({ metodo: "GET", caminho: `/dms/${c.dm}/mls/group-info`, status: 200, corpo: velha, vezes: 1 });
    assert.equal((await a3.sincronizar(c.dm)).situacao, "dentro");
    assert.ok(!cena.servico.dms.get(c.dm).mensagens.some((m) => m.dispositivo === id), "a3 committed its own join");
    await c.b2.sincronizar(c.dm);
    await c.b2.enviar(c.dm, "para os cinco");
    assert.deepEqual(textos((await a3.sincronizar(c.dm)).mensagens).at(-1), ["82", "para os cinco"]);
  });
});

describe("a server that relabels messages", () => {
  const casos = [
    {
      nome: "naming another device of the author makes the message unreadable",
      reescrever: (m, outro) => ({ ...m, dispositivo: outro }),
      esperado: ["", ILEGIVEL],
    },
    {
      nome: "naming another author is ignored: the author is the authenticated device's account",
      reescrever: (m) => ({ ...m, autor: "999" }),
      esperado: ["42", "quem escreveu?"],
    },
  ];
  for (const caso of casos) {
    it(caso.nome, async () => {
      const c = await conversaDeQuatro("41", "42");
      const [b1, b2] = [await c.b1.dispositivo(), await c.b2.dispositivo()];
      await c.b1.enviar(c.dm, "quem escreveu?");
      cena.servico.reescrever = (dm, m) => (dm === c.dm && m.dispositivo === b1 ? caso.reescrever(m, b2) : m);
      try {
        const linhas = (await c.a1.sincronizar(c.dm)).mensagens;
        assert.deepEqual(textos(linhas), [caso.esperado]);
      } finally {
        cena.servico.reescrever = null;
      }
    });
  }
});

describe("history between the account's own devices", () => {
  it("a third device joins the conversation and reads the history through the account channel", async () => {
    const c = await conversaDeQuatro("51", "52");
    await c.a1.enviar(c.dm, "antiga 1");
    await c.b1.sincronizar(c.dm);
    await c.b1.enviar(c.dm, "antiga 2");
    await c.a1.sincronizar(c.dm);
    const canal = await c.a1.ok("canal_da_conta", c.a1.acesso, "51");
    assert.equal(await c.a1.ok("importar_do_canal", c.a1.acesso, "51", canal), 0);
    assert.equal(await c.a2.ok("importar_do_canal", c.a2.acesso, "51", await c.a2.ok("canal_da_conta", c.a2.acesso, "51")), 0);

    const a3 = await cena.aparelho("51");
    assert.equal(await a3.ok("canal_da_conta", a3.acesso, "51"), canal);
    // a1 adds the new device to the channel and sends it the history.
    await c.a1.ok("importar_do_canal", c.a1.acesso, "51", canal);
    assert.equal(await a3.ok("importar_do_canal", a3.acesso, "51", canal), 2);
    assert.deepEqual(textos(await a3.linhas(c.dm)), [
      ["51", "antiga 1"],
      ["52", "antiga 2"],
    ]);
    assert.deepEqual(await a3.linhas(canal), []);

    // In the conversation itself a member adds it; then it reads what comes next.
    await c.b2.sincronizar(c.dm);
    assert.equal((await a3.sincronizar(c.dm)).situacao, "dentro");
    await c.b2.enviar(c.dm, "nova");
    assert.deepEqual(textos((await a3.sincronizar(c.dm)).mensagens).at(-1), ["52", "nova"]);
  });

  it("backup and restore with the recovery key, typed loosely", async () => {
    const c = await conversaDeQuatro("61", "62");
    await c.b1.enviar(c.dm, "guardada no cofre");
    await c.a1.sincronizar(c.dm);
    const chave = await c.a1.ok("nova_chave", c.a1.acesso, "61");
    assert.match(chave, /^[A-HJ-NP-Z2-9]{4}(-[A-HJ-NP-Z2-9]{4}){12}$/);
    assert.deepEqual(await c.a1.ok("estado_do_backup", c.a1.acesso, "61"), { chaveAqui: true, cofreNoServidor: true });

    const novo = await cena.aparelho("61");
    const errada = await novo.chamar("restaurar_backup", novo.acesso, "61", chave.replace(/^..../, "AAAA"));
    assert.equal(errada.erro, "a chave de recuperação não confere");
    assert.deepEqual(await novo.ok("mensagens_da_conta", "61"), []);
    const frouxa = ` ${chave.toLowerCase().replaceAll("-", " ")} `;
    const n = await novo.ok("restaurar_backup", novo.acesso, "61", frouxa);
    assert.equal(n, (await c.a1.linhas(c.dm)).length);
    assert.deepEqual(textos(await novo.linhas(c.dm)), [["62", "guardada no cofre"]]);
    assert.deepEqual(await novo.ok("estado_do_backup", novo.acesso, "61"), { chaveAqui: true, cofreNoServidor: true });
  });
});
