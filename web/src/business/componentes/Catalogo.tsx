"use client";
// The catalogue section: the unified list with its tabs, the shop's switch,
// the proposed changes awaiting a manager, the product form with its photos,
// and the CSV import with its dry run.
import { keepPreviousData, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useRef, useState, type ChangeEvent, type DragEvent, type FormEvent } from "react";
import { AreaDeTexto, Botao, Campo, Dialogo, DialogoDeConfirmacao, Interruptor } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { chaves, enviarArquivo, falhaDaAcao, pedir, type Perfil } from "../api";
import {
  acoesDaVitrine, avisoDaVitrine, CAMPOS_DO_CSV, conferirProduto, lerCsv, linhasDaImportacao, mapearColunas, marcaDoVinculo,
  resumoDaImportacao, TAMANHO_MAXIMO_DO_CSV, textoDoEstoque, textoDosCentavos, type CampoDoCsv, type SituacaoDaVitrine, type ErrosDoProduto as Erros, type ValoresDoProduto as Valores,
} from "../catalogo";
import { converterFicha, valoresDaFicha, type CampoDaFicha, type Ficha } from "../ficha";
import { recortarFoto } from "../fotos";
import { FichaDoProduto } from "./Ficha";
import { Videos } from "./Videos";
import type { InfoDoVideo } from "../videos";
import { reais } from "../regras";
import { Alerta, Leitura, Paginacao, useConsole } from "./comum";
import { DialogoDeCompartilhar, type LinkInteligente } from "./Vitrine";
import { useMudarNaVitrine } from "./vitrineComum";

interface LinhaDoCatalogo {
  sku: string; nome: string; foto: string | null; imagem: string | null; preco_texto: string; estoque: number | null;
  alerta_estoque: number | null; na_lojinha: boolean | null; na_vitrine: string; origem: string;
  ligado_a: { id: string; titulo: string; score: number | null } | null; item_feed: string | null; produto_loja: string | null;
}
interface Catalogo { itens: LinhaDoCatalogo[]; total: number; contagem: Record<string, number> }
interface Rascunho {
  id: string; produto: { nome: string; sku: string; preco_centavos: number; maior_de_18: boolean };
  status: "pendente" | "recusado"; motivo: string | null; publicado: string | null; por: string;
}
interface Produto {
  id: string; nome: string; sku: string; categoria: string; descricao: string; preco_centavos: number;
  estoque: number | null; alerta_estoque: number | null; fotos: string[]; origens_das_fotos?: Record<string, string>;
  ativo: boolean; maior_de_18: boolean; origem: string; ficha: Partial<Ficha> | null;
  videos_info?: Record<string, InfoDoVideo>;
}

const ABAS = [
  ["todos", "Todos"], ["na_lojinha", "Na lojinha"], ["publicado", "Publicados na Vitrine"], ["em_revisao", "Em revisão"],
  ["pausado", "Pausados"], ["nao_publicado", "Fora da Vitrine"],
] as const;
const NA_VITRINE: Record<string, string> = { publicado: "Publicado", em_revisao: "Em revisão", pausado: "Pausado", nao_publicado: "Não publicado" };
const ORIGENS: Record<string, string> = { pirela: "Manual", csv: "CSV", crm: "CRM", feed: "Feed" };
const POR_PAGINA = 20;

function usePoderes() {
  const { permissoes } = useConsole();
  const editar = permissoes.permissoes["catalogo.editar"];
  const importar = permissoes.permissoes["catalogo.importar"];
  const podeEditar = editar?.ok === true;
  const aprovacao = podeEditar && editar?.aprovacao === true;
  const { conta, acesso } = useConsole();
  const perfil = useQuery({
    queryKey: chaves.de(conta, "perfil"),
    queryFn: () => pedir<Perfil>(acesso, "GET", "/business/{}", [conta]),
    retry: false,
  }).data;
  const anunciar = permissoes.permissoes["vitrine.catalogo"]?.ok === true || permissoes.permissoes["vitrine.campanha"]?.ok === true;
  return {
    podeEditar, aprovacao, podeImportar: importar?.ok === true && importar.aprovacao !== true,
    podeAnunciar: anunciar && Boolean(perfil?.cnpj_verificado_em),
    podePatrocinar: permissoes.permissoes["vitrine.campanha"]?.ok === true && Boolean(perfil?.cnpj_verificado_em),
  };
}

