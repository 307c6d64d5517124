"use client";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { useEffect, useRef, useState } from "react";
import { Icone, Logo, RostoDoPirela, type NomeDoIcone } from "@/fundacao/kit";
import { estadoDasBoasVindas } from "@/fundacao/layout";
import { passkeyDisponivel, useSessao, type FalhaDeEntrada } from "@/fundacao/sessao";
import { useEstreito, useNoDesktop } from "../ganchos";
import { destinoDepoisDeEntrar } from "../regras";
import { AbaCelular } from "./AbaCelular";
import { AbaEmail } from "./AbaEmail";
import { PainelDoQr } from "./PainelDoQr";
import { Botao } from "./Pecas";

export type Aba = "qr" | "celular" | "email";

const ROTULOS: Record<Aba, string> = { qr: "QR code pelo app", celular: "Número de celular", email: "E-mail" };

/**
 * Tabs on show and the one open. No QR tab below 760 px. On the desktop the
 * phone tab is left out: its calls go to the page's own origin, which there
 * is the shell's private one.
 */
export function abasDaEntrada(estreito: boolean, desktop: boolean, escolhida: Aba | null): { abas: Aba[]; aba: Aba } {
  const abas = (["qr", "celular", "email"] as Aba[]).filter((a) => !(a === "qr" && estreito) && !(a === "celular" && desktop));
  const padrao: Aba = estreito ? (desktop ? "email" : "celular") : "qr";
  return { abas, aba: escolhida !== null && abas.includes(escolhida) ? escolhida : padrao };
}

function Recursos({ itens }: { itens: [NomeDoIcone, string][] }) {
  return (
    <ul className="contas-recursos">
      {itens.map(([icone, texto]) => (
        <li key={texto}><Icone nome={icone} tamanho={20} /><span>{texto}</span></li>
      ))}
    </ul>
  );
}

function PainelDaMarca() {
  return (
    <aside className="contas-marca">
      <Logo altura={36} />
      <RostoDoPirela tamanho={168} className="contas-marca__rosto" />
      <h2 className="contas-marca__titulo">Converse com quem importa.</h2>
      <p className="contas-marca__linha">
        Simples, rápido e grátis para todo mundo. A mesma conta no celular e no computador — seu{" "}
        <span className="contas-destaque">@user</span> é a chave.
      </p>
      <Recursos itens={[
        ["headphones", "Conversas e servidores com canais de voz"],
        ["desktop", "Celular e computador com a mesma conta"],
        ["lock", "Criptografia ponta a ponta nas conversas pessoais"],
      ]} />
      <p className="contas-marca__rodape">LGPD · ECA Digital · Marco Civil — você controla o que compartilha.</p>
    </aside>
  );
}

function TelaDeBoasVindas({ aoEntrar }: { aoEntrar: () => void }) {
  return (
    <section className="contas-boas-vindas" aria-label="Boas-vindas">
      <RostoDoPirela tamanho={112} />
      <Logo altura={32} />
      <p className="contas-boas-vindas__linha">Converse com quem importa. Simples, rápido e grátis para todo mundo.</p>
      <Recursos itens={[
        ["smile", "Conversas rápidas, para qualquer idade"],
        ["hash", "Servidores, canais e salas de estudo no menu lateral"],
        ["lock", "Criptografia ponta a ponta nas conversas pessoais"],
      ]} />
      <Link href="/cadastro" className="contas-botao contas-botao--principal">Criar conta</Link>
      <Botao variante="secundario" onClick={aoEntrar}>Já tenho conta</Botao>
    </section>
  );
}

function LembrarSessao({ lembrar, definir }: { lembrar: boolean; definir: (v: boolean) => void }) {
  return lembrar ? (
    <p className="contas-lembrar">
      Computador compartilhado?{" "}
      <Botao variante="link" onClick={() => definir(false)}>Entre sem salvar a sessão</Botao>.
    </p>
  ) : (
    <p className="contas-lembrar">
      Esta sessão some quando você fechar o navegador.{" "}
      <Botao variante="link" onClick={() => definir(true)}>Salvar neste computador</Botao>
    </p>
  );
}

