"use client";
import { useQuery } from "@tanstack/react-query";
import { useRouter } from "next/navigation";
import { useEffect, useMemo, useRef, useState } from "react";
import { chavesDeConsulta } from "@/fundacao/api";
import { useSessao } from "@/fundacao/sessao";
import * as api from "../api";
import { useCanais, useMencoes, useNaoLidas, useSalasDeVoz } from "../canais/ganchos";
import { ehCategoria, linkDoCanal } from "../canais/modelo";
import { verboDaMencao } from "./CaixaDeMencoes";

interface Resultado {
  chave: string;
  grupo: string;
  titulo: string;
  detalhe: string;
  rota: string;
}

/** The search text's operators: "tem:arquivo", "de:{conta}", "em:{canal}"; the rest is the term. */
export function lerBusca(texto: string): { termo: string; comAnexo: boolean; autor?: string; canal?: string } {
  let comAnexo = false;
  let autor: string | undefined;
  let canal: string | undefined;
  const resto: string[] = [];
  for (const parte of texto.split(/\s+/).filter(Boolean)) {
    const m = /^(tem|de|em):(.+)$/.exec(parte);
    if (m?.[1] === "tem") comAnexo = true;
    else if (m?.[1] === "de") autor = m[2];
    else if (m?.[1] === "em") canal = m[2];
    else resto.push(parte);
  }
  return { termo: resto.join(" "), comAnexo, autor, canal };
}

/** "Retomar": Ctrl+K or Cmd+K anywhere. */
export function Retomar({ servidor }: { servidor: string | null }) {
  const { acesso } = useSessao();
  const roteador = useRouter();
  const [aberto, setAberto] = useState(false);
  const [texto, setTexto] = useState("");
  const [adiado, setAdiado] = useState("");
  const [sel, setSel] = useState(0);
  const campo = useRef<HTMLInputElement>(null);
  const canais = useCanais(servidor);
  const leituras = useNaoLidas(servidor);
  const salas = useSalasDeVoz(servidor);
  const mencoes = useMencoes(aberto);
  useEffect(() => {
    const tecla = (e: KeyboardEvent) => {
      if ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === "k") {
        e.preventDefault();
        setAberto((a) => !a);
      }
    };
    window.addEventListener("keydown", tecla);
    return () => window.removeEventListener("keydown", tecla);
  }, []);
  useEffect(() => {
    if (aberto) campo.current?.focus();
    else { setTexto(""); setAdiado(""); setSel(0); }
  }, [aberto]);
  useEffect(() => {
    const t = setTimeout(() => setAdiado(texto), 220);
    return () => clearTimeout(t);
  }, [texto]);
  const filtros = lerBusca(adiado);
  const buscaPronta = Boolean(servidor) && (filtros.termo.length >= 2 || (filtros.termo === "" && (filtros.comAnexo || Boolean(filtros.autor))));
  const mensagens = useQuery({
    queryKey: chavesDeConsulta.busca(servidor, adiado),
    queryFn: () => api.buscar(acesso!, servidor!, filtros.termo, filtros),
    enabled: aberto && Boolean(acesso) && buscaPronta,
  });
  const resultados = useMemo<Resultado[]>(() => {
    const lista = (canais.data ?? []).filter((c) => !ehCategoria(c));
    const nome = (id: string) => lista.find((c) => c.id === id)?.nome ?? "canal";
    if (!texto.trim()) {
      return [
        ...(mencoes.data ?? []).map((m) => ({ chave: `m${m.mensagem}`, grupo: "Menção", titulo: `#${m.canal_nome ?? "canal"}`, detalhe: verboDaMencao(m.origem), rota: linkDoCanal(m.guild, m.canal) })),
        ...(leituras.data ?? []).filter((l) => l.tem_novidade && servidor).map((l) => ({ chave: `n${l.canal}`, grupo: "Novidade", titulo: `#${nome(l.canal)}`, detalhe: "mensagens novas", rota: linkDoCanal(servidor!, l.canal) })),
        ...(salas.data ?? []).filter((s) => s.participantes?.length && servidor).map((s) => ({ chave: `v${s.canal}`, grupo: "Voz", titulo: nome(s.canal), detalhe: `${s.participantes.length} na sala`, rota: linkDoCanal(servidor!, s.canal) })),
      ];
    }
    const t = texto.trim().toLowerCase();
    return [
      ...lista.filter((c) => c.nome.toLowerCase().includes(t) && servidor).map((c) => ({
        chave: `c${c.id}`, grupo: "Canal", titulo: c.nome, detalhe: c.tipo === "voz" ? "voz" : c.tipo === "palco" ? "palco" : "", rota: linkDoCanal(servidor!, c.id),
      })),
      ...(buscaPronta ? mensagens.data ?? [] : []).map((r) => ({ chave: `r${r.id}`, grupo: "Mensagem", titulo: r.conteudo, detalhe: `#${nome(r.canal)}`, rota: linkDoCanal(servidor!, r.canal) })),
    ];
  }, [texto, canais.data, mencoes.data, leituras.data, salas.data, mensagens.data, servidor, buscaPronta]);
  if (!aberto) return null;
  const abrir = (r: Resultado | undefined) => {
    if (!r) return;
    roteador.push(r.rota);
    setAberto(false);
  };
  return (
    <div className="retomar" role="dialog" aria-label="Retomar">
      <input ref={campo} className="campo__entrada" aria-label="Buscar canal, mensagem ou ação…" placeholder="Buscar canal, mensagem ou ação…"
        value={texto} onChange={(e) => { setTexto(e.target.value); setSel(0); }}
        onKeyDown={(e) => {
          const n = resultados.length;
          if (e.key === "ArrowDown" && n) { e.preventDefault(); setSel((s) => (s + 1) % n); }
          else if (e.key === "ArrowUp" && n) { e.preventDefault(); setSel((s) => (s - 1 + n) % n); }
          else if (e.key === "Enter") { e.preventDefault(); abrir(resultados[sel]); }
          else if (e.key === "Escape") { e.preventDefault(); setAberto(false); }
        }} />
      {resultados.length === 0 ? <p>{texto.trim() ? "Nada encontrado." : "Você está em dia. Nada novo desde a última vez."}</p> : (
        <ul role="listbox" aria-label="Resultados">
          {resultados.map((r, i) => (
            <li key={r.chave} role="option" aria-selected={i === sel} onClick={() => abrir(r)}>
              <span className="retomar__grupo">{r.grupo}</span> <span>{r.titulo}</span> <span className="retomar__detalhe">{r.detalhe}</span>
            </li>
          ))}
        </ul>
      )}
      <p className="retomar__pe">↑↓ navega · Enter abre · Esc fecha</p>
    </div>
  );
}
