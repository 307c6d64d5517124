"use client";
// A forum channel: the posts with search and a tag filter, a post with its
// conversation, the new-post dialog with its preview, and the forum's tags.
import "./forum.css";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useMemo, useRef, useState } from "react";
import { apiForum, chamarApi, explicarFalha, montarCaminho } from "@/fundacao/api";
import { AreaDeTexto, Botao, Campo, Carregando, Dialogo, FalhaAoCarregar, Icone, Vazio, instanteDoId } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { mensagemDoCampo, useNucleo } from "@/nucleo";
import { clienteDoCanal, EnvioCancelado } from "@/e2ee";
import { useMembros, usePapeis, usePode } from "../ganchos";
import { nomeDoMembro } from "../tipos";
import { useCanais } from "../canais/ganchos";
import { ConteudoMarcado } from "../marcacao/ConteudoMarcado";
import { idadeDaMensagem } from "../pagina/CaixaDeMencoes";
import { ConversaDoCanal } from "../conversa/ConversaDoCanal";
import { novoNonce } from "../conversa/historico";
import {
  alternarTag, comNomes, consultaDoForum, erroDoCorpo, lerForum, MAXIMO_DA_BUSCA, MAXIMO_DO_TITULO, respostas, tagsDoCampo,
  type Forum, type Nomes, type Postagem,
} from "./regras";

const chaveDoForum = (canal: string, tag: string | null, texto: string) => ["forum", canal, tag, texto] as const;

function useNomes(servidor: string): Nomes {
  const membros = useMembros(servidor);
  const papeis = usePapeis(servidor);
  const canais = useCanais(servidor);
  return useMemo(() => ({
    pessoa: (c) => { const m = membros.data?.find((x) => x.conta === c); return m ? nomeDoMembro(m) : null; },
    cargo: (p) => papeis.data?.find((x) => x.id === p)?.nome ?? null,
    canal: (c) => canais.data?.find((x) => x.id === c)?.nome ?? null,
  }), [membros.data, papeis.data, canais.data]);
}

function idadeDaAtividade(p: Postagem): string {
  const t = p.atividade ? Date.parse(p.atividade) : NaN;
  return idadeDaMensagem(Number.isFinite(t) ? t : instanteDoId(p.id));
}