function useRecarregarProdutos() {
  const { conta } = useConsole();
  const cliente = useQueryClient();
  return () => void cliente.invalidateQueries({ queryKey: chaves.de(conta, "produtos") });
}

export function SecaoDoCatalogo() {
  const { parametros } = useConsole();
  const produto = parametros.get("produto");
  if (produto !== null) return <FormularioDoProduto id={produto === "novo" ? null : produto} doFeed={parametros.get("do_feed")} />;
  return <ListaDoCatalogo />;
}

function ListaDoCatalogo() {
  const { conta, acesso, ir } = useConsole();
  const { podeEditar, aprovacao, podeImportar } = usePoderes();
  const [aba, setAba] = useState<(typeof ABAS)[number][0]>("todos");
  const [busca, setBusca] = useState("");
  const [pagina, setPagina] = useState(1);
  const [importando, setImportando] = useState(false);
  const consulta = { q: busca.trim() || undefined, situacao: aba, pagina, por_pagina: POR_PAGINA };
  const lista = useQuery({
    queryKey: chaves.de(conta, "produtos", "catalogo-unico", consulta),
    queryFn: () => pedir<Catalogo>(acesso, "GET", "/business/{}/catalogo", [conta], undefined, consulta),
    placeholderData: keepPreviousData,
    retry: false,
  });
  const contagem = useQuery({
    queryKey: chaves.de(conta, "produtos", "contagem"),
    queryFn: () => pedir<{ publicados: number; total: number }>(acesso, "GET", "/business/{}/products/count", [conta]),
    retry: false,
  });
  return (
    <div className="bz-catalogo">
      <div className="bz-linha">
        <p>{contagem.data ? `${contagem.data.publicados} publicado(s) na lojinha · ${contagem.data.total} no catálogo` : ""}</p>
        {podeImportar ? <Botao onClick={() => setImportando(true)}>Importar CSV</Botao> : null}
        {podeEditar ? <Botao variante="principal" onClick={() => ir("catalogo", { produto: "novo" })}>Novo produto</Botao> : null}
      </div>
      {podeEditar && !aprovacao ? <Aprovacoes /> : null}
      <Campo rotulo="Buscar produto" type="search" value={busca} onChange={(e) => { setBusca(e.target.value); setPagina(1); }} />
      <div role="group" aria-label="Situação" className="bz-alternancia">
        {ABAS.map(([v, r]) => (
          <button key={v} type="button" className="bz-alternancia__botao" aria-pressed={v === aba} onClick={() => { setAba(v); setPagina(1); }}>
            {r}{lista.data?.contagem?.[v] !== undefined ? ` ${lista.data.contagem[v]}` : ""}
          </button>
        ))}
      </div>
      <Leitura consulta={lista} oQue="o catálogo">
        {(c) => c.itens.length === 0 ? (
          <p className="bz-fraco">{busca.trim() === "" && aba === "todos"
            ? "Nenhum produto ainda. Cadastre o primeiro para a lojinha da conversa."
            : "Nenhum produto com esse nome ou SKU nesta aba."}</p>
        ) : (
          <>
            <TabelaDoCatalogo itens={c.itens} />
            <Paginacao pagina={pagina} porPagina={POR_PAGINA} total={c.total} aoMudar={setPagina} />
          </>
        )}
      </Leitura>
      {importando ? <ImportacaoCsv fechar={() => setImportando(false)} /> : null}
    </div>
  );
}

