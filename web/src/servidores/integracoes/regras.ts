// Apps: the scopes' words and the choices of the detail, decided apart from React.
import type { App, EscopoDoApp } from "../configuracoes/api";

export const ROTULOS_DOS_ESCOPOS: Record<string, { titulo: string; detalhe?: string }> = {
  comandos: { titulo: "Ler comandos /slash enviados a ele", detalhe: "Só comandos, não o restante das mensagens" },
  ler_mensagens: { titulo: "Ler as mensagens dos canais onde está ativo", detalhe: "Nunca mensagens diretas" },
  enviar_mensagens: { titulo: "Enviar mensagens nos canais onde está ativo", detalhe: "Aparece com o selo BOT" },
  ver_membros: { titulo: "Ver quem está no servidor", detalhe: "Nomes e cargos, sem dado pessoal" },
  voz: { titulo: "Conectar e reproduzir áudio em canais de voz", detalhe: "Só áudio: nenhum bot recebe câmera ou tela" },
  gerenciar_canais: { titulo: "Criar e apagar canais", detalhe: "Para abrir e fechar canais de atendimento" },
  atribuir_cargo: { titulo: "Atribuir cargos", detalhe: "Abaixo do cargo dele na hierarquia" },
  gravar_audio: { titulo: "Gravar chamadas" },
  assinar_video: { titulo: "Receber a câmera de alguém" },
  assinar_tela: { titulo: "Receber a tela compartilhada de alguém" },
  ler_dm: { titulo: "Ler mensagens diretas" },
  enviar_dm: { titulo: "Enviar mensagens diretas" },
  contornar_idade: { titulo: "Ver o que a faixa etária de alguém não deixa ver" },
};

export const tituloDoEscopo = (escopo: string) => ROTULOS_DOS_ESCOPOS[escopo]?.titulo ?? escopo;

/** The scope row's second line. */
export function linhaDoEscopo(e: EscopoDoApp): string {
  if (e.proibido) return `Bloqueado pela plataforma. ${e.motivo ?? ""}`.trim();
  if (e.necessario) return "Necessário";
  return ROTULOS_DOS_ESCOPOS[e.escopo]?.detalhe ?? "Opcional";
}

/** Why a non-installable app cannot be installed, naming every forbidden scope. */
export function fraseDoBloqueio(app: App): string {
  const proibidos = app.escopos.filter((e) => e.proibido).map((e) => tituloDoEscopo(e.escopo).toLocaleLowerCase("pt-BR"));
  return `Este app pede ${proibidos.join(" e ")}. Isso é proibido no Pirela, por isso ele não pode ser instalado.`;
}

/** The optional scopes ticked at first: those granted, once installed. */
export function opcionaisIniciais(app: App, concedidos: readonly string[] | null): string[] {
  if (!concedidos) return [];
  return app.escopos.filter((e) => !e.necessario && !e.proibido && concedidos.includes(e.escopo)).map((e) => e.escopo);
}

/** The channel list after toggling one: from all channels (null), only that one. */
export function canaisAposAlternar(atuais: readonly string[] | null, canal: string): string[] {
  const lista = atuais ?? [];
  return lista.includes(canal) ? lista.filter((c) => c !== canal) : [...lista, canal];
}

export const TIPOS_DE_CANAL_DO_APP = ["texto", "anuncio", "forum", "voz"] as const;
