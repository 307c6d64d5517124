"use client";
// The shopping assistant: its conversations, the one way to send a question
// (`enviarPergunta`/`mandar`), and the texts an answer is drawn with.
import { useMutation, useQuery, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { chamarApi, FalhaDaApi, montarCaminho } from "@/fundacao/api";
import { useEstadoDaVitrine } from "./estado";
import { eIndisponivel, lerRespostaEmFluxo } from "./fluxo";
import type {
  ConversaDaVitrine, ConversaResumida, CotaDoAssistente, EventoFinal, FiltrosDaResposta, MensagemDaVitrine, Patrocinado,
} from "./tipos";

export const LIMITE_DA_PERGUNTA = 1000;
export const TEXTO_FALHA_DO_ENVIO = "Não deu para enviar agora. Confira a conexão e tente de novo.";
export const TEXTO_ENVIANDO = "Enviando…";

export const CHAVE_DAS_CONVERSAS = ["vitrine-conversas"] as const;
export const chaveDaConversa = (id: string | null) => ["vitrine-conversa", id] as const;

const caminho = (modelo: string, ...partes: string[]) => montarCaminho(modelo, partes);

export const assistenteApi = {
  conversas: (acesso: string | null) => chamarApi<ConversaResumida[]>("/vitrine/conversas", acesso),
  conversa: (acesso: string | null, id: string) => chamarApi<ConversaDaVitrine>(caminho("/vitrine/conversas/{}", id), acesso),
  criar: (acesso: string | null) =>
    chamarApi<{ id: string }>("/vitrine/conversas", acesso, {
      method: "POST", headers: { "content-type": "application/json" }, body: JSON.stringify({ nonce: novoNonce() }),
    }),
  apagar: (acesso: string | null, id: string) => chamarApi<void>(caminho("/vitrine/conversas/{}", id), acesso, { method: "DELETE" }),
  aprovar: (acesso: string | null, conversa: string, mensagem: string, positivo: boolean | null) =>
    chamarApi<void>(caminho("/vitrine/conversas/{}/mensagens/{}/aprovacao", conversa, mensagem), acesso,
      positivo === null ? { method: "DELETE" }
        : { method: "PUT", headers: { "content-type": "application/json" }, body: JSON.stringify({ positivo }) }),
};

/** 12 random bytes as 24 lower-case hexadecimal digits, new for each write. */
export function novoNonce(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(12));
  return Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
}

/** The composer's check of a question; null when it may go. */
export function erroDaPergunta(texto: string): string | null {
  const t = texto.trim();
  if (t.length === 0) return "Escreva o que você procura.";
  if (t.length > LIMITE_DA_PERGUNTA) return "A mensagem tem até 1.000 caracteres.";
  return null;
}

/** What an answer leaves as the conversation's catalogue context. */
export function contextoDaResposta(resposta: MensagemDaVitrine, patrocinado: Patrocinado | null) {
  return {
    catalogo: resposta.catalogo ?? [],
    recomendados: (resposta.produtos ?? []).map((p) => p.produto.id),
    filtros: resposta.filtros ?? null,
    resposta: resposta.id,
    patrocinado,
  };
}

/** The conversation with the question and answer appended (ids already there are skipped), and the new quota. */
export function juntarResposta(
  conversa: ConversaDaVitrine | undefined, id: string, evento: EventoFinal,
): ConversaDaVitrine {
  const base: ConversaDaVitrine = conversa ?? { id, titulo: "", mensagens: [] };
  const ids = new Set(base.mensagens.map((m) => m.id));
  const novas = [evento.pergunta, evento.resposta].filter((m) => m && !ids.has(m.id));
  return { ...base, titulo: base.titulo ?? "", mensagens: [...base.mensagens, ...novas], cota: evento.cota ?? base.cota };
}

