"use client";
// "Estúdio": material generated from the class's sources, tool by tool.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { chamarApi, explicarFalha, montarCaminho } from "@/fundacao/api";
import { Botao, Carregando } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { textoDaCitacao, vozesDosApresentadores, type Caderno, type Citacao } from "./caderno";

type Ferramenta = "audio" | "video" | "guia" | "flashcards" | "quiz" | "mapa";
const FERRAMENTAS: [Ferramenta, string][] = [
  ["audio", "Áudio"], ["video", "Vídeo"], ["guia", "Guia"], ["flashcards", "Flashcards"], ["quiz", "Quiz"], ["mapa", "Mapa mental"],
];

interface Material {
  ferramenta: Ferramenta;
  conteudo: Record<string, unknown>;
  fontes: number;
  oculto: boolean;
}

type Fala = { quem: "A" | "B"; texto: string; citacoes: Citacao[] };
type Cartao = { frente: string; verso: string; citacoes: Citacao[] };
type Questao = { pergunta: string; opcoes: string[]; certa: number; explicacao: string; citacoes: Citacao[] };

const caminho = (s: string, t: string, f: string, resto = "") => montarCaminho(`/guilds/{}/turmas/{}/caderno/estudio/{}${resto}`, [s, t, f]);
const lista = <T,>(v: unknown): T[] => (Array.isArray(v) ? (v as T[]) : []);
const Citacoes = ({ c }: { c: Citacao[] | undefined }) => (c?.length ? <span className="campo__dica"> {c.map(textoDaCitacao).join(" ")}</span> : null);

const pararFala = () => {
  if (typeof speechSynthesis !== "undefined") speechSynthesis.cancel();
};

