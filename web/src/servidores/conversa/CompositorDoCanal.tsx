"use client";
// The channel composer: text with mentions of members, roles and channels,
// slash commands, emoji, files (picked, pasted or dropped on the
// conversation), the reply banner and the reconnecting line.
import { useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent, type Ref } from "react";
import { ARQUIVOS_POR_MENSAGEM, Icone, TAMANHO_MAXIMO_DO_ANEXO } from "@/fundacao/kit";
import {
  AnexoRecusado, EnvioCancelado, ListaDeMencoes, TEXTO_DA_RECUSA_DO_ANEXO, PreviaDeEmojis, SeletorDeEmoji, clienteDoCanal, formaDaMencao, tamanhoLegivel, useMencoes,
  type CandidatoDeMencao,
} from "@/e2ee";
import { comandoEmCurso, comTokens, linhaDeReconexao as linhaDoReconectando } from "./historico";

export interface ComandoDoCanal {
  comando: string;
  descricao: string;
  app: string | null;
  nomeDoApp: string;
}

export function lerComandos(v: unknown): ComandoDoCanal[] {
  if (!Array.isArray(v)) return [];
  return v.flatMap((x) => {
    const o = x !== null && typeof x === "object" ? (x as Record<string, unknown>) : {};
    const nome = typeof o.comando === "string" ? o.comando : typeof o.nome === "string" ? o.nome : null;
    if (!nome) return [];
    const app = typeof o.app === "string" ? o.app : typeof o.app_id === "string" ? o.app_id : null;
    const nomeDoApp = typeof o.nome_do_app === "string" ? o.nome_do_app : typeof o.app_nome === "string" ? o.app_nome : (app ?? "");
    return [{ comando: nome.toLowerCase(), descricao: typeof o.descricao === "string" ? o.descricao : "", app, nomeDoApp }];
  });
}

export interface AnexoEmCurso {
  chave: number;
  nome: string;
  tamanho: number;
  estado: "subindo" | "pronto" | "recusado";
  progresso: number;
  motivo?: string;
  id?: string;
  cancelar?: AbortController;
}

/** The refusal of a file before any upload: the count, then the size. */
export function recusaDoArquivo(tamanho: number, jaListados: number): string | null {
  if (jaListados >= ARQUIVOS_POR_MENSAGEM) return `Uma mensagem leva até ${ARQUIVOS_POR_MENSAGEM} arquivos.`;
  if (tamanho > TAMANHO_MAXIMO_DO_ANEXO) return "Passa de 25 MB.";
  return null;
}

export const TIPOS_ACEITOS = [
  "image/png", "image/jpeg", "image/gif", "image/webp", "video/mp4", "video/webm", "audio/ogg", "application/pdf", "text/plain",
  ".txt", ".md", ".json", ".csv", ".log", ".js", ".ts", ".tsx", ".jsx", ".py", ".c", ".cpp", ".h", ".hpp", ".rs", ".go", ".java",
  ".kt", ".rb", ".php", ".sh", ".css", ".html", ".xml", ".yml", ".yaml", ".toml", ".ini", ".cfg", ".conf", ".sql",
].join(",");

export interface AlvoDoCompositor {
  mencionar(conta: string, nome: string): void;
  focar(): void;
  soltar(arquivos: File[]): void;
}

export interface EnvioDoCompositor {
  texto: string;
  anexos: string[];
}

