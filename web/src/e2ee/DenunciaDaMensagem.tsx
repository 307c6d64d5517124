"use client";
// Reporting a message of a direct conversation: the decrypted text goes along
// as evidence from this device, and the media attachments after it.
import { useState } from "react";
import { chamarApi, explicarFalha } from "@/fundacao/api";
import { Botao, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { denunciar_midia } from "./anexos";
import type { AnexoCifrado } from "./formatos";
import { idDoServidor } from "./ordem";

export const CATEGORIAS = [
  { chave: "aliciamento", titulo: "Risco a criança ou adolescente", nota: "Prioridade máxima · revisão humana imediata", maxima: true },
  { chave: "risco_de_vida", titulo: "Automutilação ou suicídio", nota: "Prioridade máxima · oferecemos apoio à pessoa", maxima: true },
  { chave: "intimo_nao_consentido", titulo: "Foto ou vídeo íntimo sem permissão", nota: "Prioridade alta · a remoção não depende de ordem judicial", maxima: false },
  { chave: "assedio", titulo: "Assédio ou discurso de ódio", nota: null, maxima: false },
  { chave: "ameaca", titulo: "Violência ou crueldade com animais", nota: null, maxima: false },
  { chave: "spam", titulo: "Spam, golpe ou phishing", nota: null, maxima: false },
] as const;

/** The evidence of a DM message: where it is, its decrypted text, and its attachments by name and type. */
export function evidenciaDaMensagem(dm: string, id: string, texto: string, anexos: readonly Pick<AnexoCifrado, "nome" | "tipo">[]): string {
  const cabeca = `[mensagem direta ${dm} · mensagem ${idDoServidor(id)}]\n${texto}`;
  return anexos.length === 0 ? cabeca : `${cabeca}\n[anexos: ${anexos.map((a) => `${a.nome} (${a.tipo})`).join(", ")}]`;
}

export function DialogoDeDenunciaDaMensagem({
  dm,
  mensagem,
  aoFechar,
}: {
  dm: string;
  mensagem: { id: string; autor: string; texto: string; anexos: AnexoCifrado[] };
  aoFechar: () => void;
}) {
  const { acesso } = useSessao();
  const mostrar = useToast();
  const [categoria, setCategoria] = useState<string | null>(null);
  const [enviando, setEnviando] = useState(false);
  const [falha, setFalha] = useState<string | null>(null);
  const enviar = async () => {
    if (!categoria) return;
    setEnviando(true);
    setFalha(null);
    try {
      const r = await chamarApi<{ caso?: unknown }>("/reports", acesso, {
        method: "POST",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({
          alvo_tipo: "conta",
          alvo_id: mensagem.autor,
          categoria,
          evidencia: evidenciaDaMensagem(dm, mensagem.id, mensagem.texto, mensagem.anexos),
        }),
      });
      const caso = typeof r?.caso === "string" || typeof r?.caso === "number" ? String(r.caso) : null;
      // The files follow the report; one that cannot be read here is left out.
      if (caso && mensagem.anexos.length > 0) void denunciar_midia(acesso!, caso, mensagem.anexos).catch(() => 0);
      const maxima = CATEGORIAS.find((c) => c.chave === categoria)?.maxima;
      mostrar(
        maxima
          ? "Denúncia enviada com prioridade máxima. Uma pessoa da equipe de segurança vai revisar agora."
          : "Denúncia enviada. Você pode acompanhar em Segurança › Minhas denúncias.",
      );
      aoFechar();
    } catch (e) {
      setFalha(explicarFalha(e, "enviar a denúncia"));
    } finally {
      setEnviando(false);
    }
  };
  return (
    <Dialogo
      aberto
      aoMudar={(a) => !a && !enviando && aoFechar()}
      titulo="Denunciar mensagem"
      descricao="A conversa é cifrada: o texto desta mensagem vai junto, a partir deste aparelho, para a equipe de segurança poder ler. O autor não é avisado de quem denunciou. Escolha o motivo:"
      rodape={
        <Botao variante="principal" ocupado={enviando} indisponivel={categoria ? null : "Escolha um motivo."} onClick={() => void enviar()}>
          Enviar denúncia
        </Botao>
      }
    >
      <div role="radiogroup" aria-label="Motivo" className="denuncia__motivos">
        {CATEGORIAS.map((c) => (
          <label key={c.chave} className={`denuncia__motivo${categoria === c.chave ? " denuncia__motivo--escolhido" : ""}`}>
            <input type="radio" name="motivo" value={c.chave} checked={categoria === c.chave} onChange={() => setCategoria(c.chave)} />
            <span>
              <strong>{c.titulo}</strong>
              {c.nota && <small>{c.nota}</small>}
            </span>
          </label>
        ))}
      </div>
      {falha && <p role="alert">{falha}</p>}
    </Dialogo>
  );
}
