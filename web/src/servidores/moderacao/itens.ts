// The moderation items of the member menu, decided from the actor's mask and
// both sides' ownership and highest role position. The menu's own closing
// "Denunciar {nome}" follows them.
import type { ItemDoMenu } from "../menu/itens";
import { capacidadesDeModeracao, temPermissao, type Participante } from "../permissoes";

export const DURACOES_DO_CASTIGO = [
  { rotulo: "60 segundos", segundos: 60 },
  { rotulo: "5 minutos", segundos: 300 },
  { rotulo: "10 minutos", segundos: 600 },
  { rotulo: "1 hora", segundos: 3600 },
  { rotulo: "1 dia", segundos: 86400 },
  { rotulo: "1 semana", segundos: 604800 },
] as const;

export type DuracaoDoCastigo = (typeof DURACOES_DO_CASTIGO)[number];

export interface AcoesDeModeracao {
  apelido: () => void;
  castigo: (d: DuracaoDoCastigo) => void;
  tirarCastigo: () => void;
  expulsar: () => void;
  banir: () => void;
}

export interface EntradaDaModeracao {
  mascara: bigint;
  ator: Participante;
  alvo: Participante & { bot: boolean; emCastigo: boolean };
  nome: string;
  /** The server's name, or null while it is not loaded. */
  servidor: string | null;
}

export function itensDeModeracao(e: EntradaDaModeracao, fazer: AcoesDeModeracao): ItemDoMenu[] {
  if (e.ator.conta === e.alvo.conta) return [];
  const caps = capacidadesDeModeracao(e.mascara, e.ator, e.alvo);
  const titulo = e.servidor ? `Moderação em ${e.servidor}` : "Moderação";
  const itens: ItemDoMenu[] = [];
  let titulou = false;
  if (caps.castigo && !e.alvo.bot) {
    titulou = true;
    itens.push(
      { tipo: "separador", titulo },
      { rotulo: "Mudar apelido", icone: "edit", fazer: fazer.apelido },
      {
        tipo: "submenu", rotulo: "Castigo (silenciar no texto)", icone: "lock",
        itens: DURACOES_DO_CASTIGO.map((d): ItemDoMenu => ({ rotulo: d.rotulo, fazer: () => fazer.castigo(d) })),
      },
    );
    if (e.alvo.emCastigo) itens.push({ rotulo: "Tirar castigo", fazer: fazer.tirarCastigo });
  }
  if (caps.barradoPelaHierarquia) {
    itens.push(
      { tipo: "separador" },
      { rotulo: "Moderação", indisponivel: "Você não pode moderar quem tem cargo igual ou acima do seu.", fazer: () => {} },
    );
  } else {
    const perigosos: ItemDoMenu[] = [];
    if (caps.expulsar) {
      perigosos.push({ rotulo: `${e.alvo.bot ? "Remover" : "Expulsar"} ${e.nome}`, icone: "people", perigosa: true, fazer: fazer.expulsar });
    }
    if (caps.banir) perigosos.push({ rotulo: `Banir ${e.nome}`, icone: "shield", perigosa: true, fazer: fazer.banir });
    if (perigosos.length) itens.push(titulou ? { tipo: "separador" } : { tipo: "separador", titulo }, ...perigosos);
    const algum = (["MODERATE_MEMBERS", "KICK_MEMBERS", "BAN_MEMBERS"] as const)
      .some((p) => temPermissao(e.mascara, p) || temPermissao(e.mascara, "ADMINISTRATOR"));
    if (!algum) itens.push({ tipo: "separador" }, { tipo: "nota", texto: "Opções de moderação aparecem só para quem tem permissão." });
  }
  return itens;
}

const ehDenuncia = (i: ItemDoMenu | undefined) => i !== undefined && (i.tipo ?? "acao") === "acao" && "rotulo" in i && i.rotulo.startsWith("Denunciar ");

/** The member menu with the moderation items right before its closing "Denunciar {nome}" (and its separator). */
export function comModeracao(itens: readonly ItemDoMenu[], moderacao: readonly ItemDoMenu[]): ItemDoMenu[] {
  const fim = itens.length;
  const corte = ehDenuncia(itens[fim - 1]) ? (itens[fim - 2]?.tipo === "separador" ? fim - 2 : fim - 1) : fim;
  return [...itens.slice(0, corte), ...moderacao, ...itens.slice(corte)];
}
