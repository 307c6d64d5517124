"use client";
// "/diagnostico": a developer page with a client core and a realtime client
// of its own, apart from the page shell's, driven by hand and logged.
import { useEffect, useRef, useState } from "react";
import { BASE_DA_API, ENDERECO_DO_GATEWAY } from "@/fundacao/config";
import { useSessao } from "@/fundacao/sessao";
import { ConexaoDoGateway, INTENTS_DA_PAGINA, type AvisoDoGateway, type EstadoDaConexao } from "@/gateway";
import { NucleoDoCliente } from "@/nucleo";
import { Botao } from "@/fundacao/kit";
import { Campo } from "../componentes/Pecas";
import { acrescentar, horaLocal, type LinhaDoRegistro } from "./regras";
import "./paginas.css";

const PALAVRAS_DO_ESTADO: Record<EstadoDaConexao, string> = {
  ocioso: "Desconectado",
  conectando: "Conectando…",
  identificando: "Autenticando…",
  pronto: "Conectado",
  esperando: "Reconectando…",
  recusado: "A credencial não serve",
};

function linhaDoAviso(aviso: AvisoDoGateway): string | null {
  switch (aviso.tipo) {
    case "estado": return `estado → ${aviso.estado}`;
    case "pronta": return `sessão pronta · conta ${aviso.conta}`;
    case "evento": return `evento ${aviso.evento}`;
    case "precisa_login": return "o núcleo pediu login";
    case "envio": return `envio ${aviso.nonce} → ${aviso.situacao.tipo}`;
    case "confirmada": return `envio ${aviso.nonce} confirmado como ${aviso.mensagem}`;
    default: return null;
  }
}

type Carga = { tipo: "carregando" } | { tipo: "pronta" } | { tipo: "falhou"; erro: string };

export function PaginaDiagnostico() {
  const { conta } = useSessao();
  const [carga, setCarga] = useState<Carga>({ tipo: "carregando" });
  const [estado, setEstado] = useState<EstadoDaConexao>("ocioso");
  const [linhas, setLinhas] = useState<LinhaDoRegistro[]>([]);
  const [token, setToken] = useState("");
  const conexao = useRef<ConexaoDoGateway | null>(null);

  useEffect(() => {
    let vivo = true;
    let nucleo: NucleoDoCliente | null = null;
    let n = 0;
    const anotar = (texto: string) => setLinhas((atuais) => acrescentar(atuais, { n: ++n, hora: horaLocal(new Date()), texto }));
    NucleoDoCliente.abrir().then((aberto) => {
      if (!vivo) {
        aberto.encerrar();
        return;
      }
      nucleo = aberto;
      anotar("núcleo carregado");
      conexao.current = new ConexaoDoGateway(aberto, { gateway: ENDERECO_DO_GATEWAY, api: BASE_DA_API }, (aviso) => {
        if (aviso.tipo === "estado") setEstado(aviso.estado);
        const linha = linhaDoAviso(aviso);
        if (linha !== null) anotar(linha);
      });
      setCarga({ tipo: "pronta" });
    }, (erro: unknown) => {
      if (vivo) setCarga({ tipo: "falhou", erro: erro instanceof Error ? erro.message : String(erro) });
    });
    return () => {
      vivo = false;
      // The connection goes before the library instance it feeds.
      conexao.current?.encerrar();
      conexao.current = null;
      nucleo?.encerrar();
    };
  }, []);

  const limpo = token.trim();
  return (
    <main className="paginas-texto paginas-diagnostico">
      <h1>Diagnóstico do núcleo</h1>
      <p>O núcleo do cliente, compilado para WebAssembly, conduz a conexão: ele decide quando conectar, autenticar e reconectar. Reconectar é normal e aparece aqui como tal.</p>
      {carga.tipo === "falhou" ? (
        <div role="alert" className="estado estado--falha">
          <p className="estado__titulo">O núcleo não carregou. Rode <code>web/wasm/construir-wasm</code> e recarregue.</p>
          <p className="estado__linha"><code>{carga.erro}</code></p>
        </div>
      ) : null}
      <dl className="paginas-dados">
        <div>
          <dt>Estado da conexão</dt>
          <dd><span className={`paginas-ponto paginas-ponto--${estado}`} aria-hidden="true" /> {PALAVRAS_DO_ESTADO[estado]}</dd>
        </div>
        {conta !== null ? <div><dt>Conta</dt><dd><code>{conta}</code></dd></div> : null}
      </dl>
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        if (limpo !== "") conexao.current?.conectar(limpo, INTENTS_DA_PAGINA);
      }}>
        <Campo rotulo="Token de acesso" type="password" autoComplete="off" placeholder="cole aqui o token que /auth/login devolveu"
          value={token} onChange={(e) => setToken(e.target.value)} />
        <div className="paginas-botoes">
          <Botao variante="principal" type="submit"
            indisponivel={carga.tipo !== "pronta" ? "O núcleo ainda não carregou." : limpo === "" ? "Cole o token primeiro." : null}>
            Conectar
          </Botao>
          <Botao indisponivel={carga.tipo !== "pronta" ? "O núcleo ainda não carregou." : null}
            onClick={() => conexao.current?.desconectar()}>Desconectar</Botao>
        </div>
      </form>
      <section aria-labelledby="diagnostico-registro">
        <h2 id="diagnostico-registro">O que o núcleo decidiu</h2>
        {linhas.length === 0 ? <p className="config-nota">Nada ainda. Conecte para ver a máquina rodar.</p> : (
          <ol className="paginas-registro" aria-live="polite">
            {linhas.map((l) => <li key={l.n}><time>{l.hora}</time> {l.texto}</li>)}
          </ol>
        )}
      </section>
    </main>
  );
}
