// A test bench: one piece of the servers area per "?peca=", inside the page's
// own data, session and toast providers, against the stand-in API.
import "@/fundacao/tema/tokens.css";
import "@/fundacao/tema/base.css";
import { useEffect, useState } from "react";
import { createRoot } from "react-dom/client";
import { ProvedorDeDados } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { ProvedorDeToast } from "@/fundacao/layout";
import { PortaoDaSessao, ProvedorDeSessao } from "@/fundacao/sessao";
import { ProvedorDeNucleo, type NoDeMarcacao } from "@/nucleo";
import { ChamadaGlobal } from "@/e2ee";
import {
  ConteudoMarcado, DialogoApelido, DialogoConvite, DialogoCriarServidor, DialogoDePermissoes, DialogoSairDoServidor,
  MenuDeContexto, ProvedorDeAutores, CONTEXTO_VAZIO, useItensDeCargos, type ItemDoMenu, PaginaDosCanais,
  PaginaDoServidor, RegistroDaDenuncia, PaginaDaTurma,
} from "@/servidores";

const q = new URLSearchParams(window.location.search);
const SERVIDOR = "100";

declare global {
  interface Window { __escolhas: string[] }
}
window.__escolhas = [];
const escolher = (nome: string) => () => window.__escolhas.push(nome);

function ComBotao({ rotulo, children }: { rotulo: string; children: (aberto: boolean, mudar: (a: boolean) => void) => React.ReactNode }) {
  const [aberto, setAberto] = useState(q.get("aberto") !== "0");
  return (
    <>
      <Botao onClick={() => setAberto(true)}>{rotulo}</Botao>
      {children(aberto, setAberto)}
    </>
  );
}

const ITENS: ItemDoMenu[] = [
  { rotulo: "Marcar como lido", icone: "check", fazer: escolher("lido") },
  { tipo: "separador" },
  { rotulo: "Convidar para o servidor", fazer: escolher("convidar") },
  { rotulo: "Criar categoria", indisponivel: "Só quem gerencia canais", fazer: escolher("categoria") },
  {
    tipo: "submenu", rotulo: "Notificações", itens: [
      { rotulo: "Todas as mensagens", marcada: false, fazer: escolher("tudo") },
      { rotulo: "Só menções", marcada: true, fazer: escolher("so_mencoes") },
      { rotulo: "Nada", marcada: false, fazer: escolher("nada") },
    ],
  },
  { tipo: "deslizante", rotulo: "Volume", valor: 100, minimo: 0, maximo: 200, aoMudar: (v) => window.__escolhas.push(`volume ${v}`) },
  { tipo: "nota", texto: "Quem modera vê o que você denuncia." },
  { tipo: "separador", titulo: "Perigo" },
  { rotulo: "Sair do servidor", perigosa: true, fazer: escolher("sair") },
];

const NOS: NoDeMarcacao[] = [
  { tipo: "texto", dados: "Veja " },
  { tipo: "link", dados: { texto: "o edital", url: "https://escola.exemplo.br/edital?x=1" } },
  { tipo: "texto", dados: " e " },
  { tipo: "link", dados: { texto: "a ajuda", url: "https://ajuda.exemplo.com/artigo" } },
];

function MenuDeCargos() {
  const cargos = useItensDeCargos(SERVIDOR, "7");
  const itens: ItemDoMenu[] = [{ rotulo: "Ver perfil", fazer: escolher("perfil") }, ...(cargos ? [cargos] : [])];
  return (
    <MenuDeContexto rotulo="Menu do membro" itens={itens}>
      <button type="button" className="alvo">Bia</button>
    </MenuDeContexto>
  );
}