export function Estudio({ servidor, turma, caderno }: { servidor: string; turma: string; caderno: Caderno }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [ferramenta, setFerramenta] = useState<Ferramenta | null>(null);
  const [gerando, setGerando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const chave = ["guild", servidor, "turmas", turma, "caderno", "estudio", ferramenta ?? ""] as const;
  const material = useQuery({
    queryKey: chave,
    queryFn: () => chamarApi<Material | null>(caminho(servidor, turma, ferramenta!), acesso),
    enabled: Boolean(acesso && ferramenta),
  });
  useEffect(() => pararFala, []);
  const rotulo = FERRAMENTAS.find(([f]) => f === ferramenta)?.[1] ?? "";
  const gerar = async () => {
    setGerando(true);
    setErro(null);
    try {
      dados.setQueryData(chave, await chamarApi<Material>(caminho(servidor, turma, ferramenta!), acesso, { method: "POST" }));
    } catch (e) {
      setErro(explicarFalha(e, "gerar o material"));
    } finally {
      setGerando(false);
    }
  };
  const ocultar = async (m: Material) => {
    try {
      await chamarApi(caminho(servidor, turma, m.ferramenta, "/oculto"), acesso, {
        method: "PUT", headers: { "content-type": "application/json" }, body: JSON.stringify({ oculto: !m.oculto }),
      });
      dados.setQueryData(chave, { ...m, oculto: !m.oculto });
    } catch (e) {
      setErro(explicarFalha(e, "mudar o material"));
    }
  };
  const corpo = (() => {
    if (!ferramenta) return <p>Escolha uma ferramenta para estudar com material gerado das fontes da turma.</p>;
    if (material.isPending) return <Carregando oQue="o material" />;
    if (material.isError) return <p role="alert">{explicarFalha(material.error, "abrir o material")}</p>;
    if (gerando) return <p role="status">Gerando {rotulo.toLowerCase()} a partir das fontes…</p>;
    const m = material.data;
    if (!m) {
      if (caderno.fontes.length === 0) return <p>O caderno ainda não tem fontes.</p>;
      if (!caderno.disponivel) return <p>O Caderno IA ainda não tem um modelo de IA configurado nesta plataforma.</p>;
      return (
        <>
          <p>Ainda não há {rotulo.toLowerCase()} desta turma. A IA gera só com o que está nas fontes, e cita de onde veio.</p>
          <Botao variante="principal" onClick={() => void gerar()}>Gerar {rotulo.toLowerCase()}</Botao>
        </>
      );
    }
    return (
      <>
        {m.oculto ? <p className="campo__dica">Oculto para a turma: só quem dá aula vê este material.</p> : null}
        <VistaDoMaterial key={ferramenta} m={m} />
        <p className="campo__dica">Gerado por IA a partir de {m.fontes} {m.fontes === 1 ? "fonte" : "fontes"}{m.ferramenta === "audio" ? " · Transcrição disponível" : ""}</p>
        {caderno.pode_editar ? (
          <>
            <Botao onClick={() => void gerar()}>Regenerar</Botao>
            <Botao onClick={() => void ocultar(m)}>{m.oculto ? "Mostrar à turma" : "Ocultar da turma"}</Botao>
          </>
        ) : null}
      </>
    );
  })();
  return (
    <section className="estudio" aria-label="Estúdio">
      <h2>Estúdio</h2>
      <div className="estudio__ferramentas">
        {FERRAMENTAS.map(([f, r]) => (
          <button key={f} type="button" aria-pressed={ferramenta === f} onClick={() => { pararFala(); setFerramenta(f); setErro(null); }}>{r}</button>
        ))}
      </div>
      {corpo}
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
    </section>
  );
}

function VistaDoMaterial({ m }: { m: Material }) {
  const c = m.conteudo;
  switch (m.ferramenta) {
    case "audio": return <Audio titulo={String(c.titulo ?? "")} falas={lista<Fala>(c.falas)} />;
    case "flashcards": return <Flashcards cartoes={lista<Cartao>(c.cartoes)} />;
    case "quiz": return <Quiz perguntas={lista<Questao>(c.perguntas)} />;
    case "video": return <Slides slides={lista<{ titulo: string; texto: string; citacoes: Citacao[] }>(c.slides)} />;
    case "guia": return (
      <div>
        <h3>{String(c.titulo ?? "")}</h3>
        <dl>{lista<{ nome: string; explicacao: string; citacoes: Citacao[] }>(c.conceitos).map((x, i) => (
          <div key={i}><dt>{x.nome}</dt><dd>{x.explicacao}<Citacoes c={x.citacoes} /></dd></div>
        ))}</dl>
        <h4>Exercícios recomendados</h4>
        <ol>{lista<{ texto: string; citacoes: Citacao[] }>(c.exercicios).map((x, i) => <li key={i}>{x.texto}<Citacoes c={x.citacoes} /></li>)}</ol>
      </div>
    );
    case "mapa": return <Mapa raiz={String(c.raiz ?? "")} ramos={lista<{ nome: string; folhas: string[]; citacoes: Citacao[] }>(c.ramos)} />;
  }
}

function Audio({ titulo, falas }: { titulo: string; falas: Fala[] }) {
  const [atual, setAtual] = useState<number | null>(null);
  const vivo = useRef(true);
  useEffect(() => () => { vivo.current = false; pararFala(); }, []);
  const ouvir = () => {
    if (typeof speechSynthesis === "undefined") return;
    pararFala();
    const vozes = vozesDosApresentadores(speechSynthesis.getVoices());
    const falar = (i: number) => {
      if (!vivo.current || i >= falas.length) return setAtual(null);
      const f = falas[i]!;
      const u = new SpeechSynthesisUtterance(f.texto);
      const v = f.quem === "B" ? vozes.B : vozes.A;
      u.lang = "pt-BR";
      if (v.voz) u.voice = v.voz;
      u.pitch = v.tom;
      u.onend = () => falar(i + 1);
      setAtual(i);
      speechSynthesis.speak(u);
    };
    falar(0);
  };
  return (
    <div className="estudio__audio">
      <h3>Resumo em áudio: “{titulo}”</h3>
      <p className="campo__dica">Conversa entre dois apresentadores · {falas.length} falas</p>
      {atual === null ? <Botao onClick={ouvir}>Ouvir o áudio</Botao> : <Botao onClick={() => { pararFala(); setAtual(null); }}>Parar o áudio</Botao>}
      {atual !== null ? <progress max={falas.length} value={atual + 1} aria-label="Progresso do áudio" /> : null}
      <ol>
        {falas.map((f, i) => (
          <li key={i} className={i === atual ? "estudio__fala--atual" : undefined}>
            <strong>{f.quem === "B" ? "Apresentadora B:" : "Apresentador A:"}</strong> {f.texto}<Citacoes c={f.citacoes} />
          </li>
        ))}
      </ol>
    </div>
  );
}

function Flashcards({ cartoes }: { cartoes: Cartao[] }) {
  const [i, setI] = useState(0);
  const [virado, setVirado] = useState(false);
  const [certas, setCertas] = useState(0);
  const [revisar, setRevisar] = useState(0);
  if (i >= cartoes.length) {
    return (
      <div>
        <p>Fim do baralho: {certas} certas, {revisar} para revisar.</p>
        <Botao onClick={() => { setI(0); setCertas(0); setRevisar(0); setVirado(false); }}>Recomeçar</Botao>
      </div>
    );
  }
  const c = cartoes[i]!;
  const seguir = (certo: boolean) => {
    if (certo) setCertas(certas + 1);
    else setRevisar(revisar + 1);
    setVirado(false);
    setI(i + 1);
  };
  return (
    <div className="estudio__cartao">
      <button type="button" className="estudio__face" onClick={() => setVirado(!virado)}>
        <span className="campo__dica">{virado ? "Resposta" : "Pergunta"} · {i + 1}/{cartoes.length}</span>
        <span>{virado ? c.verso : c.frente}</span>
        <span className="campo__dica">Toque para virar</span>
      </button>
      <Citacoes c={c.citacoes} />
      <div className="estudio__acoes">
        <Botao onClick={() => seguir(false)}>Revisar de novo ({revisar})</Botao>
        <Botao onClick={() => seguir(true)}>Acertei ({certas})</Botao>
      </div>
    </div>
  );
}

function Quiz({ perguntas }: { perguntas: Questao[] }) {
  const [escolhas, setEscolhas] = useState<Record<number, number>>({});
  const [verificado, setVerificado] = useState(false);
  const acertos = perguntas.filter((p, i) => escolhas[i] === p.certa).length;
  return (
    <div className="estudio__quiz">
      {perguntas.map((p, i) => (
        <fieldset key={i} disabled={verificado}>
          <legend>{p.pergunta}</legend>
          {p.opcoes.map((o, j) => (
            <label key={j} className={verificado ? (j === p.certa ? "quiz__certa" : escolhas[i] === j ? "quiz__errada" : undefined) : undefined}>
              <input type="radio" name={`q${i}`} checked={escolhas[i] === j} onChange={() => setEscolhas({ ...escolhas, [i]: j })} /> {o}
            </label>
          ))}
          {verificado ? <p className="campo__dica">{p.explicacao}<Citacoes c={p.citacoes} /></p> : null}
        </fieldset>
      ))}
      {verificado ? (
        <>
          <p role="status">{acertos} de {perguntas.length} corretas</p>
          <Botao onClick={() => { setEscolhas({}); setVerificado(false); }}>Tentar de novo</Botao>
        </>
      ) : <Botao indisponivel={Object.keys(escolhas).length ? null : "Responda ao menos uma pergunta."} onClick={() => setVerificado(true)}>Verificar respostas</Botao>}
    </div>
  );
}

function Slides({ slides }: { slides: { titulo: string; texto: string; citacoes: Citacao[] }[] }) {
  const [i, setI] = useState(0);
  const s = slides[i];
  if (!s) return null;
  return (
    <div>
      <p className="campo__dica">Slide {i + 1} de {slides.length}</p>
      <h3>{s.titulo}</h3>
      <p>{s.texto}<Citacoes c={s.citacoes} /></p>
      <Botao indisponivel={i === 0 ? "Este é o primeiro slide." : null} onClick={() => setI(i - 1)}>Anterior</Botao>
      <Botao indisponivel={i === slides.length - 1 ? "Este é o último slide." : null} onClick={() => setI(i + 1)}>Próximo</Botao>
    </div>
  );
}

function Mapa({ raiz, ramos }: { raiz: string; ramos: { nome: string; folhas: string[]; citacoes: Citacao[] }[] }) {
  const [abertos, setAbertos] = useState<Set<number>>(new Set([0]));
  return (
    <div>
      <h3>{raiz}</h3>
      <ul>
        {ramos.map((r, i) => (
          <li key={i}>
            <button type="button" aria-expanded={abertos.has(i)} onClick={() => {
              const n = new Set(abertos);
              if (n.has(i)) n.delete(i);
              else n.add(i);
              setAbertos(n);
            }}>{r.nome}</button><Citacoes c={r.citacoes} />
            {abertos.has(i) ? <ul>{lista<string>(r.folhas).map((f, j) => <li key={j}>{f}</li>)}</ul> : null}
          </li>
        ))}
      </ul>
    </div>
  );
}