function TabelaDoCatalogo({ itens }: { itens: LinhaDoCatalogo[] }) {
  const { conta, acesso, ir } = useConsole();
  const { podeEditar, podeAnunciar, podePatrocinar } = usePoderes();
  const recarregar = useRecarregarProdutos();
  const toast = useToast();
  const [erro, setErro] = useState<string | null>(null);
  const [compartilhando, setCompartilhando] = useState<{ nome: string; link: LinkInteligente } | null>(null);
  // Sharing makes a smart link of the channel "link" for the showcase product.
  const compartilhar = useMudarNaVitrine<LinkInteligente>({
    onSuccess: () => setErro(null),
    onError: (e) => setErro(falhaDaAcao(e, "criar o link")),
  });
  const vitrine = useMutation({
    mutationFn: ({ item, situacao }: { item: string; situacao: SituacaoDaVitrine; nome: string; antes: string; desfazendo?: boolean }) =>
      pedir(acesso, "PATCH", "/business/{}/vitrine/itens/{}", [conta, item], { situacao }),
    onSuccess: (_, { item, situacao, nome, antes, desfazendo }) => {
      setErro(null);
      recarregar();
      if (desfazendo) return;
      const aviso = avisoDaVitrine(nome, situacao, antes);
      const volta = aviso.desfazer;
      toast(aviso.texto, volta ? {
        duracaoMs: 10_000,
        acao: { rotulo: "Desfazer", fazer: () => vitrine.mutate({ item, situacao: volta, nome, antes, desfazendo: true }) },
      } : {});
    },
    onError: (e) => setErro(falhaDaAcao(e, "mudar a Vitrine")),
  });
  const ativar = useMutation({
    mutationFn: ({ id, ativo }: { id: string; ativo: boolean }) => pedir(acesso, "PATCH", "/business/{}/products/{}", [conta, id], { ativo }),
    onSuccess: () => { setErro(null); recarregar(); },
    onError: (e) => setErro(falhaDaAcao(e, "mudar a lojinha")),
  });
  return (
    <>
      <Alerta texto={erro} />
      <table className="bz-tabela">
        <thead><tr>
          <th>Produto</th><th>SKU</th><th>Preço</th><th>Estoque</th><th>Pirela Score</th><th>Na lojinha</th><th>Na Vitrine</th><th>Origem</th><th />
        </tr></thead>
        <tbody>
          {itens.map((l) => {
            const trava = l.origem === "crm" ? "Vem do Vemra: muda lá." : !podeEditar ? "O seu cargo não muda o catálogo." : null;
            return (
              <tr key={`${l.sku}-${l.produto_loja ?? l.item_feed ?? ""}`}>
                <td>
                  {l.imagem ? <img src={l.imagem} alt="" width={32} height={32} /> : <span aria-hidden>{[...l.nome][0]?.toLocaleUpperCase("pt-BR") ?? "?"}</span>}
                  {" "}{l.nome}
                  {l.ligado_a ? <span className="bz-selo">{marcaDoVinculo(l.nome, l.ligado_a.titulo)}</span> : null}
                </td>
                <td>{l.sku}</td>
                <td>{l.preco_texto}</td>
                <td>{textoDoEstoque(l)}</td>
                <td>{l.ligado_a?.score ?? "—"}</td>
                <td>
                  {l.na_lojinha === null || l.produto_loja === null ? "só no feed" : (
                    <Interruptor rotulo={`Na lojinha: ${l.nome}`} marcado={l.na_lojinha} indisponivel={trava}
                      aoMudar={(ativo) => ativar.mutate({ id: l.produto_loja!, ativo })} />
                  )}
                </td>
                <td>{NA_VITRINE[l.na_vitrine] ?? l.na_vitrine}</td>
                <td>{ORIGENS[l.origem] ?? l.origem}</td>
                <td>
                  {l.produto_loja !== null
                    ? <Botao onClick={() => ir("catalogo", { produto: l.produto_loja! })}>Editar</Botao>
                    : podeEditar ? <Botao onClick={() => ir("catalogo", { produto: "novo", do_feed: l.sku })}>Editar na lojinha</Botao> : null}
                  {l.ligado_a && l.na_vitrine === "publicado" ? (
                    <>
                      <a className="botao" href={`/p/${encodeURIComponent(l.ligado_a.id)}`}>Ver na Vitrine</a>
                      <Botao ocupado={compartilhar.isPending} onClick={() => compartilhar.mutate({
                        metodo: "POST", modelo: "/links", corpo: { produto: l.ligado_a!.id, canal: "link", nome: "", destino: "produto" },
                      }, { onSuccess: (link) => setCompartilhando({ nome: l.nome, link }) })}>Compartilhar</Botao>
                      {podePatrocinar ? <Botao onClick={() => ir("vitrine", { pagina: "campanhas", produto: l.ligado_a!.id })}>Criar campanha</Botao> : null}
                    </>
                  ) : null}
                  {l.item_feed !== null && podeAnunciar ? acoesDaVitrine(l.na_vitrine).map((a) => (
                    <Botao key={a.situacao} ocupado={vitrine.isPending}
                      onClick={() => vitrine.mutate({ item: l.item_feed!, situacao: a.situacao, nome: l.nome, antes: l.na_vitrine })}>{a.rotulo}</Botao>
                  )) : null}
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
      {compartilhando ? <DialogoDeCompartilhar {...compartilhando} fechar={() => setCompartilhando(null)} /> : null}
    </>
  );
}

function Aprovacoes() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  const recarregar = useRecarregarProdutos();
  const [recusando, setRecusando] = useState<Rascunho | null>(null);
  const [motivo, setMotivo] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const rascunhos = useQuery({
    queryKey: chaves.de(conta, "produtos", "rascunhos"),
    queryFn: () => pedir<Rascunho[]>(acesso, "GET", "/business/{}/products/drafts", [conta]),
    retry: false,
  });
  const decidir = useMutation({
    mutationFn: ({ id, aprovar, motivo }: { id: string; aprovar: boolean; motivo: string | null }) =>
      pedir(acesso, "POST", "/business/{}/products/drafts/{}/decision", [conta, id], { aprovar, motivo }),
    onSuccess: () => {
      setErro(null);
      setRecusando(null);
      setMotivo("");
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "produtos") });
      recarregar();
    },
    onError: (e) => setErro(falhaDaAcao(e, "decidir a proposta")),
  });
  const lista = rascunhos.data ?? [];
  if (lista.length === 0) return null;
  const t = motivo.trim();
  return (
    <section className="bz-cartao" aria-label="Aguardando aprovação">
      <h2>Aguardando aprovação</h2>
      <Alerta texto={recusando ? null : erro} />
      <ul className="bz-lista">
        {lista.map((r) => (
          <li key={r.id}>
            <strong>{r.produto.nome}</strong> · {r.produto.sku} · {reais(r.produto.preco_centavos)}
            {r.produto.maior_de_18 ? " · +18" : ""} · {r.status === "pendente" ? "Pendente" : "Recusado"}
            <div className="bz-fraco">{r.publicado === null ? "Produto novo" : `Altera ${r.publicado}`}{` · proposto por ${r.por}`}</div>
            {r.status === "recusado" && r.motivo ? <div>{r.motivo}</div> : null}
            {r.status === "pendente" ? (
              <span className="bz-linha">
                <Botao ocupado={decidir.isPending} onClick={() => decidir.mutate({ id: r.id, aprovar: true, motivo: null })}>Aprovar</Botao>
                <Botao onClick={() => { setRecusando(r); setMotivo(""); setErro(null); }}>Recusar…</Botao>
              </span>
            ) : null}
          </li>
        ))}
      </ul>
      {recusando ? (
        <Dialogo aberto aoMudar={(a) => { if (!a) setRecusando(null); }} titulo={`Recusar “${recusando.produto.nome}”`}>
          <AreaDeTexto rotulo="Motivo" dica="O vendedor lê este motivo" maxLength={500} value={motivo} onChange={(e) => setMotivo(e.target.value)}
            erro={erro} />
          <Botao variante="principal" ocupado={decidir.isPending}
            indisponivel={t.length < 10 ? "Escreva o motivo (10 caracteres ou mais)." : null}
            onClick={() => decidir.mutate({ id: recusando.id, aprovar: false, motivo: t })}>Recusar</Botao>
        </Dialogo>
      ) : null}
    </section>
  );
}

