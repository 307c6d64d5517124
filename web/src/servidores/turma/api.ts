// The REST paths of a server's classes: people, notices, activities,
// deliveries, grades and files. Path segments go through montarCaminho.
import { chamarApi, montarCaminho } from "@/fundacao/api";

export type Papel = "professor" | "monitoria" | "aluno";

export interface Turma {
  id: string;
  nome: string;
  periodo: string | null;
  disciplina: string | null;
  unidade: string | null;
  codigo: string | null;
  canal_de_texto: string | null;
  canal_de_aula: string | null;
  canais: string[];
  meu_papel: Papel | null;
}

export interface TurmasDoServidor {
  escolar: boolean;
  instituicao: boolean;
  turmas: Turma[];
}

export interface PessoaDaTurma {
  conta: string;
  nome: string;
  papel: Papel;
  protegida: boolean;
}

export interface Aviso {
  id: string;
  autor: string;
  autor_nome: string;
  texto: string;
  em: string;
}

export type TipoDeAtividade = "lista" | "quiz" | "relatorio" | "prova" | "tarefa";

export interface Atividade {
  id: string;
  titulo: string;
  descricao: string | null;
  tipo: TipoDeAtividade;
  prazo: string | null;
  pontos: number | null;
  presencial: boolean;
  situacao: "pendente" | "entregue" | "atrasada" | null;
  nota: number | null;
  comentario: string | null;
  entregas: number;
}

export interface Entrega {
  aluno: string;
  nome: string;
  entregue_em: string | null;
  nota: number | null;
  comentario: string | null;
}

export interface ArquivoDaAtividade {
  id: string;
  nome: string | null;
  tamanho: number;
  aluno: string | null;
}

const json = (method: string, corpo: unknown): RequestInit => ({
  method, headers: { "content-type": "application/json" }, body: JSON.stringify(corpo),
});
const da = (servidor: string, turma: string, resto = "", ...mais: string[]) =>
  montarCaminho(`/guilds/{}/turmas/{}${resto}`, [servidor, turma, ...mais]);

export const turmas = (acesso: string, servidor: string) =>
  chamarApi<TurmasDoServidor>(montarCaminho("/guilds/{}/turmas", [servidor]), acesso);
export const pessoas = (acesso: string, s: string, t: string) => chamarApi<PessoaDaTurma[]>(da(s, t, "/pessoas"), acesso);
export const porNaTurma = (acesso: string, s: string, t: string, conta: string, papel: Papel) =>
  chamarApi(da(s, t, "/pessoas/{}", conta), acesso, json("PUT", { papel }));
export const tirarDaTurma = (acesso: string, s: string, t: string, conta: string) =>
  chamarApi(da(s, t, "/pessoas/{}", conta), acesso, { method: "DELETE" });
export const mural = (acesso: string, s: string, t: string) => chamarApi<Aviso[]>(da(s, t, "/mural"), acesso);
export const publicar = (acesso: string, s: string, t: string, texto: string, por_email: boolean) =>
  chamarApi(da(s, t, "/mural"), acesso, json("POST", { texto, por_email }));
export const atividades = (acesso: string, s: string, t: string) => chamarApi<Atividade[]>(da(s, t, "/atividades"), acesso);
export const criarAtividade = (acesso: string, s: string, t: string, corpo: {
  titulo: string; descricao: string | null; prazo: string | null; pontos: number | null; tipo: TipoDeAtividade; presencial: boolean;
}) => chamarApi(da(s, t, "/atividades"), acesso, json("POST", corpo));
export const entregar = (acesso: string, s: string, t: string, a: string, desfazer: boolean) =>
  chamarApi(da(s, t, "/atividades/{}/entrega", a), acesso, desfazer ? { method: "DELETE" } : json("PUT", {}));
export const entregas = (acesso: string, s: string, t: string, a: string) => chamarApi<Entrega[]>(da(s, t, "/atividades/{}/entregas", a), acesso);
export const darNota = (acesso: string, s: string, t: string, a: string, aluno: string, pontos: number, comentario: string | null) =>
  chamarApi(da(s, t, "/atividades/{}/notas/{}", a, aluno), acesso, json("PUT", { pontos, comentario }));
export const arquivos = (acesso: string, s: string, t: string, a: string) =>
  chamarApi<ArquivoDaAtividade[]>(da(s, t, "/atividades/{}/arquivos", a), acesso);
/** The file's name goes in the query, encoded. */
export const enviarArquivo = (acesso: string, s: string, t: string, a: string, arquivo: File) =>
  chamarApi(`${da(s, t, "/atividades/{}/arquivos", a)}?${new URLSearchParams({ nome: arquivo.name }).toString()}`, acesso, {
    method: "POST", headers: { "content-type": "application/octet-stream" }, body: arquivo,
  });
export const caminhoDoArquivo = (s: string, t: string, a: string, arquivo: string) => da(s, t, "/atividades/{}/arquivos/{}", a, arquivo);
export const criarCanalDaTurma = (acesso: string, s: string, t: string, nome: string, tipo: "texto" | "voz") =>
  chamarApi<{ id: string }>(da(s, t, "/canais"), acesso, json("POST", { nome, tipo }));

/** The accounts the institution attests as adult staff. */
export const atestados = (acesso: string, s: string) => chamarApi<string[]>(montarCaminho("/guilds/{}/staff-attestations", [s]), acesso);
export const atestar = (acesso: string, s: string, conta: string, sim: boolean) =>
  chamarApi(montarCaminho("/guilds/{}/staff-attestations/{}", [s, conta]), acesso, sim ? json("PUT", {}) : { method: "DELETE" });