export function ForumDoCanal({ servidor, canal }: { servidor: string; canal: string }) {
  const { acesso, conta: eu } = useSessao();
  const canais = useCanais(servidor);
  const nome = canais.data?.find((c) => c.id === canal)?.nome ?? "";
  const nomes = useNomes(servidor);
  const { pode } = usePode(servidor, { canal });
  const [texto, setTexto] = useState("");
  const [tag, setTag] = useState<string | null>(null);
  const [aberta, setAberta] = useState<Postagem | null>(null);
  const [nova, setNova] = useState(false);
  const [tags, setTags] = useState(false);
  const termo = texto.trim();
  const forum = useQuery({
    queryKey: chaveDoForum(canal, tag, termo),
    queryFn: async () => {
      const q = consultaDoForum(tag, termo).toString();
      return lerForum(await chamarApi<unknown>(montarCaminho("/channels/{}/forum", [canal]) + (q ? `?${q}` : ""), acesso));
    },
    enabled: Boolean(acesso),
    // Each change of tag or search asks again, even for an answer already seen.
    staleTime: 0,
    placeholderData: keepPreviousData,
  });
  const tagsDoForum = forum.data?.tags ?? [];
  const gerenteDeTags = pode("MANAGE_CHANNELS");

  const corpo = (() => {
    if (forum.isPending) return <Carregando oQue="o fórum" />;
    if (forum.isError && !forum.data) {
      return <FalhaAoCarregar oQue="o fórum" detalhe={explicarFalha(forum.error, "abrir este fórum")} aoTentarDeNovo={() => void forum.refetch()} />;
    }
    const postagens = forum.data?.postagens ?? [];
    if (postagens.length === 0) {
      return termo || tag
        ? <Vazio titulo="Nada encontrado" linha="Tente outra palavra ou outra tag — ou crie a postagem." />
        : <Vazio titulo="Nenhuma postagem ainda" linha="Abra a primeira: uma postagem por assunto, para quem procurar depois." />;
    }
    return (
      <ul className="forum__lista">
        {postagens.map((p) => (
          <li key={p.id}>
            <button type="button" className="postagem" onClick={() => setAberta(p)}>
              <span className="postagem__tags">
                {p.resolvido ? <span className="chip chip--resolvido"><Icone nome="check" tamanho={12} /> Resolvido</span> : null}
                {p.tags.map((t) => <span key={t} className="chip">{t}</span>)}
              </span>
              <strong className="postagem__titulo">{comNomes(p.titulo, nomes)}</strong>
              {p.trecho === null
                ? <em className="postagem__trecho">O texto desta postagem foi apagado.</em>
                : <span className="postagem__trecho">{comNomes(p.trecho, nomes)}</span>}
              <span className="campo__dica">{`${nomes.pessoa(p.autor) ?? "Alguém que saiu"} · ${respostas(p.respostas)} · ${idadeDaAtividade(p)}`}</span>
            </button>
          </li>
        ))}
      </ul>
    );
  })();

  return (
    <section className="forum" aria-label={`Fórum ${nome}`}>
      <div className="forum__topo">
        <input className="campo__entrada forum__busca" type="search" maxLength={MAXIMO_DA_BUSCA} value={texto} onChange={(e) => setTexto(e.target.value)}
          placeholder="Buscar ou criar uma postagem…" aria-label={`Buscar postagens em ${nome}`} />
        {gerenteDeTags ? <Botao onClick={() => setTags(true)}>Tags</Botao> : null}
        {pode("SEND_MESSAGES") ? <Botao variante="principal" onClick={() => setNova(true)}>Nova postagem</Botao> : null}
      </div>
      <div className="forum__filtro" role="group" aria-label="Filtrar por tag">
        <button type="button" className="chip" aria-pressed={tag === null} onClick={() => setTag(null)}>Todas</button>
        {tagsDoForum.map((t) => <button key={t} type="button" className="chip" aria-pressed={tag === t} onClick={() => setTag(t)}>{t}</button>)}
      </div>
      {corpo}
      {aberta ? (
        <DialogoDaPostagem servidor={servidor} canal={canal} postagem={aberta} tagsDoForum={tagsDoForum} nomes={nomes}
          podeMudar={aberta.autor === eu || pode("MANAGE_MESSAGES")} aoMudar={setAberta} aoFechar={() => setAberta(null)} />
      ) : null}
      <DialogoNovaPostagem aberto={nova} aoMudar={setNova} canal={canal} tagsDoForum={tagsDoForum} gerenteDeTags={gerenteDeTags}
        tituloInicial={texto} aoPublicar={(p) => setAberta(p)} />
      {gerenteDeTags ? <DialogoTagsDoForum aberto={tags} aoMudar={setTags} canal={canal} tags={tagsDoForum} /> : null}
    </section>
  );
}

function useInvalidarForum(canal: string) {
  const dados = useQueryClient();
  return () => void dados.invalidateQueries({ queryKey: ["forum", canal] });
}

