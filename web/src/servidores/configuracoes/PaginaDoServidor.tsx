"use client";
// "/servidor": the session gate, the side navigation or the section by width,
// and the chosen section of one server's settings.
import Link from "next/link";
import { useSearchParams } from "next/navigation";
import { Suspense } from "react";
import { Carregando } from "@/fundacao/kit";
import { PortaoDaSessao } from "@/fundacao/sessao";
import { useMeusServidores } from "../ganchos";
import type { Servidor } from "../tipos";
import { useTelaEstreita } from "./comum";
import {
  enderecoDaSecaoDoServidor, iniciaisDoServidor, lerSecaoDoServidor, SECOES_DO_SERVIDOR, type ChaveDaSecaoDoServidor,
} from "./regras";
import { SecaoVisao } from "./SecaoVisao";
import { SecaoMembros } from "./SecaoMembros";
import { SecaoConvites } from "./SecaoConvites";
import { SecaoCargos } from "./SecaoCargos";
import { SecaoBanimentos } from "../moderacao/SecaoBanimentos";
import { SecaoAutomod } from "../moderacao/SecaoAutomod";
import { SecaoRegistro } from "../moderacao/SecaoRegistro";
import { SecaoIntegracoes } from "../integracoes/SecaoIntegracoes";
import { RegistroDaDenuncia } from "../moderacao/RegistroDaDenuncia";

function Navegacao({ id, servidor, atual }: { id: string | null; servidor: Servidor | undefined; atual: ChaveDaSecaoDoServidor }) {
  const nome = servidor?.nome ?? "";
  return (
    <nav className="servidor-nav" aria-label="Configurações do servidor">
      <Link href={id ? `/canais?${new URLSearchParams({ servidor: id }).toString()}` : "/canais"} className="servidor-nav__volta">
        Voltar ao servidor
      </Link>
      <div className="servidor-nav__servidor">
        <span className="servidor-nav__iniciais" aria-hidden="true">{iniciaisDoServidor(nome)}</span>
        <strong>{nome}</strong>
      </div>
      <h1 className="servidor-nav__titulo">Configurações do servidor</h1>
      <ul>
        {SECOES_DO_SERVIDOR.map((s) => (
          <li key={s.chave}>
            <Link href={enderecoDaSecaoDoServidor(id ?? "", s.chave)} className="servidor-nav__item"
              aria-current={s.chave === atual ? "page" : undefined}>
              {s.rotulo}
            </Link>
          </li>
        ))}
      </ul>
    </nav>
  );
}

function Secao({ chave, servidor, dados }: { chave: ChaveDaSecaoDoServidor; servidor: string; dados: Servidor | undefined }) {
  switch (chave) {
    case "visao": return <SecaoVisao servidor={servidor} dados={dados} />;
    case "membros": return <SecaoMembros servidor={servidor} dados={dados} />;
    case "convites": return <SecaoConvites servidor={servidor} dados={dados} />;
    case "banimentos": return <SecaoBanimentos servidor={servidor} />;
    case "integracoes": return <SecaoIntegracoes servidor={servidor} />;
    case "cargos": return <SecaoCargos servidor={servidor} />;
    case "automod": return <SecaoAutomod servidor={servidor} />;
    case "registro": return <SecaoRegistro servidor={servidor} />;
  }
}

function Configuracoes() {
  const consulta = useSearchParams();
  const estreita = useTelaEstreita();
  const id = consulta?.get("id") || null;
  const pedida = lerSecaoDoServidor(consulta?.get("secao"));
  const servidores = useMeusServidores();
  const dados = servidores.data?.find((s) => s.id === id);
  const atual = pedida ?? "visao";
  const principal = (
    <div className="servidor-conteudo">
      {id ? <Secao key={`${id}-${atual}`} chave={atual} servidor={id} dados={dados} /> : <p className="estado">Escolha um servidor pelo menu do servidor.</p>}
    </div>
  );
  if (estreita) {
    return (
      <main className="servidor-config servidor-config--estreita">
        {pedida === null ? <Navegacao id={id} servidor={dados} atual={atual} /> : (
          <>
            <Link href={id ? `/servidor?${new URLSearchParams({ id }).toString()}` : "/servidor"} className="servidor-config__volta">
              Configurações do servidor
            </Link>
            {principal}
          </>
        )}
      </main>
    );
  }
  return (
    <main className="servidor-config">
      <Navegacao id={id} servidor={dados} atual={atual} />
      {principal}
    </main>
  );
}

export function PaginaDoServidor() {
  return (
    <PortaoDaSessao>
      <Suspense fallback={<main className="servidor-config"><Carregando oQue="as configurações do servidor" /></main>}>
        <Configuracoes />
      </Suspense>
      <RegistroDaDenuncia />
    </PortaoDaSessao>
  );
}