// ---- the product form ----

function valoresDe(p: Produto | null, feed: LinhaDoCatalogo | null): Valores {
  if (p) {
    return {
      nome: p.nome, sku: p.sku, categoria: p.categoria ?? "", preco: textoDosCentavos(p.preco_centavos),
      estoque: p.estoque === null ? "" : String(p.estoque), alerta: p.alerta_estoque === null ? "" : String(p.alerta_estoque),
      descricao: p.descricao ?? "", maior_de_18: p.maior_de_18, ativo: p.ativo,
    };
  }
  const preco = feed ? feed.preco_texto.replace(/^R\$\s*/, "") : "";
  return {
    nome: feed ? [...feed.nome].slice(0, 120).join("") : "", sku: feed?.sku ?? "", categoria: "", preco,
    estoque: "", alerta: "", descricao: "", maior_de_18: false, ativo: true,
  };
}

function FormularioDoProduto({ id, doFeed }: { id: string | null; doFeed: string | null }) {
  const { conta, acesso } = useConsole();
  const produto = useQuery({
    queryKey: chaves.de(conta, "produtos", "um", id),
    queryFn: () => pedir<Produto>(acesso, "GET", "/business/{}/products/{}", [conta, id!]),
    enabled: id !== null,
    retry: false,
  });
  const feed = useQuery({
    queryKey: chaves.de(conta, "produtos", "catalogo-unico", { q: doFeed }),
    queryFn: () => pedir<Catalogo>(acesso, "GET", "/business/{}/catalogo", [conta], undefined, { q: doFeed, situacao: "todos", pagina: 1, por_pagina: POR_PAGINA }),
    enabled: id === null && doFeed !== null,
    retry: false,
  });
  if (id !== null) return <Leitura consulta={produto} oQue="o produto">{(p) => <Formulario key={p.id} produto={p} feed={null} />}</Leitura>;
  if (doFeed !== null) {
    return (
      <Leitura consulta={feed} oQue="o item do feed">
        {(c) => <Formulario produto={null} feed={c.itens.find((l) => l.sku === doFeed && l.item_feed !== null) ?? null} />}
      </Leitura>
    );
  }
  return <Formulario produto={null} feed={null} />;
}

