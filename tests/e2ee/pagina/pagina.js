// Two devices talk through the library in the browser, under a policy with
// no unsafe-eval; the outcome is left on window.resultado and, for engines
// driven from outside, in the title.
const violacoes = [];
document.addEventListener("securitypolicyviolation", (e) => violacoes.push(e.violatedDirective));

async function rodar() {
  const inicio = performance.now();
  const { default: criarE2ee } = await import("/gerado/tuq_e2ee_wasm.js");
  const m = await criarE2ee();
  const instanciado = performance.now() - inicio;
  const a = new m.aparelho("a1");
  const b = new m.aparelho("b1");
  try {
    b.entrar(a.abrirConversa("dm.1", [b.pacoteDeChave()]));
    const r = b.receber("dm.1", a.cifrar("dm.1", "olá do navegador"));
    let erro = "";
    try {
      b.receber("dm.1", "AAAA");
    } catch (e) {
      erro = e instanceof Error ? e.message : String(e);
    }
    const k = m.novaChaveDeRecuperacao();
    const c = m.aparelho.importar(a.exportar());
    const importado = c.identidades("dm.1");
    c.free();
    return {
      tipo: r.tipo,
      texto: r.texto,
      remetente: r.remetente,
      erro,
      codigos: [a.codigoDeVerificacao("dm.1"), b.codigoDeVerificacao("dm.1")],
      cofre: m.abrirHistorico(k.toLowerCase(), m.selarHistorico(k, "histórico")),
      importado,
      instanciado,
    };
  } finally {
    a.free();
    b.free();
  }
}

function acabar(resultado) {
  window.resultado = resultado;
  document.title = "R:" + JSON.stringify(resultado);
}

rodar().then(
  (r) => acabar({ ...r, violacoes }),
  (e) => acabar({ falha: String(e), violacoes }),
);