function EntrarComPasskey({ lembrar }: { lembrar: boolean }) {
  const { entrarComPasskey } = useSessao();
  const [ocupado, setOcupado] = useState(false);
  const [falha, setFalha] = useState<FalhaDeEntrada | null>(null);
  return (
    <div className="contas-passkey">
      <div className="contas-divisor" role="separator"><span>ou</span></div>
      <Botao variante="secundario" ocupado={ocupado} onClick={async () => {
        setOcupado(true);
        try {
          setFalha(await entrarComPasskey(lembrar));
        } finally {
          setOcupado(false);
        }
      }}>Entrar com chave de acesso (passkey)</Botao>
      {falha ? <p role="alert" className="contas-alerta">{falha.texto}</p> : null}
    </div>
  );
}

function PainelDeAcesso({ aoVoltar }: { aoVoltar: (() => void) | null }) {
  const estreito = useEstreito();
  const desktop = useNoDesktop();
  const comPasskey = passkeyDisponivel();
  const [escolhida, setEscolhida] = useState<Aba | null>(null);
  const [lembrar, setLembrar] = useState(true);
  const { abas, aba } = abasDaEntrada(estreito, desktop, escolhida);

  return (
    <section className="contas-acesso" aria-labelledby="entrar-titulo">
      {aoVoltar ? <Botao variante="link" className="contas-voltar" onClick={aoVoltar}>Voltar</Botao> : null}
      <h1 id="entrar-titulo" className="contas-acesso__titulo">Entrar no Pirela</h1>
      <p className="contas-acesso__linha">
        {desktop
          ? "Use o app no celular para entrar na hora."
          : "Use o app no celular para entrar na hora, ou receba um código por SMS."}
      </p>
      <div role="tablist" aria-label="Como entrar" className="contas-abas" onKeyDown={(e) => {
        // Arrow keys, Home and End move between the tabs, as a tab list does.
        const i = abas.indexOf(aba);
        const proxima = { ArrowRight: i + 1, ArrowLeft: i - 1, Home: 0, End: abas.length - 1 }[e.key];
        if (proxima === undefined) return;
        e.preventDefault();
        const alvo = abas[(proxima + abas.length) % abas.length] as Aba;
        setEscolhida(alvo);
        document.getElementById(`aba-${alvo}`)?.focus();
      }}>
        {abas.map((a) => (
          <button key={a} type="button" role="tab" id={`aba-${a}`} aria-selected={a === aba} aria-controls={`painel-${a}`}
            tabIndex={a === aba ? 0 : -1} className="contas-aba" onClick={() => setEscolhida(a)}>
            {ROTULOS[a]}
          </button>
        ))}
      </div>
      <div role="tabpanel" id={`painel-${aba}`} aria-labelledby={`aba-${aba}`} className="contas-painel">
        {aba === "qr" ? <PainelDoQr lembrar={lembrar} /> : aba === "celular" ? <AbaCelular lembrar={lembrar} /> : <AbaEmail lembrar={lembrar} />}
      </div>
      {/* The desktop always keeps the renewal token, so offering not to would be a false promise. */}
      {desktop ? null : <LembrarSessao lembrar={lembrar} definir={setLembrar} />}
      {comPasskey ? <EntrarComPasskey lembrar={lembrar} /> : null}
      <div className="contas-novo">
        <p>Novo por aqui? Crie sua conta em menos de um minuto.</p>
        <Link href="/cadastro">Criar conta</Link>
      </div>
    </section>
  );
}

/** Leaves the page as soon as the session is in: to the pending invite, or home. */
export function useSairQuandoDentro(): boolean {
  const { situacao } = useSessao();
  const router = useRouter();
  const saiu = useRef(false);
  useEffect(() => {
    if (situacao !== "dentro" || saiu.current) return;
    saiu.current = true;
    estadoDasBoasVindas.getState().pedir();
    router.replace(destinoDepoisDeEntrar());
  }, [situacao, router]);
  return situacao === "dentro";
}

export function PaginaEntrar() {
  useSairQuandoDentro();
  const estreito = useEstreito();
  const [jaTenhoConta, setJaTenhoConta] = useState(false);

  if (estreito && !jaTenhoConta) {
    return <main className="contas-entrar contas-entrar--estreito"><TelaDeBoasVindas aoEntrar={() => setJaTenhoConta(true)} /></main>;
  }
  return (
    <main className="contas-entrar">
      {/* Shown from 900 px by the style sheet, so the first paint already has it right. */}
      <PainelDaMarca />
      <PainelDeAcesso aoVoltar={estreito ? () => setJaTenhoConta(false) : null} />
    </main>
  );
}