function Formulario({ produto, feed }: { produto: Produto | null; feed: LinhaDoCatalogo | null }) {
  const { conta, acesso, ir } = useConsole();
  const toast = useToast();
  const recarregar = useRecarregarProdutos();
  const { podeEditar, aprovacao } = usePoderes();
  const [valores, setValores] = useState(() => valoresDe(produto, feed));
  const [fotos, setFotos] = useState<string[]>(produto?.fotos ?? []);
  const [origens, setOrigens] = useState<Record<string, string>>(produto?.origens_das_fotos ?? {});
  const [erros, setErros] = useState<Erros>({});
  const [ficha, setFicha] = useState(() => valoresDaFicha(produto?.ficha));
  const [videos, setVideos] = useState<string[]>(produto?.ficha?.videos ?? []);
  const [infoDosVideos, setInfoDosVideos] = useState<Record<string, InfoDoVideo>>(produto?.videos_info ?? {});
  const [erroDaFicha, setErroDaFicha] = useState<{ campo: CampoDaFicha; mensagem: string } | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const doCrm = produto?.origem === "crm";
  const somenteLeitura = !podeEditar || doCrm;
  const mudar = <K extends keyof Valores>(k: K) => (v: Valores[K]) => setValores((atual) => ({ ...atual, [k]: v }));
  const salvar = useMutation({
    mutationFn: (corpo: unknown) => produto
      ? pedir<Record<string, unknown>>(acesso, "PATCH", "/business/{}/products/{}", [conta, produto.id], corpo)
      : pedir<Record<string, unknown>>(acesso, "POST", "/business/{}/products", [conta], corpo),
    onSuccess: (resposta) => {
      setFalha(null);
      recarregar();
      if (resposta && typeof resposta === "object" && Object.hasOwn(resposta, "rascunho")) {
        toast("Enviado para aprovação. O gerente decide, e você vê o resultado em “Aguardando aprovação”.");
        setValores(valoresDe(produto, feed));
        setFotos(produto?.fotos ?? []);
        setFicha(valoresDaFicha(produto?.ficha));
        setVideos(produto?.ficha?.videos ?? []);
        return;
      }
      toast("Produto salvo.");
      ir("catalogo");
    },
    onError: (e) => setFalha(falhaDaAcao(e, "salvar o produto")),
  });
  const enviar = (ativo?: boolean) => {
    const r = conferirProduto(valores);
    setErros(r.erros);
    if (!r.corpo) return;
    const f = converterFicha(ficha, videos);
    setErroDaFicha(f.falha);
    if (!f.ficha) return;
    salvar.mutate({ ...r.corpo, ...(ativo !== undefined ? { ativo } : {}), fotos, ficha: f.ficha });
  };
  const aoEnviar = (e: FormEvent) => {
    e.preventDefault();
    enviar(produto || aprovacao ? undefined : true);
  };
  return (
    <form className="bz-formulario" onSubmit={aoEnviar} noValidate>
      <h2>{produto ? `Editar · ${produto.nome}` : "Novo produto"}</h2>
      {doCrm ? <p className="bz-aviso"><strong>Vem do Vemra</strong>: Este produto é do módulo Vendas do Vemra e se edita lá; aqui ele só aparece.</p>
        : !podeEditar ? <p className="bz-aviso">O seu cargo vê o catálogo, mas não o muda.</p> : null}
      <fieldset disabled={somenteLeitura}>
        <Campo rotulo="Nome" value={valores.nome} maxLength={120} erro={erros.nome} onChange={(e) => mudar("nome")(e.target.value)} />
        <Campo rotulo="SKU" value={valores.sku} maxLength={64} erro={erros.sku} onChange={(e) => mudar("sku")(e.target.value)} />
        <Campo rotulo="Seção na lojinha" dica="Agrupa os produtos no catálogo da conversa (ex.: Cafés)." value={valores.categoria} maxLength={40}
          erro={erros.categoria} onChange={(e) => mudar("categoria")(e.target.value)} />
        <Campo rotulo="Preço (R$)" inputMode="decimal" value={valores.preco} erro={erros.preco} onChange={(e) => mudar("preco")(e.target.value)} />
        <Campo rotulo="Estoque" dica="Vazio é ilimitado." value={valores.estoque} erro={erros.estoque} onChange={(e) => mudar("estoque")(e.target.value)} />
        <Campo rotulo="Alerta" dica="Avisa em âmbar." value={valores.alerta} erro={erros.alerta} onChange={(e) => mudar("alerta")(e.target.value)} />
        <AreaDeTexto rotulo="Descrição" value={valores.descricao} maxLength={1000} erro={erros.descricao} onChange={(e) => mudar("descricao")(e.target.value)} />
        <Interruptor rotulo="Produto +18" marcado={valores.maior_de_18} aoMudar={mudar("maior_de_18")}
          indisponivel={somenteLeitura ? "Somente leitura." : null} />
        {produto || aprovacao ? (
          <Interruptor rotulo="Ativo na lojinha" marcado={valores.ativo} aoMudar={mudar("ativo")} indisponivel={somenteLeitura ? "Somente leitura." : null} />
        ) : null}
      </fieldset>
      <Fotos fotos={fotos} origens={origens} mudar={setFotos} mudarOrigens={setOrigens} desligado={somenteLeitura} />
      <Videos videos={videos} info={infoDosVideos} mudar={setVideos} mudarInfo={setInfoDosVideos} desligado={somenteLeitura} />
      <FichaDoProduto valores={ficha} mudar={(m) => setFicha((a) => ({ ...a, ...m }))} erro={erroDaFicha} desligado={somenteLeitura} />
      <Alerta texto={falha} />
      {somenteLeitura ? null : (
        <div className="bz-linha">
          {produto ? <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Salvar produto</Botao>
            : aprovacao ? <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Enviar para aprovação</Botao>
            : (
              <>
                <Botao ocupado={salvar.isPending} onClick={() => enviar(false)}>Salvar rascunho</Botao>
                <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Salvar e publicar</Botao>
              </>
            )}
        </div>
      )}
      <Botao onClick={() => ir("catalogo")}>Voltar ao catálogo</Botao>
    </form>
  );
}

