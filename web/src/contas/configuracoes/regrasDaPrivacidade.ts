// Rules of the privacy, data-rights and report sections that need no
// screen: the words of requests, the deletion notice, sanctions and reports,
// the retention table and the checks of the deletion dialog.
import { FalhaDaApi } from "@/fundacao/api";
import type { DenunciaFeita, ItemDoAviso, Pedido, RespostaDaExclusao, Sancao } from "./apiDosAjustes";
import { formatarData, rotuloDaCategoria } from "./regras";

/** Date and time as the page shows them; an unreadable value as it came. */
export function formatarDataEHora(iso: string | null | undefined): string {
  if (!iso) return "";
  const data = new Date(iso);
  if (Number.isNaN(data.getTime())) return iso;
  return data.toLocaleString("pt-BR", { dateStyle: "short", timeStyle: "short" });
}

// ---- data-subject requests

export const PALAVRAS_DO_DIREITO: Record<string, string> = {
  acesso: "Acesso aos dados",
  correcao: "Correção de dados",
  portabilidade: "Exportação dos dados",
  eliminacao: "Exclusão da conta",
  revogacao_de_consentimento: "Revogação de consentimento",
  revisao_de_decisao_automatizada: "Revisão de decisão automática",
};

export const PALAVRAS_DA_SITUACAO: Record<string, string> = {
  recebido: "Recebido",
  em_execucao: "Em andamento",
  concluido: "Concluído",
  recusado: "Recusado",
  desistido: "Você desistiu",
};

const palavrasDoDireito = (direito: string) => PALAVRAS_DO_DIREITO[direito] ?? direito;

export function linhaDoPedidoRegistrado(pedido: Pick<Pedido, "direito" | "vence_em">): string {
  return `Pedido de ${palavrasDoDireito(pedido.direito).toLocaleLowerCase("pt-BR")} registrado. Respondemos até ${formatarData(pedido.vence_em)}.`;
}

export const FALHA_DO_PEDIDO = "Não consegui registrar o pedido agora. Tente de novo em instantes.";

const SEM_PRAZO = new Set(["concluido", "recusado", "desistido"]);

/** "Exportação dos dados", "Em andamento · resposta até 01/02/2027". */
export function linhaDoPedido(pedido: Pedido): { titulo: string; estado: string } {
  const situacao = PALAVRAS_DA_SITUACAO[pedido.situacao] ?? pedido.situacao;
  const prazo = SEM_PRAZO.has(pedido.situacao) || !pedido.vence_em ? "" : ` · resposta até ${formatarData(pedido.vence_em)}`;
  return { titulo: palavrasDoDireito(pedido.direito), estado: situacao + prazo };
}

export const exportacaoPronta = (p: Pedido) => p.direito === "portabilidade" && p.situacao === "concluido";

/** The export as the file holds it: JSON indented by two spaces. */
export const textoDaExportacao = (dados: unknown) => JSON.stringify(dados, null, 2);

export const ARQUIVO_INDISPONIVEL = "O arquivo não está mais disponível. Peça a exportação de novo.";

/** Only a gone export (404 or 410) means asking again; other failures are passing. */
export const exportacaoSumiu = (erro: unknown) => erro instanceof FalhaDaApi && (erro.status === 404 || erro.status === 410);

// ---- message purge

export function linhaDoExpurgo(expurgo: { concluido_em: string | null; apagadas: number }): string {
  if (expurgo.concluido_em === null) return "Apagando suas mensagens… Pode levar alguns minutos; você pode sair desta tela.";
  return `Mensagens apagadas: ${expurgo.apagadas}, em ${formatarData(expurgo.concluido_em)}.`;
}

// ---- account deletion

export const CATEGORIAS_DO_AVISO: Record<string, string> = {
  mensagens_em_servidor: "Mensagens em servidores",
  perfil_e_configuracoes: "Perfil e configurações",
  mensagens_diretas: "Mensagens diretas",
  anexos_enviados: "Arquivos enviados",
  registro_de_conexao: "Registros de acesso",
  caso_de_moderacao: "Casos de moderação",
  trilha_de_auditoria: "Trilha de auditoria",
};

export function efeitoDoAviso(efeito: string, dias: number | null): string {
  switch (efeito) {
    case "eliminado": return dias === null || dias === 0 ? "Apagado" : `Apagado em ${dias} dias`;
    case "autor_anonimizado": return "Fica, sem o seu nome";
    case "mantido_por_obrigacao_legal": return dias === null ? "Guardado por obrigação legal" : `Guardado por ${dias} dias, por obrigação legal`;
    default: return efeito;
  }
}

/** "Mensagens diretas: Apagado em 30 dias" for one line of the notice. */
export const linhaDoAviso = (item: ItemDoAviso) =>
  `${CATEGORIAS_DO_AVISO[item.categoria] ?? item.categoria}: ${efeitoDoAviso(item.efeito, item.dias)}`;

export const PALAVRA_DA_EXCLUSAO = "EXCLUIR";

