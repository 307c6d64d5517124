"use client";
// The assistant's conversation view: header with the conversations menu,
// the messages as they come, and the composer with the day's quota.
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useEffect, useId, useRef, useState } from "react";
import { Botao } from "@/fundacao/kit";
import { useCarrinhos } from "../api";
import {
  contextoDaResposta, cotaMostrada, enviarPergunta, erroDaPergunta, linhaDaConversa, useApagarConversa, useConversa, useConversas, useNovaConversa,
  ultimaResposta,
} from "../assistente";
import { fecharAssistente, useEstadoDaVitrine } from "../estado";
import type { CotaDoAssistente } from "../tipos";
import { PainelDeProdutos } from "./CatalogoDaConversa";
import { RespostaDoAssistente } from "./RespostaDoAssistente";

const DICA = "Diga o que você precisa — “um notebook para programação”, “celular com bateria boa até R$ 2.000” — e o assistente busca no catálogo, compara e explica.";

function MenuDeConversas({ acesso }: { acesso: string }) {
  const [aberto, setAberto] = useState(false);
  const conversas = useConversas(acesso);
  const aberta = useEstadoDaVitrine((s) => s.conversa);
  const abrir = useEstadoDaVitrine((s) => s.abrir);
  const apagar = useApagarConversa(acesso);
  const botao = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const id = useId();

  const itens = () => [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
  useEffect(() => {
    if (aberto) itens()[0]?.focus();
  }, [aberto]);
  const fechar = (devolverFoco: boolean) => {
    setAberto(false);
    if (devolverFoco) botao.current?.focus();
  };
  const teclas = (e: React.KeyboardEvent) => {
    const lista = itens();
    const i = lista.indexOf(document.activeElement as HTMLElement);
    const ir = (j: number) => { e.preventDefault(); lista[(j + lista.length) % lista.length]?.focus(); };
    if (e.key === "Escape") { e.preventDefault(); fechar(true); }
    else if (e.key === "ArrowDown") ir(i + 1);
    else if (e.key === "ArrowUp") ir(i - 1);
    else if (e.key === "Home") ir(0);
    else if (e.key === "End") ir(lista.length - 1);
  };
  const lidas = (conversas.data ?? []).slice(0, 8);
  return (
    <div className="vitrine-conversas">
      <button ref={botao} type="button" className="botao" aria-haspopup="menu" aria-expanded={aberto} aria-controls={aberto ? id : undefined}
              onClick={() => setAberto(!aberto)}>
        Conversas <span aria-hidden="true">▾</span>
      </button>
      {aberto ? (
        <div ref={menu} id={id} role="menu" aria-label="Conversas" className="vitrine-conversas__menu" onKeyDown={teclas}
             onBlur={(e) => { if (!e.currentTarget.contains(e.relatedTarget as Node | null)) fechar(false); }}>
          {lidas.length === 0 ? <p>Nenhuma conversa ainda.</p> : lidas.map((c) => (
            <button key={c.id} type="button" role="menuitem" tabIndex={-1} aria-current={c.id === aberta ? "true" : undefined}
                    onClick={() => { abrir(c.id); fechar(true); }}>
              <span>{c.titulo || "Conversa sem título"}</span>
              <small>{linhaDaConversa(c)}</small>
            </button>
          ))}
          <p>Conversas somem 90 dias depois da última mensagem.</p>
          {aberta ? (
            <button type="button" role="menuitem" tabIndex={-1} className="vitrine-conversas__apagar"
                    onClick={() => { apagar.mutate(aberta); fechar(true); }}>
              Apagar esta conversa
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}

function Compositor({ cota, mandar }: { cota: CotaDoAssistente | null; mandar: (t: string) => boolean }) {
  const rascunho = useEstadoDaVitrine((s) => s.rascunho);
  const definirRascunho = useEstadoDaVitrine((s) => s.definirRascunho);
  const [texto, setTexto] = useState(rascunho ?? "");
  const [erro, setErro] = useState<string | null>(null);
  useEffect(() => {
    if (rascunho !== null) setTexto(rascunho);
  }, [rascunho]);
  const acabou = cota !== null && cota.restantes <= 0;
  const enviar = () => {
    if (acabou) return;
    const e = erroDaPergunta(texto);
    setErro(e);
    if (e) return;
    if (mandar(texto.trim())) {
      setTexto("");
      definirRascunho(null);
    }
  };
  return (
    <form className="vitrine-compositor" onSubmit={(e) => { e.preventDefault(); enviar(); }}>
      <textarea aria-label="Mensagem ao assistente" value={texto} disabled={acabou} rows={2}
                placeholder={acabou ? "As perguntas de hoje acabaram" : "Pergunte, refine ou peça para comparar…"}
                aria-invalid={erro ? true : undefined}
                onChange={(e) => setTexto(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
                    e.preventDefault();
                    enviar();
                  }
                }} />
      <Botao type="submit" variante="principal" indisponivel={acabou ? "As perguntas de hoje acabaram" : null}>Enviar</Botao>
      {erro ? <p role="alert" className="vitrine-alerta">{erro}</p> : null}
      {acabou ? (
        <p role="status">{`Você usou as ${cota.limite} perguntas de hoje. Elas voltam amanhã; a busca e o catálogo continuam.`}</p>
      ) : null}
      <p className="vitrine-compositor__cota">
        {cota ? <span className={cota.aviso ? "vitrine-tom--aviso" : undefined}>{`Hoje: ${cota.usadas} de ${cota.limite} perguntas`}</span> : null}
        {cota ? " · " : null}
        O assistente só cita produtos e preços do catálogo, conferidos agora. Comissão nunca muda a ordem.{" "}
        <Link href="/vitrine/score">Como o Score é calculado</Link>
      </p>
    </form>
  );
}

export function VistaDoAssistente({ acesso, cota: cotaDoStatus, estreita = false }: {
  acesso: string; cota: CotaDoAssistente | undefined; estreita?: boolean;
}) {
  const roteador = useRouter();
  const id = useEstadoDaVitrine((s) => s.conversa);
  const pendente = useEstadoDaVitrine((s) => s.pendente);
  const etapa = useEstadoDaVitrine((s) => s.etapa);
  const indisponivel = useEstadoDaVitrine((s) => s.indisponivel);
  const erroDoEnvio = useEstadoDaVitrine((s) => s.erroDoEnvio);
  const perguntaQueFalhou = useEstadoDaVitrine((s) => s.perguntaQueFalhou);
  const contexto = useEstadoDaVitrine((s) => s.contexto);
  const conversa = useConversa(acesso, id);
  const nova = useNovaConversa(acesso);
  const apagar = useApagarConversa(acesso);
  const carrinhos = useCarrinhos(true);
  const { mandar } = enviarPergunta(acesso);

  // An opened conversation's last answer sets the catalogue beside it.
  const lida = conversa.data;
  useEffect(() => {
    if (!lida) return;
    const ultima = ultimaResposta(lida);
    if (!ultima) return;
    const s = useEstadoDaVitrine.getState();
    if (s.respostaDoContexto === ultima.id) return;
    s.definirContexto(contextoDaResposta(ultima, s.patrocinados.get(ultima.id) ?? null));
  }, [lida]);

  const mensagens = lida?.mensagens ?? [];
  const itens = (carrinhos.data ?? []).reduce((t, c) => t + (Number.isFinite(c.itens) ? c.itens : 0), 0);
  const cota = cotaMostrada(lida?.cota, cotaDoStatus);
  const titulo = lida?.titulo ?? "";
  return (
    <section className="vitrine-assistente" aria-label="Assistente de compras">
      <header className="vitrine-assistente__topo">
        <button type="button" className="botao" aria-label="Voltar para a Vitrine" onClick={() => fecharAssistente(roteador)}>←</button>
        <div>
          <h2>Assistente de compras</h2>
          <p>
            {titulo || "Conversa nova"}
            <small>{titulo ? "Assistente de compras · " : ""}a conversa fica guardada por 90 dias</small>
          </p>
        </div>
        <Link href="/vitrine/carrinho">{itens > 0 ? `Carrinho (${itens})` : "Carrinho"}</Link>
        <MenuDeConversas acesso={acesso} />
        <Botao ocupado={nova.isPending} onClick={() => nova.mutate()}>+ Nova</Botao>
      </header>
      <div className="vitrine-assistente__aviso">
        <p>
          Não cifrada · guardada por 90 dias · não treina IA.
          {id ? <> <Botao ocupado={apagar.isPending} onClick={() => apagar.mutate(id)}>Apagar conversa</Botao></> : null}
        </p>
        <p>Esta conversa não é cifrada de ponta a ponta: o assistente precisa ler o que você escreve. Ela não treina modelo de IA, e você pode apagá-la.</p>
      </div>
      <div className="vitrine-assistente__mensagens" role="log" aria-live="polite" aria-label="Conversa">
        {mensagens.length === 0 && pendente === null ? <p className="vitrine-assistente__dica">{DICA}</p> : null}
        {mensagens.map((m) => m.autor === "pessoa" ? (
          <p key={m.id} className="vitrine-assistente__pessoa"><strong>Você: </strong>{m.texto}</p>
        ) : (
          <RespostaDoAssistente key={m.id} mensagem={m} conversa={id} mandar={mandar} />
        ))}
        {pendente !== null ? <p className="vitrine-assistente__pessoa"><strong>Você: </strong>{pendente}</p> : null}
        {etapa !== null ? (
          <p className="vitrine-assistente__etapa" aria-busy="true">
            <span className="vitrine-girando" role="img" aria-label="O assistente está conferindo" />
            {etapa.replace(/…$/, "")}
          </p>
        ) : null}
        {indisponivel ? <p role="status" className="vitrine-assistente__indisponivel">{indisponivel}</p> : null}
        {erroDoEnvio ? (
          <p role="alert" className="vitrine-alerta">
            {erroDoEnvio}
            {perguntaQueFalhou ? <> <Botao onClick={() => mandar(perguntaQueFalhou)}>Tentar de novo</Botao></> : null}
          </p>
        ) : null}
      </div>
      {estreita && contexto.length > 0 ? <PainelDeProdutos acesso={acesso} /> : null}
      <Compositor cota={cota} mandar={mandar} />
    </section>
  );
}
