"use client";
// Sections "Aparência" (also a block of the compact list) and "Chamadas e
// transmissões".
import { useState } from "react";
import { Icone, type NomeDoIcone } from "@/fundacao/kit";
import { definirTema, useTema } from "@/fundacao/tema";
import { LinhaDeChave } from "./Pecas";
import { CHAVE_DO_LOGO_CLASSICO, temaEscuroLigado } from "./regrasDoApp";

function lerLogoClassico(): boolean {
  try {
    return localStorage.getItem(CHAVE_DO_LOGO_CLASSICO) === "1";
  } catch {
    return false;
  }
}

function gravarLogoClassico(ligado: boolean): void {
  try {
    if (ligado) localStorage.setItem(CHAVE_DO_LOGO_CLASSICO, "1");
    else localStorage.removeItem(CHAVE_DO_LOGO_CLASSICO);
  } catch {
    // the greeting keeps choosing as before
  }
}

/** `titulo` heads the block where it stands alone, in the compact list. */
export function BlocoDeAparencia({ titulo }: { titulo?: string }) {
  const tema = useTema();
  const [classico, setClassico] = useState(lerLogoClassico);
  const escuro = temaEscuroLigado(tema);
  return (
    <section aria-label={titulo ?? "Aparência"} className="config-cartao">
      {titulo ? <h3>{titulo}</h3> : null}
      <LinhaDeChave titulo="Tema escuro" descricao={escuro ? "Brejo à noite" : "Lírio (claro)"} ligada={escuro}
        aoMudar={(ligar) => definirTema(ligar ? "escuro" : "claro")} />
      <LinhaDeChave titulo="Sempre o logo clássico"
        descricao={classico ? "As boas-vindas mostram o sapo de sempre" : "Um tema diferente a cada entrada"}
        ligada={classico}
        aoMudar={(ligar) => {
          gravarLogoClassico(ligar);
          setClassico(ligar);
        }} />
    </section>
  );
}

export function SecaoAparencia() {
  return (
    <>
      <header className="config-cabecalho">
        <h2>Aparência</h2>
      </header>
      <BlocoDeAparencia />
    </>
  );
}

const SALVAGUARDAS: readonly { icone: NomeDoIcone; titulo: string; texto: string }[] = [
  { icone: "users", titulo: "Público limitado", texto: "Até 25 pessoas assistindo cada transmissão, todas da chamada. Sem link público nem incorporação externa." },
  { icone: "shield", titulo: "Só adultos verificados transmitem", texto: "Câmera e tela só para quem tem 18 anos verificados — e só em canal que nenhum menor alcança (os canais 18+)." },
  { icone: "flag", titulo: "Interromper e denunciar", texto: "Quem assiste para de receber a tela e denuncia num toque, direto do aviso AO VIVO." },
  { icone: "video", titulo: "Chamadas não são gravadas", texto: "Nem áudio, nem vídeo, nem tela. O servidor só encaminha a chamada, sem guardar nada dela." },
  { icone: "bot", titulo: "Sem retransmissão por bots", texto: "Nenhum bot, API ou integração entra numa chamada para espelhar, gravar ou reproduzir." },
  { icone: "human", titulo: "Revisão humana prioritária", texto: "Denúncias que envolvem menor sobem na fila de revisão. Abuso infantil e risco de vida são tratados na hora." },
];

export function SecaoChamadas() {
  return (
    <>
      <header className="config-cabecalho">
        <h2>Chamadas, transmissões e mensagens</h2>
        <p>As salvaguardas abaixo valem para todo mundo e não podem ser desligadas por servidores ou bots.</p>
      </header>
      <ul className="config-salvaguardas">
        {SALVAGUARDAS.map((s) => (
          <li key={s.titulo} className="config-cartao">
            <Icone nome={s.icone} tamanho={22} />
            <h3>{s.titulo}</h3>
            <p>{s.texto}</p>
            <span className="config-selo config-selo--sim">Sempre ativo</span>
          </li>
        ))}
      </ul>
      <section className="config-cartao" aria-labelledby="chamadas-dm">
        <h3 id="chamadas-dm">Mensagens diretas</h3>
        <p>Quem tem de 13 a 17 anos, ou conta sem idade verificada, só recebe mensagem direta de amigos — e isso não se desliga por aqui. A escolha de quem pode enviar mensagem direta para você ainda não existe.</p>
      </section>
    </>
  );
}
