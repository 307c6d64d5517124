"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useDeferredValue, useEffect, useState, type FormEvent } from "react";
import { chavesDeConsulta, explicarFalha, FalhaDaApi } from "@/fundacao/api";
import { Abas, AreaDeTexto, Botao, Campo, Carregando, Dialogo, FalhaAoCarregar, Selecao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { mensagemDoCampo } from "@/nucleo";
import * as api from "../api";
import { useMembrosPaginados, useMembrosPorConta, usePapeis } from "../ganchos";
import { gruposDoCanal, lerMascara, type Permissao } from "../permissoes";
import { EVERYONE, nomeDoMembro } from "../tipos";
import { chaveDasSobreposicoes, useSobreposicoes } from "./ganchos";
import {
  aplicarEscolha, CLASSIFICACOES, comSobreposicao, ehCategoria, ehPrivado, escolhaDoBit, TIPOS_CRIAVEIS,
  type Canal, type Escolha, type Sobreposicao,
} from "./modelo";

interface Aberto {
  aberto: boolean;
  aoMudar: (aberto: boolean) => void;
}

/** "Criar canal" / "Criar categoria", opened with an initial kind. */
export function DialogoCriarCanal({ aberto, aoMudar, servidor, tipoInicial }: Aberto & { servidor: string; tipoInicial: "texto" | "categoria" }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const [tipo, setTipo] = useState<string>(tipoInicial);
  const [nome, setNome] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  useEffect(() => {
    if (aberto) setTipo(tipoInicial);
    else { setNome(""); setErro(null); }
  }, [aberto, tipoInicial]);
  const criar = useMutation({
    mutationFn: () => api.criarCanal(acesso!, servidor, nome, tipo),
    onSuccess: async () => {
      await dados.invalidateQueries({ queryKey: chavesDeConsulta.guild.canais(servidor) });
      aoMudar(false);
      setNome("");
      setErro(null);
    },
    onError: (e) => setErro(explicarFalha(e, "criar o canal")),
  });
  const categoria = tipo === "categoria";
  const titulo = categoria ? "Criar categoria" : "Criar canal";
  async function enviar(e: FormEvent) {
    e.preventDefault();
    if (criar.isPending) return;
    const local = (await mensagemDoCampo("nome_do_canal", nome)) ?? null;
    setErro(local);
    if (local === null) criar.mutate();
  }
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo={titulo}>
      <form noValidate onSubmit={enviar}>
        <fieldset className="tipos-de-canal">
          <legend>Tipo</legend>
          {TIPOS_CRIAVEIS.map((t) => (
            <label key={t.tipo} className="tipo-de-canal">
              <input type="radio" name="tipo" value={t.tipo} checked={tipo === t.tipo} onChange={() => setTipo(t.tipo)} />
              <span className="tipo-de-canal__rotulo">{t.rotulo}</span>
              <span className="tipo-de-canal__descricao">{t.descricao}</span>
            </label>
          ))}
        </fieldset>
        <Campo rotulo={categoria ? "Nome da categoria" : "Nome do canal"} maxLength={100} value={nome} erro={erro}
          placeholder={TIPOS_CRIAVEIS.find((t) => t.tipo === tipo)?.exemplo} onChange={(e) => setNome(e.target.value)} />
        <footer className="dialogo__rodape">
          <Botao type="submit" variante="principal" ocupado={criar.isPending}>{titulo}</Botao>
        </footer>
      </form>
    </Dialogo>
  );
}