/** The last assistant message of a conversation, which sets the context when it opens. */
export function ultimaResposta(conversa: ConversaDaVitrine): MensagemDaVitrine | null {
  for (let i = conversa.mensagens.length - 1; i >= 0; i--) if (conversa.mensagens[i]!.autor === "assistente") return conversa.mensagens[i]!;
  return null;
}

// Sends under way in this window, counted before any request leaves so a
// second question is refused from the first moment.
let enviosEmCurso = 0;

async function enviar(acesso: string, dados: QueryClient, texto: string): Promise<void> {
  const s = () => useEstadoDaVitrine.getState();
  s().definirErroDoEnvio(null, null);
  let id = s().conversa;
  try {
    if (id === null) {
      id = (await assistenteApi.criar(acesso)).id;
      s().abrir(id);
    }
    s().definirIndisponivel(null);
    s().definirPendente(texto);
    s().definirEtapa(TEXTO_ENVIANDO);
    let resultado;
    try {
      resultado = await lerRespostaEmFluxo(acesso, id, texto, novoNonce(), (etapa) => s().definirEtapa(etapa));
    } finally {
      s().definirEtapa(null);
      s().definirPendente(null);
    }
    if (eIndisponivel(resultado)) {
      s().definirIndisponivel(resultado.texto);
      return;
    }
    const { resposta, patrocinado } = resultado;
    if (patrocinado) s().guardarPatrocinado(resposta.id, patrocinado);
    s().definirContexto(contextoDaResposta(resposta, patrocinado ?? null));
    const conversa = id;
    // A read started before the answer must not land over it.
    await dados.cancelQueries({ queryKey: chaveDaConversa(conversa) });
    dados.setQueryData<ConversaDaVitrine>(chaveDaConversa(conversa), (antes) => juntarResposta(antes, conversa, resultado));
    void dados.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS });
  } catch (e) {
    if (e instanceof FalhaDaApi) s().definirErroDoEnvio(e.mensagem ?? "O assistente recusou a pergunta.", null);
    else s().definirErroDoEnvio(TEXTO_FALHA_DO_ENVIO, texto);
  }
}

/** The one way pages send a question: `mandar` answers false while another is on its way. */
export function enviarPergunta(acesso: string | null) {
  const dados = useQueryClient();
  const escrita = useMutation({
    mutationFn: async (texto: string) => {
      try {
        await enviar(acesso!, dados, texto);
      } finally {
        enviosEmCurso--;
      }
    },
  });
  const mandar = (texto: string): boolean => {
    if (!acesso || enviosEmCurso > 0 || escrita.isPending || useEstadoDaVitrine.getState().pendente !== null) return false;
    enviosEmCurso++;
    escrita.mutate(texto);
    return true;
  };
  return { enviar: escrita, mandar };
}

export function useConversas(acesso: string | null) {
  return useQuery({ queryKey: CHAVE_DAS_CONVERSAS, queryFn: () => assistenteApi.conversas(acesso), enabled: acesso !== null, retry: false });
}

export function useConversa(acesso: string | null, id: string | null) {
  return useQuery({
    queryKey: chaveDaConversa(id),
    queryFn: () => assistenteApi.conversa(acesso, id!),
    enabled: acesso !== null && id !== null,
    retry: false,
    // Answers are merged into the cache as they come; a re-read would only race them.
    staleTime: 60_000,
  });
}

/** "+ Nova": a conversation made now, opened, and the list refreshed. */
export function useNovaConversa(acesso: string | null) {
  const dados = useQueryClient();
  return useMutation({
    mutationFn: () => assistenteApi.criar(acesso),
    onSuccess: ({ id }) => {
      useEstadoDaVitrine.getState().abrir(id);
      void dados.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS });
    },
  });
}

export function useApagarConversa(acesso: string | null) {
  const dados = useQueryClient();
  return useMutation({
    mutationFn: (id: string) => assistenteApi.apagar(acesso, id),
    onSuccess: (_, id) => {
      useEstadoDaVitrine.getState().abrir(null);
      dados.removeQueries({ queryKey: chaveDaConversa(id) });
      void dados.invalidateQueries({ queryKey: CHAVE_DAS_CONVERSAS });
    },
  });
}