const MAXIMO_DE_FOTOS = 10;
const TIPOS_DE_FOTO = ["image/png", "image/jpeg", "image/webp"];

function Fotos({ fotos, origens, mudar, mudarOrigens, desligado }: {
  fotos: string[]; origens: Record<string, string>; mudar: (f: string[]) => void; mudarOrigens: (o: Record<string, string>) => void; desligado: boolean;
}) {
  const { conta, acesso } = useConsole();
  const [link, setLink] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);
  const entrada = useRef<HTMLInputElement>(null);
  const acrescentar = async (arquivos: File[]) => {
    setErro(null);
    const cabem = arquivos.filter((a) => TIPOS_DE_FOTO.includes(a.type)).slice(0, MAXIMO_DE_FOTOS - fotos.length);
    let lista = fotos;
    setOcupado(true);
    try {
      for (const a of cabem) {
        const jpeg = await recortarFoto(a);
        if (!jpeg) {
          setErro("A foto passa de 2 MB mesmo recortada.");
          continue;
        }
        try {
          const r = await enviarArquivo<{ arquivo: string }>(acesso, "/business/{}/products/photos", [conta], jpeg);
          lista = [...lista, r.arquivo];
          mudar(lista);
        } catch (e) {
          setErro(falhaDaAcao(e, "enviar a foto"));
        }
      }
    } finally {
      setOcupado(false);
    }
  };
  const usarLink = async () => {
    const url = link.trim();
    if (url.length > 2048) return setErro("O link tem até 2.048 caracteres.");
    if (!/^https:\/\/[^\s]+$/i.test(url)) return setErro("Use um link https direto para a imagem.");
    setErro(null);
    setOcupado(true);
    try {
      const r = await pedir<{ arquivo: string; origem_url: string }>(acesso, "POST", "/business/{}/products/photos/link", [conta], { url });
      mudar([...fotos, r.arquivo]);
      mudarOrigens({ ...origens, [r.arquivo]: r.origem_url });
      setLink("");
    } catch (e) {
      setErro(falhaDaAcao(e, "usar o link"));
    } finally {
      setOcupado(false);
    }
  };
  const mover = (de: number, para: number) => {
    const nova = [...fotos];
    const [f] = nova.splice(de, 1);
    nova.splice(para, 0, f!);
    mudar(nova);
  };
  const cheio = fotos.length >= MAXIMO_DE_FOTOS ? "Já são 10 imagens." : null;
  return (
    <section className="bz-cartao" aria-label="Imagens"
      onDragOver={(e: DragEvent) => { if (!desligado) e.preventDefault(); }}
      onDrop={(e: DragEvent) => { if (desligado) return; e.preventDefault(); void acrescentar([...e.dataTransfer.files]); }}>
      <h3>Imagens <span className="bz-fraco">{`${fotos.length} de 10 · a primeira é a capa`}</span></h3>
      <p className="bz-fraco">Arraste imagens aqui, envie do aparelho ou cole o link de uma CDN. PNG, JPEG ou WebP, até 2 MB; o arquivo enviado é recortado em quadrado.</p>
      <ol className="bz-lista">
        {fotos.map((f, i) => (
          <li key={f}>
            {i === 0 ? <strong>CAPA </strong> : null}
            <span>{origens[f] ?? "Arquivo enviado"}</span>
            {desligado ? null : (
              <span className="bz-linha">
                <Botao indisponivel={i === 0 ? "Já é a primeira." : null} onClick={() => mover(i, i - 1)} aria-label={`Subir a imagem ${i + 1}`}>↑</Botao>
                <Botao indisponivel={i === fotos.length - 1 ? "Já é a última." : null} onClick={() => mover(i, i + 1)} aria-label={`Descer a imagem ${i + 1}`}>↓</Botao>
                {i > 0 ? <Botao onClick={() => mover(i, 0)}>{`Usar a imagem ${i + 1} como capa`}</Botao> : null}
                <Botao onClick={() => mudar(fotos.filter((_, j) => j !== i))} aria-label={`Remover a imagem ${i + 1}`}>Remover</Botao>
              </span>
            )}
          </li>
        ))}
      </ol>
      {desligado ? null : (
        <>
          <input ref={entrada} type="file" hidden multiple accept={TIPOS_DE_FOTO.join(",")} aria-label="Enviar imagens"
            onChange={(e: ChangeEvent<HTMLInputElement>) => { const a = [...(e.target.files ?? [])]; e.target.value = ""; void acrescentar(a); }} />
          <Botao indisponivel={cheio} ocupado={ocupado} onClick={() => entrada.current?.click()}>Enviar do aparelho</Botao>
          <Campo rotulo="Link da imagem na CDN" type="url" value={link} onChange={(e) => setLink(e.target.value)} />
          <Botao indisponivel={cheio ?? (link.trim() === "" ? "Cole um link." : null)} ocupado={ocupado} onClick={() => void usarLink()}>Usar link</Botao>
        </>
      )}
      <Alerta texto={erro} />
    </section>
  );
}

