"use client";
import { useMutation } from "@tanstack/react-query";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../configuracoes/api";

export const CATEGORIAS_DA_DENUNCIA = [
  { chave: "aliciamento", titulo: "Risco a criança ou adolescente", nota: "Prioridade máxima · revisão humana imediata", maxima: true },
  { chave: "risco_de_vida", titulo: "Automutilação ou suicídio", nota: "Prioridade máxima · oferecemos apoio à pessoa", maxima: true },
  { chave: "intimo_nao_consentido", titulo: "Foto ou vídeo íntimo sem permissão", nota: "Prioridade alta · a remoção não depende de ordem judicial", maxima: false },
  { chave: "assedio", titulo: "Assédio ou discurso de ódio", nota: null, maxima: false },
  { chave: "ameaca", titulo: "Violência ou crueldade com animais", nota: null, maxima: false },
  { chave: "spam", titulo: "Spam, golpe ou phishing", nota: null, maxima: false },
] as const;

export interface AnexoDenunciado {
  nome: string;
  tipo: string;
}

/** What is being reported. */
export type AlvoDaDenuncia =
  | { tipo: "conta" | "canal" | "empresa" | "servidor"; id: string; nome: string }
  | { tipo: "palco"; canal: string; tema: string }
  | { tipo: "transmissao"; conta: string; nomeDoCanal: string }
  | { tipo: "mensagem"; id: string; canal?: string | null }
  | { tipo: "mensagem_direta"; dm: string; id: string; autor: string; texto: string; anexos: readonly AnexoDenunciado[] };

export function tituloDaDenuncia(alvo: AlvoDaDenuncia): string {
  switch (alvo.tipo) {
    case "conta": return `Denunciar ${alvo.nome}`;
    case "canal": return `Denunciar #${alvo.nome}`;
    case "empresa": return `Denunciar a empresa ${alvo.nome}`;
    case "servidor": return `Denunciar o servidor ${alvo.nome}`;
    case "palco": return "Denunciar palco";
    case "transmissao": return "Denunciar transmissão";
    default: return "Denunciar mensagem";
  }
}

/** The body of the report for its target. */
export function corpoDaDenuncia(alvo: AlvoDaDenuncia, categoria: string): api.CorpoDaDenuncia {
  switch (alvo.tipo) {
    case "palco":
      return { alvo_tipo: "canal", alvo_id: alvo.canal, categoria, comentario: `Palco ao vivo: ${alvo.tema}` };
    case "transmissao":
      return { alvo_tipo: "conta", alvo_id: alvo.conta, categoria, comentario: `Transmissão de tela no canal de voz ${alvo.nomeDoCanal}.` };
    case "mensagem":
      return { alvo_tipo: "mensagem", alvo_id: alvo.id, categoria, ...(alvo.canal ? { alvo_canal: alvo.canal } : {}) };
    case "mensagem_direta": {
      const anexos = alvo.anexos.length ? `\n[anexos: ${alvo.anexos.map((a) => `${a.nome} (${a.tipo})`).join(", ")}]` : "";
      return {
        alvo_tipo: "conta", alvo_id: alvo.autor, categoria,
        evidencia: `[mensagem direta ${alvo.dm} · mensagem ${alvo.id}]\n${alvo.texto}${anexos}`,
      };
    }
    default:
      return { alvo_tipo: alvo.tipo, alvo_id: alvo.id, categoria };
  }
}

const TEXTO = "O autor não é avisado de quem denunciou. Escolha o motivo:";
const TEXTO_CIFRADO = "A conversa é cifrada: o texto desta mensagem vai junto, a partir deste aparelho, para a equipe de segurança poder ler. "
  + TEXTO;

/**
 * The report dialog. `aposEnviar` gets the case id (a direct message's
 * attachments go to the evidence upload with it).
 */
export function DialogoDeDenuncia({ alvo, aoFechar, aposEnviar }: {
  alvo: AlvoDaDenuncia; aoFechar: () => void; aposEnviar?: (caso: string | null) => void;
}) {
  const { acesso } = useSessao();
  const toast = useToast();
  const [categoria, setCategoria] = useState<string | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const enviar = useMutation({
    mutationFn: (c: string) => api.denunciar(acesso!, corpoDaDenuncia(alvo, c)),
    onSuccess: (resposta, c) => {
      aposEnviar?.(resposta?.caso ?? null);
      const maxima = CATEGORIAS_DA_DENUNCIA.find((x) => x.chave === c)?.maxima;
      toast(maxima
        ? "Denúncia enviada com prioridade máxima. Uma pessoa da equipe de segurança vai revisar agora."
        : "Denúncia enviada. Você pode acompanhar em Segurança › Minhas denúncias.");
      aoFechar();
    },
    onError: (e) => setErro(explicarFalha(e, "enviar a denúncia")),
  });
  return (
    <Dialogo aberto aoMudar={(a) => !a && !enviar.isPending && aoFechar()} titulo={tituloDaDenuncia(alvo)}
      descricao={alvo.tipo === "mensagem_direta" ? TEXTO_CIFRADO : TEXTO}>
      <div role="radiogroup" aria-label="Motivo da denúncia" className="denuncia-categorias">
        {CATEGORIAS_DA_DENUNCIA.map((c) => (
          <label key={c.chave} className={`denuncia-categoria${categoria === c.chave ? " denuncia-categoria--marcada" : ""}`}>
            <input type="radio" name="categoria" value={c.chave} checked={categoria === c.chave}
              onChange={() => setCategoria(c.chave)} />
            <span>
              <strong>{c.titulo}</strong>
              {c.nota ? <><br /><span className={c.maxima ? "denuncia-nota denuncia-nota--maxima" : "denuncia-nota"}>{c.nota}</span></> : null}
            </span>
          </label>
        ))}
      </div>
      {erro ? <p className="linha-de-alerta" role="alert">{erro}</p> : null}
      <footer className="dialogo__rodape">
        <Botao onClick={() => !enviar.isPending && aoFechar()}>Cancelar</Botao>
        <Botao variante="principal" className="botao--perigosa" indisponivel={categoria ? null : "Escolha um motivo."}
          ocupado={enviar.isPending} onClick={() => categoria && enviar.mutate(categoria)}>
          Enviar denúncia
        </Botao>
      </footer>
    </Dialogo>
  );
}