/** "Editar canal" / "Editar categoria": "Geral" and "Permissões". */
export function DialogoEditarCanal({ aberto, aoMudar, servidor, canal, categorias }: Aberto & {
  servidor: string; canal: Canal; categorias: readonly Canal[];
}) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const categoria = ehCategoria(canal);
  const [aba, setAba] = useState("geral");
  const [nome, setNome] = useState(canal.nome);
  const [topico, setTopico] = useState(canal.topico ?? "");
  const [classificacao, setClassificacao] = useState(String(canal.classificacao ?? 0));
  const [mae, setMae] = useState(canal.categoria ?? "");
  const [erro, setErro] = useState<string | null>(null);
  const [erroDoTopico, setErroDoTopico] = useState<string | null>(null);
  const salvar = useMutation({
    mutationFn: () => api.editarCanal(acesso!, servidor, canal.id, categoria ? { nome: nome.trim() } : {
      nome: nome.trim(), topico: topico.trim() || null, classificacao: Number(classificacao), categoria: mae || null,
    }),
    onSuccess: () => {
      void dados.invalidateQueries({ queryKey: chavesDeConsulta.guild.canais(servidor) });
      toast(categoria ? "Categoria salva." : "Canal salvo.");
      aoMudar(false);
    },
    onError: (e) => setErro(explicarFalha(e, "editar este canal")),
  });
  async function enviar(e: FormEvent) {
    e.preventDefault();
    if (salvar.isPending) return;
    const local = (await mensagemDoCampo("nome_do_canal", nome)) ?? null;
    const longo = !categoria && topico.length > 1024 ? "No máximo 1.024 caracteres." : null;
    setErro(local);
    setErroDoTopico(longo);
    if (local === null && longo === null) salvar.mutate();
  }
  const geral = (
    <form noValidate onSubmit={enviar}>
      <Campo rotulo="Nome" maxLength={100} value={nome} erro={erro} onChange={(e) => setNome(e.target.value)} />
      {categoria ? null : (
        <>
          <AreaDeTexto rotulo="Tópico" dica="Aparece ao lado do nome, no topo do canal." value={topico} erro={erroDoTopico}
            onChange={(e) => setTopico(e.target.value)} />
          <Selecao rotulo="Classificação" valor={classificacao} aoMudar={setClassificacao}
            opcoes={CLASSIFICACOES.map((c) => ({ valor: String(c.valor), rotulo: c.rotulo }))} />
          <p className="campo__dica">Quem não alcança a faixa não vê o canal na lista.</p>
          <Selecao rotulo="Categoria" valor={mae || "nenhuma"} aoMudar={(v) => setMae(v === "nenhuma" ? "" : v)}
            opcoes={[{ valor: "nenhuma", rotulo: "Sem categoria" }, ...categorias.map((c) => ({ valor: c.id, rotulo: c.nome }))]} />
          <p className="campo__dica">Também dá para arrastar o canal na lista.</p>
        </>
      )}
      <footer className="dialogo__rodape">
        <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Salvar</Botao>
      </footer>
    </form>
  );
  return (
    <Dialogo aberto={aberto} aoMudar={aoMudar} titulo={categoria ? "Editar categoria" : "Editar canal"} className="dialogo--largo">
      <Abas rotulo="Seções" valor={aba} aoMudar={setAba} abas={[
        { valor: "geral", rotulo: "Geral", conteudo: geral },
        { valor: "permissoes", rotulo: "Permissões", conteudo: <EditorDeSobreposicoes servidor={servidor} canal={canal} /> },
      ]} />
    </Dialogo>
  );
}

const ESCOLHAS: { valor: Escolha; rotulo: string }[] = [
  { valor: "negar", rotulo: "Negar" }, { valor: "herdar", rotulo: "Herdar" }, { valor: "permitir", rotulo: "Permitir" },
];