// ---- the CSV import ----

interface Relatorio { criados: number; atualizados: number; desativados: number; gravado: boolean; erros: { linha: number; sku: string; mensagem: string }[] }

const ROTULOS_DOS_CAMPOS: Record<CampoDoCsv, string> = {
  sku: "SKU", nome: "Nome", preco: "Preço", categoria: "Categoria", descricao: "Descrição", estoque: "Estoque", alerta_estoque: "Alerta de estoque", ativo: "Ativo",
};

function ImportacaoCsv({ fechar }: { fechar: () => void }) {
  const { conta, acesso } = useConsole();
  const recarregar = useRecarregarProdutos();
  const [tabela, setTabela] = useState<{ cabecalho: string[]; dados: string[][] } | null>(null);
  const [mapa, setMapa] = useState<(CampoDoCsv | null)[]>([]);
  const [desativar, setDesativar] = useState(false);
  const [confirmando, setConfirmando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const [relatorio, setRelatorio] = useState<Relatorio | null>(null);
  const importar = useMutation({
    mutationFn: (soConferir: boolean) => pedir<Relatorio>(acesso, "POST", "/business/{}/products/import", [conta], {
      linhas: linhasDaImportacao(tabela!.dados, mapa), desativar_ausentes: desativar, so_conferir: soConferir,
    }),
    onSuccess: (r) => {
      setErro(null);
      setConfirmando(false);
      setRelatorio(r);
      if (r.gravado) recarregar();
    },
    onError: (e) => { setConfirmando(false); setErro(falhaDaAcao(e, "importar")); },
  });
  const escolher = async (e: ChangeEvent<HTMLInputElement>) => {
    const arquivo = e.target.files?.[0];
    e.target.value = "";
    setRelatorio(null);
    setTabela(null);
    if (!arquivo) return;
    if (arquivo.size > TAMANHO_MAXIMO_DO_CSV) return setErro("O arquivo passa de 5 MB. Divida em partes.");
    const [cabecalho, ...dados] = lerCsv(await arquivo.text());
    if (!cabecalho || dados.length === 0) return setErro("O arquivo não tem cabeçalho e linhas de produto.");
    const titulos = cabecalho.map((c) => c.trim());
    setErro(null);
    setTabela({ cabecalho: titulos, dados });
    setMapa(mapearColunas(titulos));
  };
  const semSku = tabela && !mapa.includes("sku") ? "Ligue a coluna do SKU." : null;
  const n = tabela?.dados.length ?? 0;
  const importarDeVerdade = () => (desativar ? setConfirmando(true) : importar.mutate(false));
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo="Importar CSV" descricao="Crie e atualize produtos pelo SKU. Nada é apagado." className="bz-dialogo-largo">
      <label className="campo">
        <span className="campo__rotulo">Arquivo CSV</span>
        <input type="file" accept=".csv,text/csv" onChange={(e) => void escolher(e)} />
      </label>
      {tabela ? (
        <>
          <div className="bz-colunas-do-csv">
            {tabela.cabecalho.map((titulo, i) => (
              <label key={i} className="campo">
                <span className="campo__rotulo">{titulo || `Coluna ${i + 1}`}</span>
                <select value={mapa[i] ?? ""} onChange={(e) => {
                  const v = (e.target.value || null) as CampoDoCsv | null;
                  setMapa((m) => m.map((c, j) => (j === i ? v : c === v ? null : c)));
                }}>
                  <option value="">— não importar</option>
                  {CAMPOS_DO_CSV.map((c) => <option key={c} value={c}>{ROTULOS_DOS_CAMPOS[c]}</option>)}
                </select>
              </label>
            ))}
          </div>
          <Interruptor rotulo="Desativar os produtos que não estão no arquivo" marcado={desativar} aoMudar={setDesativar}
            dica="Eles saem da lojinha, mas não são apagados. Os que vêm do Vemra não mudam." />
          <Alerta texto={semSku} />
          <div className="bz-linha">
            <Botao indisponivel={semSku} ocupado={importar.isPending} onClick={() => importar.mutate(true)}>Conferir</Botao>
            <Botao variante="principal" indisponivel={semSku} ocupado={importar.isPending} onClick={importarDeVerdade}>{`Importar ${n} produto(s)`}</Botao>
          </div>
        </>
      ) : null}
      <Alerta texto={erro} />
      {relatorio ? <RelatorioDaImportacao r={relatorio} /> : null}
      <DialogoDeConfirmacao aberto={confirmando} aoMudar={setConfirmando} titulo="Confirme antes de importar"
        texto="Todo produto da loja que não está neste arquivo ficará inativo." confirmar="Confirmar e importar"
        ocupado={importar.isPending} aoConfirmar={() => importar.mutate(false)} />
    </Dialogo>
  );
}

function RelatorioDaImportacao({ r }: { r: Relatorio }) {
  const resumo = resumoDaImportacao(r);
  if (r.erros.length === 0) {
    return <section aria-label="Relatório da importação"><strong>{r.gravado ? "Importado" : "Tudo certo para importar"}</strong> <span>{resumo}</span></section>;
  }
  return (
    <section aria-label="Relatório da importação">
      <strong>{`${r.erros.length} linha(s) com problema`}</strong>
      <p>{`Nada foi gravado: corrija o arquivo e importe de novo. Sem os erros, seriam ${resumo}.`}</p>
      <table className="bz-tabela">
        <thead><tr><th>Linha</th><th>SKU</th><th>Motivo</th></tr></thead>
        <tbody>{r.erros.map((e) => <tr key={`${e.linha}-${e.sku}`}><td>{e.linha}</td><td>{e.sku}</td><td>{e.mensagem}</td></tr>)}</tbody>
      </table>
    </section>
  );
}
