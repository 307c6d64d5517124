// Stand-in answers for the class "900" ("7º A") of the school server 100, as
// rules placed before regrasDosCanais(): people, notices, two activities, one
// worth 10 points with one delivery (pending for a
// student, the other delivered), and the files of that activity.
export const TURMA = {
  id: "900", nome: "7º A", periodo: "2026/2", disciplina: "Ciências", unidade: "Ecossistemas", codigo: "CIE-7A",
  canal_de_texto: "21", canal_de_aula: "22", canais: ["21", "22"], meu_papel: "professor",
};

const BASE = "/guilds/100/turmas/900";

export function regrasDaTurma({ papel = "professor", instituicao = false } = {}) {
  return [
    { metodo: "GET", caminho: "/guilds/100/turmas", status: 200, corpo: { escolar: true, instituicao, turmas: [{ ...TURMA, meu_papel: papel }] } },
    { metodo: "GET", caminho: "/guilds/100/staff-attestations", status: 200, corpo: [] },
    { metodo: "PUT", prefixo: "/guilds/100/staff-attestations/", status: 204 },
    { metodo: "GET", caminho: `${BASE}/pessoas`, status: 200, corpo: [
      { conta: "1", nome: "Sapo", papel: "professor", protegida: false },
      { conta: "3", nome: "Girino G.", papel: "aluno", protegida: true },
    ] },
    { metodo: "GET", caminho: `${BASE}/mural`, status: 200, corpo: [
      { id: "1", autor: "1", autor_nome: "Sapo", texto: "Prova na sexta.", em: "2026-06-01T12:00:00Z" },
    ] },
    { metodo: "POST", caminho: `${BASE}/mural`, status: 201, corpo: { id: "2" } },
    { metodo: "GET", caminho: `${BASE}/atividades`, status: 200, corpo: [
      { id: "40", titulo: "Cadeia alimentar", descricao: "Monte a cadeia do brejo.", tipo: "lista", prazo: null, pontos: 10, presencial: false,
        situacao: papel === "aluno" ? "pendente" : null, nota: null, comentario: null, entregas: 1 },
      { id: "42", titulo: "Relatório da horta", descricao: null, tipo: "relatorio", prazo: null, pontos: 5, presencial: false,
        situacao: papel === "aluno" ? "entregue" : null, nota: null, comentario: null, entregas: 0 },
    ] },
    { metodo: "POST", caminho: `${BASE}/atividades`, status: 201, corpo: { id: "41" } },
    { metodo: "GET", caminho: `${BASE}/atividades/40/entregas`, status: 200, corpo: [
      { aluno: "3", nome: "Girino G.", entregue_em: "2026-06-02T12:00:00Z", nota: null, comentario: null },
    ] },
    { metodo: "PUT", caminho: `${BASE}/atividades/40/notas/3`, status: 204 },
    { metodo: "GET", caminho: `${BASE}/atividades/40/arquivos`, status: 200, corpo: [
      { id: "a1", nome: "roteiro.pdf", tamanho: 2048, aluno: null },
    ] },
    { metodo: "GET", caminho: `${BASE}/atividades/40/arquivos/a1`, status: 200, corpo: "%PDF-1.4 roteiro" },
    { metodo: "POST", prefixo: `${BASE}/atividades/40/arquivos`, status: 201, corpo: { id: "a2" } },
    { metodo: "PUT", caminho: `${BASE}/atividades/40/entrega`, status: 204 },
    { metodo: "PUT", prefixo: `${BASE}/pessoas/`, status: 204 },
    { metodo: "DELETE", prefixo: `${BASE}/pessoas/`, status: 204 },
  ];
}

const fonte = (numero, extra = {}) => ({
  id: `f${numero}`, numero, titulo: `Capítulo ${numero}`, tipo: "pdf", detalhe: null, url: null, ativa: numero === 1, ...extra,
});

/** The class's notebook with `quantas` sources: the first two with an address (one not https), the first active. */
export function regrasDoCaderno({ quantas = 2, disponivel = true } = {}) {
  const fontes = Array.from({ length: quantas }, (_, i) => fonte(i + 1));
  fontes[0] = { ...fontes[0], titulo: "Ecologia do brejo", url: "https://escola.exemplo.br/ecologia.pdf", detalhe: "PDF · 32 páginas" };
  if (fontes[1]) fontes[1] = { ...fontes[1], titulo: "Blog antigo", tipo: "link", url: "http://blog.exemplo.com/brejo" };
  return [
    { metodo: "GET", caminho: `${BASE}/caderno`, status: 200, corpo: { titulo: null, resumo: null, fontes, perguntas: [], pode_editar: true, disponivel } },
    { metodo: "POST", caminho: `${BASE}/caderno/perguntas`, status: 200, corpo: {
      id: "q1", pergunta: "O que come o girino?", resposta: "Algas e restos de plantas.", recusada: false, citacoes: [{ fonte: 1, local: "p. 87" }],
    } },
  ];
}

/** Studio material of the notebook: a quiz and an audio summary; no flashcards until generated. */
export function regrasDoEstudio() {
  const material = (ferramenta, conteudo) => ({ ferramenta, conteudo, fontes: 2, oculto: false });
  return [
    { metodo: "GET", caminho: `${BASE}/caderno/estudio/quiz`, status: 200, corpo: material("quiz", { perguntas: [
      { pergunta: "O girino respira por?", opcoes: ["Brânquias", "Pulmões"], certa: 0, explicacao: "Na fase aquática.", citacoes: [{ fonte: 1, local: "p. 12" }] },
      { pergunta: "O sapo adulto vive?", opcoes: ["Só na água", "Na terra e na água"], certa: 1, explicacao: "É anfíbio.", citacoes: [] },
    ] }) },
    { metodo: "GET", caminho: `${BASE}/caderno/estudio/audio`, status: 200, corpo: material("audio", { titulo: "O ciclo do sapo", falas: [
      { quem: "A", texto: "Tudo começa no ovo.", citacoes: [{ fonte: 1 }] },
      { quem: "B", texto: "Depois vem o girino.", citacoes: [] },
    ] }) },
    { metodo: "GET", caminho: `${BASE}/caderno/estudio/flashcards`, status: 200, corpo: "null" },
    { metodo: "POST", caminho: `${BASE}/caderno/estudio/flashcards`, status: 200, corpo: material("flashcards", { cartoes: [
      { frente: "O que é metamorfose?", verso: "A mudança do girino em sapo.", citacoes: [] },
    ] }) },
  ];
}
