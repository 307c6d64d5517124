"use client";
import { useRouter } from "next/navigation";
import { useMemo, useState, type MouseEvent } from "react";
import { Avatar, Carregando, FalhaAoCarregar, Icone } from "@/fundacao/kit";
import { explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { linhaDeAtividade } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useMembros, usePapeis } from "../ganchos";
import { NomeTingido } from "../componentes/Cargos";
import { MenuDeContexto } from "../menu/MenuDeContexto";
import { nomeDoMembro, type Membro } from "../tipos";
import { useCanais, useSalasDeVoz } from "../canais/ganchos";
import { abrirConversaCom } from "../canais/sala";
import { agruparMembros, casaComBusca, nomeDaAtividade } from "./grupos";
import { useMenuDoMembroComModeracao } from "../moderacao/useModeracaoDoMembro";
import { usarAoVivo } from "@/e2ee";


function falhaDaConversa(erro: unknown, nome: string): string {
  const codigo = erro instanceof FalhaDaApi ? erro.codigo : null;
  if (codigo === "AGE_RESTRICTED") return `${nome} não recebe mensagem direta de quem não é amigo.`;
  if (codigo === "MISSING_PERMISSIONS") return `${nome} só recebe mensagem direta de amigos.`;
  return "Não consegui abrir a conversa agora.";
}

function BotaoDeMensagem({ membro }: { membro: Membro }) {
  const roteador = useRouter();
  const [falha, setFalha] = useState<string | null>(null);
  const nome = nomeDoMembro(membro);
  return (
    <button type="button" className="membro__mensagem" aria-label={`Mensagem para ${nome}`} title={falha ?? `Mensagem para ${nome}`}
      aria-describedby={falha ? `falha-${membro.conta}` : undefined}
      onClick={(e) => {
        e.stopPropagation();
        abrirConversaCom(membro.conta).then((dm) => roteador.push(`/mensagens?${new URLSearchParams({ dm })}`))
          .catch((erro: unknown) => setFalha(falhaDaConversa(erro, nome)));
      }}>
      <Icone nome="text" tamanho={16} />
      {falha ? <span id={`falha-${membro.conta}`} role="status" className="sr-only">{falha}</span> : null}
    </button>
  );
}

function LinhaDoMembro({ servidor, membro, presenca, papeis, salaDe, eu, aoAbrirCartao }: {
  servidor: string; membro: Membro; presenca: ReturnType<typeof agruparMembros>[number]["membros"][number]["presenca"];
  papeis: Parameters<typeof NomeTingido>[0]["papeis"]; salaDe: string | null; eu: string | null;
  aoAbrirCartao(conta: string, e: MouseEvent<HTMLElement>): void;
}) {
  const { itens, cabecalho, dialogos } = useMenuDoMembroComModeracao(servidor, membro);
  const nome = nomeDoMembro(membro);
  // The live activity when one is known (null: none), else the stored one.
  const viva = usarAoVivo((s) => (Object.hasOwn(s.atividades, membro.conta) ? s.atividades[membro.conta] : undefined));
  const atividade = viva !== undefined ? viva : nomeDaAtividade(membro.atividade);
  const linha2 = linhaDeAtividade(atividade)
    ?? (membro.status?.texto || membro.status?.emoji ? [membro.status.emoji, membro.status.texto].filter(Boolean).join(" ") : null);
  return (
    <li className={`membro${presenca === "offline" ? " membro--offline" : ""}`}>
      <MenuDeContexto rotulo={`Opções de ${nome}`} itens={itens} cabecalho={cabecalho}>
        <div className="membro__linha" role="button" tabIndex={0} onClick={(e) => aoAbrirCartao(membro.conta, e)}
          onKeyDown={(e) => { if (e.key === "Enter") aoAbrirCartao(membro.conta, e as unknown as MouseEvent<HTMLElement>); }}>
          <Avatar nome={nome} tamanho={32} imagem={membro.avatar} semente={membro.conta} presenca={membro.bot ? null : presenca} />
          <span className="membro__textos">
            <span className="membro__nome">{presenca === "offline" ? nome : <NomeTingido membro={membro} papeis={papeis} />}</span>
            {linha2 ? <span className="membro__atividade">{linha2}</span> : null}
          </span>
          {salaDe ? <Icone nome="volume" tamanho={14} rotulo={`Em voz em ${salaDe}`} /> : null}
          {membro.bot ? <span className="selo-bot">BOT</span> : null}
          {membro.bot || membro.conta === eu ? null : <BotaoDeMensagem membro={membro} />}
        </div>
      </MenuDeContexto>
      {dialogos}
    </li>
  );
}

/** The member column (or the narrow overlay's body). */
export function ListaDeMembros({ servidor, busca = "", aoAbrirCartao }: {
  servidor: string; busca?: string; aoAbrirCartao(conta: string, e: MouseEvent<HTMLElement>): void;
}) {
  const { conta: eu } = useSessao();
  const presencas = usarAoVivo((s) => s.presencas);
  const membros = useMembros(servidor);
  const papeis = usePapeis(servidor);
  const salas = useSalasDeVoz(servidor);
  const canais = useCanais(servidor);
  const grupos = useMemo(
    () => agruparMembros((membros.data ?? []).filter((m) => casaComBusca(m, busca)), papeis.data ?? [], presencas, eu),
    [membros.data, papeis.data, presencas, eu, busca],
  );
  const salaDe = (conta: string): string | null => {
    const sala = salas.data?.find((s) => s.participantes?.some((p) => p.conta === conta));
    return sala ? (canais.data?.find((c) => c.id === sala.canal)?.nome ?? null) : null;
  };
  if (membros.isPending) return <Carregando oQue="os membros" />;
  if (membros.isError) return <FalhaAoCarregar oQue="os membros" detalhe={explicarFalha(membros.error, "ver os membros")} aoTentarDeNovo={() => void membros.refetch()} />;
  if (busca.trim() && grupos.length === 0) return <p className="membros__vazio">Ninguém com esse nome.</p>;
  return (
    <div className="lista-de-membros">
      {grupos.map((g) => (
        <section key={g.chave} aria-label={g.titulo}>
          <h3 className="lista-de-membros__titulo">{`${g.titulo} — ${g.membros.length}`}</h3>
          <ul>
            {g.membros.map(({ membro, presenca }) => (
              <LinhaDoMembro key={membro.conta} servidor={servidor} membro={membro} presenca={presenca} papeis={papeis.data}
                salaDe={salaDe(membro.conta)} eu={eu} aoAbrirCartao={aoAbrirCartao} />
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