function DialogoDaPostagem({ servidor, canal, postagem, tagsDoForum, nomes, podeMudar, aoMudar, aoFechar }: {
  servidor: string; canal: string; postagem: Postagem; tagsDoForum: readonly string[]; nomes: Nomes; podeMudar: boolean;
  aoMudar(p: Postagem): void; aoFechar(): void;
}) {
  const { acesso } = useSessao();
  const toast = useToast();
  const invalidar = useInvalidarForum(canal);
  const [editando, setEditando] = useState<string[] | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const titulo = comNomes(postagem.titulo, nomes);
  const salvarTags = () => {
    setOcupado(true);
    apiForum.trocarTagsDaPostagem(acesso!, canal, postagem.id, { tags: editando }).then(() => {
      toast("Tags salvas.");
      aoMudar({ ...postagem, tags: editando ?? [] });
      setEditando(null);
    }, (e: unknown) => toast(explicarFalha(e, "mudar as tags"))).finally(() => { setOcupado(false); invalidar(); });
  };
  const resolver = () => {
    setOcupado(true);
    apiForum.resolver<{ resolvido?: boolean }>(acesso!, canal, postagem.id, { resolvido: !postagem.resolvido }).then((r) => {
      const resolvido = r && typeof r.resolvido === "boolean" ? r.resolvido : !postagem.resolvido;
      toast(resolvido ? "Marcada como resolvida." : "Reaberta.");
      aoMudar({ ...postagem, resolvido });
    }, (e: unknown) => toast(explicarFalha(e, "marcar esta postagem"))).finally(() => { setOcupado(false); invalidar(); });
  };
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) aoFechar(); }} titulo={titulo} className="forum-dialogo--grande dialogo-da-postagem">
      <div className="postagem__cabeca">
        {editando ? (
          <div role="group" aria-label="Tags da postagem" className="forum__filtro">
            {tagsDoForum.map((t) => (
              <button key={t} type="button" className="chip" aria-pressed={editando.includes(t)}
                onClick={() => setEditando((l) => (l ? (alternarTag(l, t) ?? l) : l))}>{t}</button>
            ))}
            <Botao variante="principal" ocupado={ocupado} onClick={salvarTags}>Salvar tags</Botao>
            <Botao onClick={() => setEditando(null)}>Cancelar</Botao>
          </div>
        ) : (
          <p className="postagem__tags">
            {postagem.tags.length === 0 ? <span className="campo__dica">Sem tags</span> : postagem.tags.map((t) => <span key={t} className="chip">{t}</span>)}
            {podeMudar && tagsDoForum.length > 0 ? <Botao onClick={() => setEditando([...postagem.tags])}>Editar tags</Botao> : null}
          </p>
        )}
        {podeMudar
          ? <Botao ocupado={ocupado} onClick={resolver}>{postagem.resolvido ? "Reabrir" : "Marcar como resolvida"}</Botao>
          : postagem.resolvido ? <span className="chip chip--resolvido"><Icone nome="check" tamanho={12} /> Resolvido</span> : null}
        <Botao onClick={aoFechar}>Fechar</Botao>
      </div>
      <section className="dialogo-da-postagem__conversa" aria-label={`Postagem ${titulo}`}>
        <ConversaDoCanal servidor={servidor} canal={postagem.id} topico={{ nome: titulo }} />
      </section>
    </Dialogo>
  );
}

interface AnexoDaPostagem {
  chave: number;
  nome: string;
  estado: "subindo" | "pronto" | "recusado";
  motivo?: string;
  id?: string;
  previa?: string;
  cancelar?: AbortController;
}

const TIPOS_DA_POSTAGEM = "image/png,image/jpeg,image/gif,image/webp,video/mp4,video/webm,application/pdf";