function Peca() {
  switch (q.get("peca")) {
    case "convite":
      return <ComBotao rotulo="Convidar">{(a, m) => <DialogoConvite aberto={a} aoMudar={m} servidor={SERVIDOR} nomeDoServidor="Brejo" />}</ComBotao>;
    case "apelido":
      return <ComBotao rotulo="Mudar apelido">{(a, m) => <DialogoApelido aberto={a} aoMudar={m} servidor={SERVIDOR} nomeDoServidor="Brejo" />}</ComBotao>;
    case "sair":
      return <ComBotao rotulo="Sair">{(a, m) => <DialogoSairDoServidor aberto={a} aoMudar={m} servidor={SERVIDOR} nomeDoServidor="Brejo" />}</ComBotao>;
    case "criar":
      return (
        <ComBotao rotulo="Criar">
          {(a, m) => <DialogoCriarServidor aberto={a} aoMudar={m} aoCriar={(id) => window.__rotas.push(`criado ${id}`)} />}
        </ComBotao>
      );
    case "permissoes":
      return (
        <ComBotao rotulo="Ver permissões">
          {(a, m) => (
            <DialogoDePermissoes aberto={a} aoMudar={m} servidor={SERVIDOR} conta="7" nome="Bia"
              canais={[{ id: "1", nome: "geral", tipo: "texto" }, { id: "2", nome: "Sala", tipo: "voz" }, { id: "3", nome: "Aulas", tipo: "categoria" }]} />
          )}
        </ComBotao>
      );
    case "link":
      return (
        <ProvedorDeAutores valor={{ ...CONTEXTO_VAZIO, confiaveis: new Set((q.get("confiaveis") ?? "").split(",").filter(Boolean)) }}>
          <p><ConteudoMarcado nos={NOS} /></p>
        </ProvedorDeAutores>
      );
    case "cargos":
      return <MenuDeCargos />;
    case "menu":
      return (
        <div style={{ display: "grid", placeItems: "center", height: "100vh" }}>
          <MenuDeContexto rotulo="Menu do servidor" itens={ITENS}>
            <button type="button" className="alvo" style={{ width: 160, height: 60 }}>Brejo</button>
          </MenuDeContexto>
          <div style={{ height: 3000 }} />
        </div>
      );
    case "canais":
      // With the client core, so the gateway's events reach the page.
      // With the client core, so the gateway's events reach the page, and the
      // call layer that merges the rooms' events.
      return <ProvedorDeNucleo><ChamadaGlobal /><PaginaDosCanais /><RegistroDaDenuncia /></ProvedorDeNucleo>;
    case "servidor":
      // The settings page reads `id` and `secao` from the bench's own address.
      return <PaginaDoServidor />;
    case "turma":
      // The class page reads `servidor`, `turma` and `secao` from the bench's own address.
      return <PaginaDaTurma />;
    default:
      return <p>Peça desconhecida.</p>;
  }
}

// The libraries' runtime styles under the window's policy: a dialog and the
// bottom sheet open, then the page reports what applied and what was refused.
function Estilos() {
  const [dialogo, setDialogo] = useState(false);
  useEffect(() => {
    const recusas: string[] = [];
    document.addEventListener("securitypolicyviolation", (e) => recusas.push(`${e.violatedDirective} ${e.blockedURI}`));
    const esperar = (ms: number) => new Promise((ok) => setTimeout(ok, ms));
    void (async () => {
      await esperar(100);
      setDialogo(true);
      await esperar(400);
      const travou = getComputedStyle(document.body).overflow;
      const dialogoAberto = document.querySelector("[role=dialog]") !== null;
      setDialogo(false);
      await esperar(400);
      document.querySelector(".alvo")!.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, clientX: 10, clientY: 10 }));
      await esperar(700);
      const folha = document.querySelector<HTMLElement>("[data-vaul-drawer]");
      const r = {
        recusas,
        elementosDeEstilo: document.querySelectorAll("style").length,
        travouARolagem: travou,
        dialogoAberto,
        folha: folha ? getComputedStyle(folha).touchAction : null,
      };
      document.title = "R:" + JSON.stringify(r);
    })();
  }, []);
  return (
    <>
      <Dialogo aberto={dialogo} aoMudar={setDialogo} titulo="Teste">conteúdo</Dialogo>
      <MenuDeContexto rotulo="Menu" itens={[{ rotulo: "Um", fazer: () => {} }]}>
        <button type="button" className="alvo">alvo</button>
      </MenuDeContexto>
    </>
  );
}

createRoot(document.getElementById("raiz")!).render(q.get("peca") === "estilos" ? <Estilos /> : (
  <ProvedorDeDados>
    <ProvedorDeSessao>
      <ProvedorDeToast>
        <PortaoDaSessao>
          <Peca />
        </PortaoDaSessao>
      </ProvedorDeToast>
    </ProvedorDeSessao>
  </ProvedorDeDados>
));