/** The channel's permission overrides, one target at a time. */
export function EditorDeSobreposicoes({ servidor, canal }: { servidor: string; canal: Canal }) {
  const { acesso } = useSessao();
  const dados = useQueryClient();
  const toast = useToast();
  const lista = useSobreposicoes(servidor, canal.id, true);
  const papeis = usePapeis(servidor);
  const everyone = papeis.data?.find((p) => p.nome === EVERYONE) ?? null;
  const [selecionado, setSelecionado] = useState<string | null>(null);
  const [novo, setNovo] = useState<{ alvo: string; tipo: "papel" | "membro"; nome?: string } | null>(null);
  const [busca, setBusca] = useState("");
  const buscaAdiada = useDeferredValue(busca);
  const [procurando, setProcurando] = useState<"papel" | "membro" | null>(null);
  const achados = useMembrosPaginados(servidor, buscaAdiada);
  const contas = (lista.data ?? []).filter((s) => s.tipo === "membro").map((s) => s.alvo);
  const porConta = useMembrosPorConta(servidor, contas);
  const chave = chaveDasSobreposicoes(servidor, canal.id);
  // The change shows from the click itself, and a reload already on its way
  // is dropped, so neither an older list nor a late render puts it back.
  const [emVoo, setEmVoo] = useState<Sobreposicao | null>(null);
  const mudar = useMutation({
    onMutate: () => dados.cancelQueries({ queryKey: chave }),
    mutationFn: async (s: Sobreposicao) => {
      if (lerMascara(s.allow) === 0n && lerMascara(s.deny) === 0n) await api.removerSobreposicao(acesso!, servidor, canal.id, s.alvo);
      else await api.sobrepor(acesso!, servidor, canal.id, s);
      return s;
    },
    onSuccess: (s) => dados.setQueryData<Sobreposicao[]>(chave, (antes) => comSobreposicao(antes ?? [], s)),
    onError: (e) => toast(explicarFalha(e, "mudar a permissão deste canal")),
    onSettled: (_d, _e, s) => {
      setEmVoo((v) => (v === s ? null : v));
      void dados.invalidateQueries({ queryKey: chave });
    },
  });
  const aplicar = (s: Sobreposicao) => {
    setEmVoo(s);
    mudar.mutate(s);
  };

  if (lista.isPending) return <Carregando oQue="as permissões" />;
  if (lista.isError) {
    if (lista.error instanceof FalhaDaApi && lista.error.status === 403) {
      return <p className="editor-de-regras__aviso">Só quem gerencia cargos neste canal muda as permissões dele.</p>;
    }
    return <FalhaAoCarregar oQue="as permissões" detalhe={explicarFalha(lista.error, "ver as permissões")} aoTentarDeNovo={() => void lista.refetch()} />;
  }

  // A change in flight shows in place of what is stored.
  const pendente = emVoo ?? (mudar.isPending ? mudar.variables : undefined);
  const daLista = (alvo: string) => (pendente?.alvo === alvo ? pendente : lista.data.find((s) => s.alvo === alvo));
  const tipoDe = (alvo: string): "papel" | "membro" =>
    lista.data.find((s) => s.alvo === alvo)?.tipo ?? (novo?.alvo === alvo ? novo.tipo : "papel");

  const alvos: string[] = [];
  if (everyone) alvos.push(everyone.id);
  for (const s of lista.data) if (!alvos.includes(s.alvo)) alvos.push(s.alvo);
  if (novo && !alvos.includes(novo.alvo)) alvos.push(novo.alvo);
  const atual = selecionado && alvos.includes(selecionado) ? selecionado : (alvos[0] ?? null);

  const nomeDoAlvo = (alvo: string) => {
    if (tipoDe(alvo) === "papel") return (papeis.data ?? []).find((p) => p.id === alvo)?.nome ?? "Cargo apagado";
    const m = porConta.data?.find((x) => x.conta === alvo);
    return `@${novo?.alvo === alvo && novo.nome ? novo.nome : m ? nomeDoMembro(m) : "Membro"}`;
  };

  const escolher = (permissao: Permissao, escolha: Escolha) => {
    if (!atual) return;
    const antes = daLista(atual);
    const r = aplicarEscolha(antes, permissao, escolha);
    aplicar({ alvo: atual, tipo: tipoDe(atual), allow: r.allow, deny: r.deny });
  };

  const everyoneRegra = everyone ? daLista(everyone.id) : undefined;
  const privado = ehPrivado(everyoneRegra);
  const semRegra = (papeis.data ?? []).filter((p) => p.nome !== EVERYONE && !alvos.includes(p.id));

  return (
    <div className="editor-de-regras">
      <label className="servidores-marcar">
        <input type="checkbox" checked={privado} disabled={!everyone}
          onChange={(e) => {
            if (!everyone) return;
            const r = aplicarEscolha(everyoneRegra, "VIEW_CHANNEL", e.target.checked ? "negar" : "herdar");
            aplicar({ alvo: everyone.id, tipo: "papel", allow: r.allow, deny: r.deny });
          }} />
        <span>
          <strong>Canal privado</strong>
          <span className="campo__dica"> Só quem tiver um cargo ou uma regra que libere ver o canal o enxerga. Para liberar, adicione o cargo abaixo e permita “Ver o canal”.</span>
        </span>
      </label>
      <div className="editor-de-regras__colunas">
        <section aria-label="Com regra neste canal">
          <h3 className="editor-de-regras__titulo">Com regra neste canal</h3>
          <ul className="editor-de-regras__alvos">
            {alvos.map((a) => (
              <li key={a}>
                <button type="button" aria-pressed={a === atual} onClick={() => setSelecionado(a)}>{nomeDoAlvo(a)}</button>
              </li>
            ))}
          </ul>
          <div className="editor-de-regras__adicionar">
            <Botao onClick={() => setProcurando(procurando === "papel" ? null : "papel")}>Adicionar cargo…</Botao>
            <Botao onClick={() => setProcurando(procurando === "membro" ? null : "membro")}>Adicionar membro…</Botao>
          </div>
          {procurando === "papel" ? (
            <ul className="editor-de-regras__achados" aria-label="Cargos sem regra">
              {semRegra.map((p) => (
                <li key={p.id}><button type="button" onClick={() => { setNovo({ alvo: p.id, tipo: "papel" }); setSelecionado(p.id); setProcurando(null); }}>{p.nome}</button></li>
              ))}
            </ul>
          ) : null}
          {procurando === "membro" ? (
            <div>
              <Campo rotulo="Buscar membro" value={busca} onChange={(e) => setBusca(e.target.value)} />
              <ul className="editor-de-regras__achados" aria-label="Membros encontrados">
                {(achados.data?.pages.flat() ?? []).slice(0, 6).map((m) => (
                  <li key={m.conta}>
                    <button type="button" onClick={() => { setNovo({ alvo: m.conta, tipo: "membro", nome: nomeDoMembro(m) }); setSelecionado(m.conta); setProcurando(null); }}>
                      {nomeDoMembro(m)}
                    </button>
                  </li>
                ))}
              </ul>
            </div>
          ) : null}
        </section>
        {atual ? (
          <section aria-label={`Permissões de ${nomeDoAlvo(atual)}`} className="editor-de-regras__bits">
            {gruposDoCanal(canal.tipo).map((g) => (
              <fieldset key={g.titulo}>
                <legend>{g.titulo}</legend>
                {g.itens.map((item) => {
                  const valor = escolhaDoBit(daLista(atual), item.permissao);
                  return (
                    <div key={item.permissao} className="regra" role="radiogroup" aria-label={item.rotulo}>
                      <span className="regra__rotulo">{item.rotulo}</span>
                      {ESCOLHAS.map((e) => (
                        <label key={e.valor} className="regra__escolha">
                          <input type="radio" name={`${atual}-${item.permissao}`} checked={valor === e.valor}
                            onChange={() => escolher(item.permissao, e.valor)} />
                          <span>{e.rotulo}</span>
                        </label>
                      ))}
                    </div>
                  );
                })}
              </fieldset>
            ))}
          </section>
        ) : null}
      </div>
    </div>
  );
}