function DialogoNovaPostagem({ aberto, aoMudar, canal, tagsDoForum, gerenteDeTags, tituloInicial, aoPublicar }: {
  aberto: boolean; aoMudar(a: boolean): void; canal: string; tagsDoForum: readonly string[]; gerenteDeTags: boolean;
  tituloInicial: string; aoPublicar(p: Postagem): void;
}) {
  const { acesso } = useSessao();
  const toast = useToast();
  const nucleo = useNucleo();
  const invalidar = useInvalidarForum(canal);
  const [titulo, setTitulo] = useState<string | null>(null);
  const [corpo, setCorpo] = useState("");
  const [tags, setTags] = useState<string[]>([]);
  const [erroDasTags, setErroDasTags] = useState<string | null>(null);
  const [erros, setErros] = useState<{ titulo?: string; corpo?: string; geral?: string }>({});
  const [anexos, setAnexos] = useState<AnexoDaPostagem[]>([]);
  const [publicando, setPublicando] = useState(false);
  const nonce = useRef(novoNonce());
  const proxima = useRef(0);
  const seletor = useRef<HTMLInputElement>(null);
  const tituloMostrado = titulo ?? tituloInicial;
  const subindo = anexos.some((a) => a.estado === "subindo");
  const atuais = useRef(anexos);
  atuais.current = anexos;
  useEffect(() => () => atuais.current.forEach((a) => { a.cancelar?.abort(); if (a.previa) URL.revokeObjectURL(a.previa); }), []);

  const mudar = (chave: number, f: (a: AnexoDaPostagem) => AnexoDaPostagem) => setAnexos((l) => l.map((a) => (a.chave === chave ? f(a) : a)));
  const anexar = (arquivos: File[]) => {
    for (const f of arquivos) {
      const chave = ++proxima.current;
      const cancelar = new AbortController();
      const previa = f.type.startsWith("image/") ? URL.createObjectURL(f) : undefined;
      setAnexos((l) => [...l, { chave, nome: f.name, estado: "subindo", previa, cancelar }]);
      clienteDoCanal.subirAnexo(acesso!, canal, f, f.name, { sinal: cancelar.signal }).then((r) => {
        const id = (r as { id?: unknown }).id;
        mudar(chave, (a) => (typeof id === "string" ? { ...a, estado: "pronto", id, cancelar: undefined } : { ...a, estado: "recusado", motivo: "recusado" }));
      }, (e: unknown) => {
        if (e instanceof EnvioCancelado) return;
        mudar(chave, (a) => ({ ...a, estado: "recusado", motivo: explicarFalha(e, "anexar") || "recusado", cancelar: undefined }));
      });
    }
  };
  const tirar = (a: AnexoDaPostagem) => {
    a.cancelar?.abort();
    if (a.previa) URL.revokeObjectURL(a.previa);
    setAnexos((l) => l.filter((x) => x.chave !== a.chave));
  };

  const publicar = async () => {
    if (subindo || publicando) return;
    const erroDoTitulo = tituloMostrado.trim() === "" ? "Escreva um título." : await mensagemDoCampo("titulo_da_postagem", tituloMostrado.trim());
    const erroCorpo = erroDoCorpo(corpo);
    setErros({ titulo: erroDoTitulo, corpo: erroCorpo ?? undefined });
    if (erroDoTitulo || erroCorpo) return;
    setPublicando(true);
    try {
      const r = await apiForum.criar<unknown>(acesso!, canal, {
        titulo: tituloMostrado.trim(), corpo, tags, nonce: nonce.current, anexos: anexos.filter((a) => a.estado === "pronto").map((a) => a.id),
      });
      toast("Postagem publicada.");
      const lida = lerForum({ postagens: [r] }).postagens[0];
      for (const a of anexos) if (a.previa) URL.revokeObjectURL(a.previa);
      setTitulo(null);
      setCorpo("");
      setTags([]);
      setAnexos([]);
      setErros({});
      nonce.current = novoNonce();
      aoMudar(false);
      if (lida) aoPublicar(lida);
    } catch (e) {
      setErros({ geral: explicarFalha(e, "publicar neste fórum") });
    } finally {
      setPublicando(false);
      invalidar();
    }
  };

  const marcado = corpo.trim() ? nucleo.marcar(corpo) : null;
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Nova postagem" className="forum-dialogo--grande nova-postagem">
      <div className="nova-postagem__lados">
        <form className="nova-postagem__formulario" onSubmit={(e) => { e.preventDefault(); void publicar(); }}>
          <Campo rotulo="Título" value={tituloMostrado} maxLength={MAXIMO_DO_TITULO} erro={erros.titulo} onChange={(e) => setTitulo(e.target.value)} />
          <AreaDeTexto rotulo="O que você quer perguntar ou contar" rows={8} value={corpo} erro={erros.corpo}
            dica="Aceita Markdown, como as mensagens. A prévia mostra como fica." onChange={(e) => setCorpo(e.target.value)} />
          <fieldset className="nova-postagem__tags">
            <legend>Tags (até 5)</legend>
            {tagsDoForum.length === 0 ? (
              <p className="campo__dica">
                {`Este fórum ainda não tem tags. ${gerenteDeTags
                  ? "Crie as tags no botão “Tags”, ao lado de “Nova postagem”."
                  : "Quem gerencia o canal cria as tags; depois elas aparecem aqui para marcar."}`}
              </p>
            ) : tagsDoForum.map((t) => (
              <button key={t} type="button" className="chip" aria-pressed={tags.includes(t)} onClick={() => {
                const nova = alternarTag(tags, t);
                if (nova === null) setErroDasTags("No máximo 5 tags.");
                else { setTags(nova); setErroDasTags(null); }
              }}>{t}</button>
            ))}
            {erroDasTags ? <p className="campo__erro" role="alert">{erroDasTags}</p> : null}
          </fieldset>
          <fieldset className="nova-postagem__anexos">
            <legend>Imagens e arquivos</legend>
            <input ref={seletor} type="file" multiple hidden accept={TIPOS_DA_POSTAGEM}
              onChange={(e) => { anexar(Array.from(e.target.files ?? [])); e.target.value = ""; }} />
            <Botao onClick={() => seletor.current?.click()}>Anexar</Botao>
            <ul>
              {anexos.map((a) => (
                <li key={a.chave}>
                  {a.nome} <span className="campo__dica">{a.estado === "subindo" ? "subindo…" : a.estado === "pronto" ? "pronto" : a.motivo}</span>{" "}
                  <button type="button" onClick={() => tirar(a)}>Tirar</button>
                </li>
              ))}
            </ul>
          </fieldset>
          {erros.geral ? <p className="campo__erro" role="alert">{erros.geral}</p> : null}
          <Botao type="submit" variante="principal" ocupado={publicando || subindo}>Publicar</Botao>
        </form>
        <section className="nova-postagem__previa" aria-label="Prévia da postagem">
          <h3>Prévia</h3>
          <p className="postagem__tags">{tags.map((t) => <span key={t} className="chip">{t}</span>)}</p>
          <strong>{tituloMostrado.trim() || "O título aparece aqui"}</strong>
          <div>{marcado ? <ConteudoMarcado nos={marcado} /> : corpo.trim() ? corpo : <span className="campo__dica">O texto aparece aqui, já formatado.</span>}</div>
          <div className="nova-postagem__imagens">
            {/* eslint-disable-next-line @next/next/no-img-element */}
            {anexos.filter((a) => a.previa).map((a) => <img key={a.chave} src={a.previa} alt={a.nome} />)}
          </div>
        </section>
      </div>
    </Dialogo>
  );
}

function DialogoTagsDoForum({ aberto, aoMudar, canal, tags }: { aberto: boolean; aoMudar(a: boolean): void; canal: string; tags: readonly string[] }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const invalidar = useInvalidarForum(canal);
  const [texto, setTexto] = useState(tags.join(", "));
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);
  useEffect(() => { if (aberto) { setTexto(tags.join(", ")); setErro(null); } }, [aberto]); // eslint-disable-line react-hooks/exhaustive-deps
  const salvar = () => {
    setOcupado(true);
    apiForum.trocarTags(acesso!, canal, { tags: tagsDoCampo(texto) }).then(() => {
      toast("Tags salvas.");
      aoMudar(false);
    }, (e: unknown) => setErro(explicarFalha(e, "mudar as tags"))).finally(() => { setOcupado(false); invalidar(); });
  };
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo="Tags do fórum"
      rodape={<Botao variante="principal" ocupado={ocupado} onClick={salvar}>Salvar</Botao>}>
      <Campo rotulo="Tags" value={texto} onChange={(e) => setTexto(e.target.value)} erro={erro ?? undefined}
        dica="Separadas por vírgula, até 20. Tirar uma tag não a apaga das postagens que já a têm." />
    </Dialogo>
  );
}

export type { Forum };