// Texts of an answer.

const plural = (n: number, um: string, varios: string) => `${n} ${n === 1 ? um : varios}`;

/** The "Etapas" list of an answer. */
export function etapasDaResposta(m: MensagemDaVitrine): string[] {
  const etapas = ["Entendi o uso"];
  const catalogo = m.catalogo ?? [];
  if (catalogo.length > 0) {
    const ofertas = catalogo.reduce((soma, p) => soma + (p.ofertas || 0), 0);
    const tipos = new Set(catalogo.flatMap((p) => (p.lojas ?? []).map((l) => l.tipo)));
    etapas.push(`${plural(ofertas, "oferta", "ofertas")} em ${plural(tipos.size, "loja", "lojas")}`, "Preços conferidos agora");
  }
  if ((m.produtos ?? []).length > 0) etapas.push("Score e avaliações");
  return etapas;
}

/** A price text without a trailing ",00". */
export const semCentavosZerados = (texto: string) => texto.replace(/,00$/, "");

/** The explanation under "Como cheguei a esta lista", line by line. */
export function linhasDaExplicacao(m: Pick<MensagemDaVitrine, "filtros" | "produtos">): string[] {
  const linhas: string[] = [];
  const f: FiltrosDaResposta | null | undefined = m.filtros;
  if (f) {
    const partes: string[] = [];
    if (f.consulta?.trim()) partes.push(`por “${f.consulta.trim()}”`);
    if (f.categoria) partes.push(`na categoria ${f.categoria}`);
    if (f.preco_max_texto) partes.push(semCentavosZerados(f.preco_max_texto.replace(/^Até/, "até")));
    linhas.push(`Busquei no catálogo ${partes.join(", ")}.`);
  } else {
    linhas.push("Usei os produtos do catálogo que a conversa já tinha trazido.");
  }
  const produtos = m.produtos ?? [];
  if (produtos.some((p) => p.motivos.length > 0)) {
    const criterios = produtos.flatMap((p, i) => (p.motivos[0] ? [`${i + 1}. ${p.motivos[0].criterio}`] : []));
    linhas.push(`Escolhi pelo que você contou; o critério de cada um: ${criterios.join(" · ")}.`);
  }
  linhas.push("A ordem é a do assistente. Preço e Pirela Score vêm do catálogo, conferidos agora — o texto não é a fonte do preço.");
  linhas.push("Não usei comissão nem patrocínio. Você pode tirar qualquer filtro no catálogo ao lado.");
  return linhas;
}

/** "hoje", "ontem" or DD/MM, in local time. */
export function diaDaConversa(iso: string, agora: number = Date.now()): string {
  const d = new Date(iso);
  const a = new Date(agora);
  const mesmoDia = (x: Date, y: Date) => x.getFullYear() === y.getFullYear() && x.getMonth() === y.getMonth() && x.getDate() === y.getDate();
  if (mesmoDia(d, a)) return "hoje";
  if (mesmoDia(d, new Date(a.getFullYear(), a.getMonth(), a.getDate() - 1))) return "ontem";
  return `${String(d.getDate()).padStart(2, "0")}/${String(d.getMonth() + 1).padStart(2, "0")}`;
}

export const linhaDaConversa = (c: ConversaResumida, agora?: number) =>
  `${diaDaConversa(c.atualizada_em, agora)} · ${c.mensagens} ${c.mensagens === 1 ? "mensagem" : "mensagens"}`;

/** The quota shown: the open conversation's, else the status read's. */
export const cotaMostrada = (daConversa: CotaDoAssistente | undefined, doStatus: CotaDoAssistente | undefined) =>
  daConversa ?? doStatus ?? null;