export function podeExcluir(confirmacao: string, senha: string, avisoCarregado: boolean): boolean {
  return confirmacao.trim().toUpperCase() === PALAVRA_DA_EXCLUSAO && senha !== "" && avisoCarregado;
}

export function palavrasDaExclusao(erro: unknown): string {
  if (erro instanceof FalhaDaApi && erro.status === 401) return "A senha não confere.";
  if (erro instanceof FalhaDaApi && erro.status === 429) return "Muitas tentativas. Espere um pouco e tente de novo.";
  return FALHA_DO_PEDIDO;
}

export function textosDaExclusaoRegistrada(r: RespostaDaExclusao): string[] {
  const linhas = [
    r.exigencia === "exige_confirmacao"
      ? "Como sua conta é de menor, quem responde por você precisa confirmar a exclusão. Avisamos essa pessoa."
      : r.exigencia === "com_aviso_e_espera"
        ? `Avisamos quem responde por você, e a exclusão acontece em ${r.dias_de_espera} dias se ninguém contestar.`
        : "Seus dados pessoais são apagados ou anonimizados em até 30 dias.",
  ];
  if (r.desistivel_ate) linhas.push(`Mudou de ideia? Você pode desistir até ${formatarData(r.desistivel_ate)}, em “Seus pedidos”.`);
  return linhas;
}

export const TABELA_DE_RETENCAO: readonly [string, string][] = [
  ["Mensagens em servidor", "Pela política do servidor, com teto de 5 anos"],
  ["Chamadas e transmissões", "Não gravamos áudio, vídeo nem tela"],
  ["Registros de acesso (IP, data e hora)", "6 meses — Marco Civil da Internet, art. 15"],
  ["Faixa etária verificada", "Enquanto a conta existir; documento e imagem nunca são guardados"],
  ["Casos de moderação e evidências", "5 anos depois de encerrados, para defesa em processo"],
  ["Conta excluída", "Dados pessoais anonimizados em até 30 dias (LGPD art. 18 VI)"],
];

// ---- reports and sanctions

export const PASSOS_DA_DENUNCIA = ["Recebida", "Em análise", "Decidida"] as const;

export function passoDaDenuncia(d: DenunciaFeita): (typeof PASSOS_DA_DENUNCIA)[number] {
  return d.desfecho ? "Decidida" : "Em análise";
}

export function desfechoDaDenuncia(d: DenunciaFeita): string {
  if (d.desfecho === "procedente") return "Decisão: a regra foi violada, e houve ação sobre o conteúdo ou a conta.";
  if (d.desfecho === "improcedente") return "Decisão: não encontramos violação das regras.";
  if (d.desfecho) return `Decisão: ${d.desfecho}.`;
  return `Em análise. Prazo para decidir: ${formatarData(d.vence_em)}.`;
}

export const TIPOS_DE_SANCAO: Record<string, { titulo: string; efeito: string }> = {
  aviso: { titulo: "Aviso", efeito: "Nada é bloqueado; o aviso conta se acontecer de novo dentro de um ano." },
  silenciamento: { titulo: "Silenciamento", efeito: "Você lê tudo, mas não envia mensagens enquanto durar." },
  suspensao: {
    titulo: "Suspensão da conta",
    efeito: "Você não usa a conta enquanto durar. Seus dados continuam acessíveis: pode exportar ou pedir a exclusão.",
  },
  banimento: {
    titulo: "Banimento",
    efeito: "Você não usa mais a conta. Seus dados continuam acessíveis: pode exportar ou pedir a exclusão.",
  },
};

export const ESTADOS_DO_RECURSO: Record<string, string> = {
  em_analise: "Recurso em análise por outra pessoa da equipe.",
  revertida: "Recurso aceito: a sanção foi desfeita.",
  mantida: "Recurso analisado: a sanção foi mantida.",
};

export const TAMANHO_DO_RECURSO = 2000;

const terminaEm = (s: Sancao) => (s.fim === null ? null : new Date(s.fim).getTime());

/** Active: not reverted, and without an end or ending in the future. */
export function sancaoAtiva(s: Sancao, agora: number = Date.now()): boolean {
  if (s.recurso === "revertida") return false;
  const fim = terminaEm(s);
  return fim === null || Number.isNaN(fim) || fim > agora;
}

/** What shows at the right of a sanction's title. */
export function prazoDaSancao(s: Sancao, agora: number = Date.now()): string {
  if (s.recurso === "revertida") return "Desfeita";
  if (s.fim === null) return "Sem prazo";
  return sancaoAtiva(s, agora) ? `Até ${formatarDataEHora(s.fim)}` : "Encerrada";
}

export function textosDaSancao(s: Sancao, agora: number = Date.now()) {
  const tipo = TIPOS_DE_SANCAO[s.tipo];
  return {
    titulo: tipo?.titulo ?? s.tipo,
    prazo: prazoDaSancao(s, agora),
    politica: rotuloDaCategoria(s.politica),
    efeito: sancaoAtiva(s, agora) ? (tipo?.efeito ?? null) : null,
    recurso: s.recurso === "sem_recurso" ? null : (ESTADOS_DO_RECURSO[s.recurso] ?? null),
  };
}