export function CompositorDoCanal({
  ref, acesso, canal, nomeDoCanal, pessoas, canais, comandos, resposta, aoCancelarResposta, aoEnviar, aoComando, reconectando,
  esperando, focarAoAbrir,
}: {
  ref?: Ref<AlvoDoCompositor>;
  acesso: string;
  canal: string;
  nomeDoCanal: string;
  pessoas: readonly CandidatoDeMencao[];
  canais: readonly CandidatoDeMencao[];
  comandos: readonly ComandoDoCanal[];
  resposta: { nome: string } | null;
  aoCancelarResposta(): void;
  aoEnviar(e: EnvioDoCompositor): void;
  aoComando(texto: string, c: ComandoDoCanal): void;
  reconectando: boolean;
  esperando: number;
  focarAoAbrir: boolean;
}) {
  const [texto, setTexto] = useState("");
  const [cursor, setCursor] = useState(0);
  const [emojis, setEmojis] = useState(false);
  const [anexos, setAnexos] = useState<AnexoEmCurso[]>([]);
  const [fechadoEm, setFechadoEm] = useState<string | null>(null);
  const [ativoDoComando, setAtivoDoComando] = useState(0);
  const [largo, setLargo] = useState(() => typeof window === "undefined" || window.innerWidth >= 760);
  const lembradas = useRef<{ texto: string; token: string }[]>([]);
  const caixa = useRef<HTMLTextAreaElement>(null);
  const seletor = useRef<HTMLInputElement>(null);
  const proxima = useRef(0);
  const listados = useRef(0);
  listados.current = anexos.length;

  useEffect(() => {
    const medir = () => setLargo(window.innerWidth >= 760);
    window.addEventListener("resize", medir);
    return () => window.removeEventListener("resize", medir);
  }, []);
  useEffect(() => {
    if (focarAoAbrir) caixa.current?.focus();
  }, [focarAoAbrir]);
  // The box grows with its text.
  useEffect(() => {
    const c = caixa.current;
    if (!c) return;
    c.style.height = "auto";
    c.style.height = `${Math.min(c.scrollHeight, 240)}px`;
  }, [texto]);
  // Running uploads stop when the composer goes.
  const emCurso = useRef(anexos);
  emCurso.current = anexos;
  useEffect(() => () => emCurso.current.forEach((a) => a.cancelar?.abort()), []);

  const lembrar = (c: CandidatoDeMencao) => {
    const escrito = `${c.tipo === "canal" ? "#" : "@"}${c.nome}`;
    lembradas.current = [...lembradas.current.filter((x) => x.texto !== escrito), { texto: escrito, token: formaDaMencao(c) }];
  };
  const pormenor = (novo: string, c: number) => {
    setTexto(novo);
    setCursor(c);
    requestAnimationFrame(() => {
      caixa.current?.focus();
      caixa.current?.setSelectionRange(c, c);
    });
  };
  const mencoes = useMencoes({
    texto, cursor, pessoas, canais,
    aoInserir: (novo, c) => pormenor(novo, c),
  });
  const escolherMencao = (c: CandidatoDeMencao) => {
    lembrar(c);
    mencoes.escolher(c);
  };

  const mudarAnexo = (chave: number, f: (a: AnexoEmCurso) => AnexoEmCurso) => setAnexos((l) => l.map((a) => (a.chave === chave ? f(a) : a)));
  const adicionar = (arquivos: readonly File[]) => {
    const novos: AnexoEmCurso[] = [];
    for (const f of arquivos) {
      const chave = ++proxima.current;
      const recusa = recusaDoArquivo(f.size, listados.current + novos.filter((n) => n.estado !== "recusado").length);
      if (recusa) {
        novos.push({ chave, nome: f.name, tamanho: f.size, estado: "recusado", progresso: 0, motivo: recusa });
        continue;
      }
      const cancelar = new AbortController();
      novos.push({ chave, nome: f.name, tamanho: f.size, estado: "subindo", progresso: 0, cancelar });
      clienteDoCanal.subirAnexo(acesso, canal, f, f.name, {
        sinal: cancelar.signal,
        aoProgredir: (p) => mudarAnexo(chave, (a) => ({ ...a, progresso: p })),
      }).then((registro) => {
        const id = (registro as { id?: unknown }).id;
        mudarAnexo(chave, (a) => (typeof id === "string"
          ? { ...a, estado: "pronto", progresso: 1, id, cancelar: undefined }
          : { ...a, estado: "recusado", motivo: TEXTO_DA_RECUSA_DO_ANEXO, cancelar: undefined }));
      }, (erro: unknown) => {
        if (erro instanceof EnvioCancelado) return setAnexos((l) => l.filter((a) => a.chave !== chave));
        const motivo = erro instanceof AnexoRecusado ? erro.motivo : "Não consegui enviar. Verifique a conexão.";
        mudarAnexo(chave, (a) => ({ ...a, estado: "recusado", motivo, cancelar: undefined }));
      });
    }
    listados.current += novos.filter((n) => n.estado !== "recusado").length;
    setAnexos((l) => [...l, ...novos]);
  };

  useImperativeHandle(ref, () => ({
    mencionar: (conta, nome) => {
      lembrar({ id: conta, nome, tipo: "pessoa" });
      setTexto((t) => {
        const novo = `${t}${t === "" || /\s$/.test(t) ? "" : " "}@${nome} `;
        setCursor(novo.length);
        return novo;
      });
      caixa.current?.focus();
    },
    focar: () => caixa.current?.focus(),
    soltar: adicionar,
  }));

  // The command list while the whole text is "/" and a name.
  const digitado = comandoEmCurso(texto);
  const listaDeComandos = digitado !== null && fechadoEm !== texto
    ? comandos.filter((c) => c.comando.startsWith(digitado))
    : [];
  const ativoC = Math.min(ativoDoComando, Math.max(0, listaDeComandos.length - 1));

  const subindo = anexos.some((a) => a.estado === "subindo");
  const prontos = anexos.filter((a) => a.estado === "pronto" && a.id);
  const enviar = () => {
    if (subindo) return;
    if (texto.trim() === "" && prontos.length === 0) return;
    const conhecidos = new Map(comandos.map((c) => [c.comando, c]));
    const nome = prontos.length === 0 ? /^\/([a-z0-9_-]{1,32})(?:\s|$)/.exec(texto.trim())?.[1] : undefined;
    const comando = nome ? conhecidos.get(nome) : undefined;
    const final = comTokens(texto, lembradas.current);
    if (comando) aoComando(final, comando);
    else aoEnviar({ texto: final, anexos: prontos.map((a) => a.id!) });
    setTexto("");
    setCursor(0);
    setAnexos([]);
    lembradas.current = [];
  };

  const tecla = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (listaDeComandos.length > 0) {
      if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        e.preventDefault();
        const n = listaDeComandos.length;
        setAtivoDoComando((ativoC + (e.key === "ArrowDown" ? 1 : -1) + n) % n);
        return;
      }
      if ((e.key === "Enter" || e.key === "Tab") && !e.nativeEvent.isComposing) {
        e.preventDefault();
        const novo = `/${listaDeComandos[ativoC]!.comando} `;
        pormenor(novo, novo.length);
        return;
      }
      if (e.key === "Escape") {
        e.preventDefault();
        setFechadoEm(texto);
        return;
      }
    }
    if (mencoes.itens.length > 0) {
      if ((e.key === "Enter" || e.key === "Tab") && !e.nativeEvent.isComposing) {
        e.preventDefault();
        escolherMencao(mencoes.itens[mencoes.ativo]!);
        return;
      }
      if (mencoes.tecla(e)) return;
    }
    if (e.key === "Escape" && resposta) {
      e.preventDefault();
      aoCancelarResposta();
      return;
    }
    if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      enviar();
    }
  };

  const rotulo = `Conversar em #${nomeDoCanal}`;
  return (
    <div className="compositor-do-canal">
      {reconectando ? (
        <p className="compositor-do-canal__reconectando" role="status">{linhaDoReconectando(esperando)}</p>
      ) : null}
      {resposta ? (
        <div className="compositor-do-canal__resposta">
          <span>Respondendo a <strong>{resposta.nome}</strong></span>
          <button type="button" title="Esc também cancela" onClick={aoCancelarResposta}>Cancelar</button>
        </div>
      ) : null}
      {anexos.length > 0 ? (
        <ul className="compositor-do-canal__anexos" aria-label="Arquivos">
          {anexos.map((a) => (
            <li key={a.chave} className={`anexo-em-curso anexo-em-curso--${a.estado}`}>
              <span className="anexo-em-curso__nome">{a.nome}</span>{" "}
              <span className="campo__dica">
                {a.estado === "subindo" ? `Enviando… ${Math.round(a.progresso * 100)}%` : a.estado === "pronto" ? tamanhoLegivel(a.tamanho) : a.motivo}
              </span>{" "}
              {a.estado === "subindo"
                ? <button type="button" onClick={() => a.cancelar?.abort()}>Cancelar</button>
                : <button type="button" onClick={() => setAnexos((l) => l.filter((x) => x.chave !== a.chave))}>Remover</button>}
            </li>
          ))}
        </ul>
      ) : null}
      {subindo ? <p className="campo__dica" role="status">Aguarde os arquivos terminarem de subir para enviar.</p> : null}
      {listaDeComandos.length > 0 ? (
        <div className="mencoes">
          <small id={`comandos-${canal}-titulo`}>Comandos que correspondem</small>
          <ul role="listbox" aria-labelledby={`comandos-${canal}-titulo`}>
            {listaDeComandos.map((c, i) => (
              <li key={`${c.app ?? ""}-${c.comando}`} role="option" aria-selected={i === ativoC}
                onMouseDown={(e) => e.preventDefault()}
                onClick={() => { const novo = `/${c.comando} `; pormenor(novo, novo.length); }}>
                <strong>/{c.comando}</strong> <span>{c.descricao}</span> <small>{c.nomeDoApp}</small>
              </li>
            ))}
          </ul>
        </div>
      ) : null}
      <ListaDeMencoes mencoes={{ ...mencoes, escolher: escolherMencao }} id={`mencoes-${canal}`} />
      <PreviaDeEmojis texto={texto} />
      <div className="compositor-do-canal__linha">
        <button type="button" className="cabecalho__botao" aria-label="Anexar arquivos" title="Anexar arquivos" onClick={() => seletor.current?.click()}>
          <Icone nome="clip" />
        </button>
        <input ref={seletor} type="file" multiple hidden accept={TIPOS_ACEITOS}
          onChange={(e) => { adicionar(Array.from(e.target.files ?? [])); e.target.value = ""; }} />
        <textarea ref={caixa} className="compositor-do-canal__texto" rows={1} aria-label={rotulo} placeholder={largo ? rotulo : "Mensagem"}
          value={texto}
          onChange={(e) => { setTexto(e.target.value); setCursor(e.target.selectionStart ?? e.target.value.length); }}
          onSelect={(e) => setCursor(e.currentTarget.selectionStart ?? 0)}
          onKeyDown={tecla}
          onPaste={(e) => {
            const arquivos = Array.from(e.clipboardData.files);
            if (arquivos.length === 0) return;
            e.preventDefault();
            adicionar(arquivos);
          }} />
        <button type="button" className="cabecalho__botao" aria-label="Emoji" title="Emoji" aria-expanded={emojis} onClick={() => setEmojis((v) => !v)}>
          <Icone nome="smile" />
        </button>
      </div>
      {emojis ? (
        <SeletorDeEmoji
          aoEscolher={(valor) => {
            const c = caixa.current?.selectionStart ?? texto.length;
            const novo = texto.slice(0, c) + valor + texto.slice(c);
            pormenor(novo, c + valor.length);
            setEmojis(false);
          }}
          aoFechar={() => setEmojis(false)} />
      ) : null}
      {largo ? (
        <p className="campo__dica compositor-do-canal__dica">
          {`Enter envia · Shift+Enter quebra linha${comandos.length > 0 ? " · digite / para comandos" : ""}`}
          <br />
          **negrito** *itálico* __sublinhado__ ~~riscado~~ `código` ||spoiler|| &gt; citação
        </p>
      ) : null}
    </div>
  );
}
