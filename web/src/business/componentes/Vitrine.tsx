"use client";
// The company's side of the showcase: the feed's publication, sponsored
// campaigns with their reports, smart links with QR codes and the numbers.
import { useQuery } from "@tanstack/react-query";
import { useMemo, useState, type ChangeEvent, type FormEvent } from "react";
import { FalhaDaApi } from "@/fundacao/api";
import { AreaDeTexto, Botao, Campo, Dialogo, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { baixarDaApi, falhaDaAcao, pedir } from "../api";
import { textoDosCentavos } from "../catalogo";
import { dataCurta, reais } from "../regras";
import {
  ABAS_DAS_CAMPANHAS, alturaDaBarra, arquivoDoQr, CANAIS_DOS_LINKS, conferirCampanha, conferirEdicaoDaCampanha, contagem, erroDaUrlDoFeed,
  estadoMostrado, FORMATOS_DO_FEED, FREQUENCIAS_DO_FEED, hojeLocal, NEUTRALIDADE, periodo, rotuloDoCanal, SITUACOES_DOS_LINKS,
  chaveDaVitrine, SO_COM_CNPJ, somarDias, somarPor, TAMANHO_MAXIMO_DO_FEED, taxaDeClique, type Campanha, type LinhaDoRelatorio, type ValoresDaCampanha,
} from "../vitrine";
import { Alerta, Alternancia, Leitura, Numero, Paginacao, useConsole, usePode } from "./comum";
import {
  bytesDoEndereco, copiar, enderecoCompleto, Escolha, ImagemDoQr, lista, produtosLigados, useItensDoFeed, useLerDaVitrine, useMudarNaVitrine, useQr,
} from "./vitrineComum";
import { PaginaDeAfiliados, PaginaDeConteudo, PaginaDeParceiros, PaginaDeProgramas, PaginaDeRedes } from "./VitrineConteudo";

export function SecaoDaVitrine({ pagina }: { pagina: string | null }) {
  switch (pagina) {
    case "catalogo": return <PaginaDePublicacao />;
    case "campanhas": return <PaginaDeCampanhas />;
    case "links": return <PaginaDeLinks />;
    case "copy": return <PaginaDeConteudo tipo="texto" />;
    case "influenciador": return <PaginaDeConteudo tipo="video" />;
    case "conteudo": return <PaginaDeParceiros />;
    case "redes": return <PaginaDeRedes />;
    case "afiliados": return <PaginaDeAfiliados />;
    case "programas": return <PaginaDeProgramas />;
    default: return <p>Seu cargo não tem acesso à Vitrine.</p>;
  }
}

function Regras() {
  return (
    <div className="bz-aviso" role="note">
      <p>{NEUTRALIDADE}</p>
      <p>{SO_COM_CNPJ}</p>
    </div>
  );
}

// ---- publication of the feed ----

interface Fonte { url: string; formato: string; frequencia: string; proxima_em: string | null }
interface Importacao { id: string; em: string; origem: string; ligados: number; recusados: number; situacao: string; motivo?: string | null }

function PaginaDePublicacao() {
  const itens = useItensDoFeed();
  return (
    <>
      <Regras />
      <p>Seu feed vira produtos no catálogo unificado. Cada item é ligado ao produto certo e passa a aparecer nas comparações ao lado das outras lojas.</p>
      <Leitura consulta={itens} oQue="os itens do feed">
        {(lista) => {
          const ligados = lista.filter((i) => i.produto !== null).length;
          const aguardando = lista.filter((i) => i.produto === null);
          return (
            <>
              <ul className="bz-numeros" aria-label="Resumo do feed">
                <li>{`${lista.length} no feed`}</li>
                <li>{`${ligados} ligados ao catálogo`}</li>
                <li>{`${aguardando.length} aguardando revisão`}</li>
              </ul>
              {aguardando.length > 0 ? <ItensAguardando itens={aguardando} /> : null}
            </>
          );
        }}
      </Leitura>
      <FonteDoFeed />
      <EnvioDoFeed />
      <HistoricoDeImportacoes />
    </>
  );
}

function FonteDoFeed() {
  const { conta, acesso } = useConsole();
  // A company without a source yet may be answered 404: that is no source.
  const fonte = useQuery({
    queryKey: chaveDaVitrine(conta, "fonte"),
    queryFn: () => pedir<Fonte | null>(acesso, "GET", "/business/{}/vitrine/fonte", [conta]).catch((e: unknown) => {
      if (e instanceof FalhaDaApi && e.status === 404) return null;
      throw e;
    }),
    retry: false,
  });
  return (
    <section className="bz-cartao" aria-labelledby="bz-fonte">
      <h2 id="bz-fonte">Fonte do feed</h2>
      <Leitura consulta={fonte} oQue="a fonte do feed">
        {(f) => <FormularioDaFonte key={f?.url ?? ""} fonte={f} />}
      </Leitura>
    </section>
  );
}

function FormularioDaFonte({ fonte }: { fonte: Fonte | null }) {
  const toast = useToast();
  const [url, setUrl] = useState(fonte?.url ?? "");
  const [formato, setFormato] = useState(fonte?.formato ?? "xml");
  const [frequencia, setFrequencia] = useState(fonte?.frequencia ?? "diaria");
  const [erro, setErro] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  const mudar = useMudarNaVitrine({
    onSuccess: (_, m) => { setFalha(null); toast(m.modelo === "/fonte" ? "Fonte salva." : "Importando… o resultado aparece no histórico."); },
    onError: (e) => setFalha(falhaDaAcao(e, "mudar a fonte do feed")),
  });
  function salvar(e: FormEvent) {
    e.preventDefault();
    const problema = erroDaUrlDoFeed(url);
    setErro(problema);
    if (problema) return;
    mudar.mutate({ metodo: "PUT", modelo: "/fonte", corpo: { url: url.trim(), formato, frequencia } });
  }
  return (
    <form onSubmit={salvar} noValidate className="bz-formulario">
      <Campo rotulo="URL do feed (XML do Google Merchant ou CSV)" value={url} onChange={(e) => setUrl(e.target.value)} erro={erro} inputMode="url" />
      <Escolha rotulo="Formato" valor={formato} aoMudar={setFormato} opcoes={FORMATOS_DO_FEED} />
      <Escolha rotulo="Frequência" valor={frequencia} aoMudar={setFrequencia} opcoes={FREQUENCIAS_DO_FEED} />
      <Botao type="submit" variante="principal" ocupado={mudar.isPending}>Salvar</Botao>
      <Botao indisponivel={fonte?.url ? null : "Salve a URL do feed primeiro."} ocupado={mudar.isPending}
        onClick={() => mudar.mutate({ metodo: "POST", modelo: "/fonte/importar" })}>Importar agora</Botao>
      {fonte?.url ? (
        <p>{fonte.frequencia === "manual" || !fonte.proxima_em ? "Importa só quando você pedir." : `Próxima importação: ${dataCurta(fonte.proxima_em)}`}</p>
      ) : null}
      <Alerta texto={falha} />
    </form>
  );
}

function EnvioDoFeed() {
  const toast = useToast();
  const [texto, setTexto] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const enviar = useMudarNaVitrine({
    onSuccess: () => { setErro(null); setTexto(""); toast("Importando… o resultado aparece no histórico."); },
    onError: (e) => setErro(falhaDaAcao(e, "importar o feed")),
  });
  async function escolher(e: ChangeEvent<HTMLInputElement>) {
    const arquivo = e.target.files?.[0];
    e.target.value = "";
    if (!arquivo) return;
    if (!/\.(xml|csv)$/i.test(arquivo.name)) { setErro("Envie um arquivo .xml ou .csv."); return; }
    if (arquivo.size > TAMANHO_MAXIMO_DO_FEED) { setErro("O arquivo passa de 5 MB."); return; }
    setErro(null);
    setTexto(await arquivo.text());
  }
  return (
    <section className="bz-cartao" aria-labelledby="bz-envio-do-feed">
      <h2 id="bz-envio-do-feed">Enviar arquivo ou colar</h2>
      <label className="campo">
        <span className="campo__rotulo">Arquivo do feed (.xml ou .csv)</span>
        <input type="file" accept=".xml,.csv,text/xml,text/csv" onChange={(e) => void escolher(e)} />
      </label>
      <AreaDeTexto rotulo="Feed" placeholder="Cole aqui o feed (XML) ou o CSV com id, titulo, marca, modelo, gtin, preco e link"
        value={texto} onChange={(e) => setTexto(e.target.value)} rows={5}
        dica="Use o ID do item igual ao SKU do produto na sua lojinha para vender pelo Pirela." />
      <Botao variante="principal" ocupado={enviar.isPending} onClick={() => {
        if (texto.trim() === "") { setErro("Cole o conteúdo do feed primeiro."); return; }
        enviar.mutate({ metodo: "POST", modelo: "/feed", corpo: { conteudo: texto } });
      }}>Importar este feed</Botao>
      <Alerta texto={erro} />
    </section>
  );
}

function HistoricoDeImportacoes() {
  const { conta, acesso } = useConsole();
  const baixar = useBaixarArquivo();
  const [erro, setErro] = useState<string | null>(null);
  const importacoes = useLerDaVitrine<Importacao[]>(["importacoes"], "/importacoes");
  async function baixarErros(id: string) {
    try {
      const bytes = await baixarDaApi(acesso, "/business/{}/vitrine/importacoes/{}/erros", [conta, id]);
      await baixar(`erros-do-feed-${id}.csv`, bytes, "text/csv");
      setErro(null);
    } catch (e) {
      setErro(falhaDaAcao(e, "baixar os erros"));
    }
  }
  return (
    <section className="bz-cartao" aria-labelledby="bz-importacoes">
      <h2 id="bz-importacoes">Histórico de importações</h2>
      <Leitura consulta={importacoes} oQue="o histórico de importações">
        {(dados) => {
          const linhas = lista<Importacao>(dados, "importacoes");
          if (linhas.length === 0) return <p>Nenhuma importação ainda.</p>;
          return (
            <table className="bz-tabela">
              <thead><tr><th>Data</th><th>Origem</th><th>Ligados</th><th>Recusados</th><th>Situação</th><th /></tr></thead>
              <tbody>
                {linhas.map((i) => (
                  <tr key={i.id}>
                    <td>{dataCurta(i.em)}</td><td>{i.origem}</td><td>{i.ligados}</td><td>{i.recusados}</td>
                    <td>{i.situacao === "falhou" ? `Falhou: ${i.motivo ?? ""}` : "Concluída"}</td>
                    <td>{i.recusados > 0 ? <Botao onClick={() => void baixarErros(i.id)}>Baixar erros</Botao> : null}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          );
        }}
      </Leitura>
      <Alerta texto={erro} />
    </section>
  );
}

function ItensAguardando({ itens }: { itens: { id: string; titulo: string; preco_texto: string }[] }) {
  const [ligando, setLigando] = useState<{ id: string; titulo: string } | null>(null);
  return (
    <section className="bz-cartao" aria-labelledby="bz-aguardando">
      <h2 id="bz-aguardando">Aguardando revisão</h2>
      <ul>
        {itens.map((i) => (
          <li key={i.id}>
            {`${i.titulo} · ${i.preco_texto}`} <Botao onClick={() => setLigando(i)}>Ligar a um produto</Botao>
          </li>
        ))}
      </ul>
      {ligando ? <LigarItem item={ligando} fechar={() => setLigando(null)} /> : null}
    </section>
  );
}

function LigarItem({ item, fechar }: { item: { id: string; titulo: string }; fechar: () => void }) {
  const { acesso } = useConsole();
  const [busca, setBusca] = useState(item.titulo);
  const [achados, setAchados] = useState<{ id: string; titulo: string }[] | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const ligar = useMudarNaVitrine({ onSuccess: fechar, onError: (e) => setErro(falhaDaAcao(e, "ligar o item")) });
  async function buscar(e: FormEvent) {
    e.preventDefault();
    try {
      const r = await pedir<unknown>(acesso, "GET", "/vitrine/produtos", [], undefined, { q: busca.trim(), limite: 5 });
      setAchados(lista<{ id: string; titulo: string }>(r, "produtos"));
      setErro(null);
    } catch (falha) {
      setErro(falhaDaAcao(falha, "buscar no catálogo"));
    }
  }
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Ligar “${item.titulo}” a um produto`}>
      <form onSubmit={(e) => void buscar(e)} className="bz-formulario">
        <Campo rotulo="Buscar no catálogo da Vitrine" value={busca} onChange={(e) => setBusca(e.target.value)} />
        <Botao type="submit">Buscar</Botao>
      </form>
      {achados !== null && achados.length === 0 ? <p>Nenhum produto encontrado.</p> : null}
      <ul>
        {(achados ?? []).map((p) => (
          <li key={p.id}>
            {p.titulo} <Botao ocupado={ligar.isPending}
              onClick={() => ligar.mutate({ metodo: "PUT", modelo: "/itens/{}/produto", parametros: [item.id], corpo: { produto: p.id } })}>Ligar</Botao>
          </li>
        ))}
      </ul>
      <Alerta texto={erro} />
    </Dialogo>
  );
}

// ---- sponsored campaigns ----

const POR_PAGINA = 25;

function PaginaDeCampanhas() {
  const { parametros, permissoes } = useConsole();
  const patrocina = usePode("vitrine.campanha");
  const aprova = patrocina && permissoes.permissoes["vitrine.campanha"]?.aprovacao !== true;
  const campanhas = useLerDaVitrine<unknown>(["campanhas"], "/campanhas");
  const [aba, setAba] = useState("todas");
  const [busca, setBusca] = useState("");
  const [pagina, setPagina] = useState(1);
  const [nova, setNova] = useState<string | null>(parametros.get("produto"));
  const [relatorio, setRelatorio] = useState<Campanha | null>(null);
  const hoje = hojeLocal();
  return (
    <>
      <Regras />
      {patrocina ? <Botao variante="principal" onClick={() => setNova("")}>Nova campanha</Botao> : null}
      <Leitura consulta={campanhas} oQue="as campanhas">
        {(dados) => {
          const todas = lista<Campanha>(dados, "campanhas");
          const filtro = ABAS_DAS_CAMPANHAS.find(([a]) => a === aba)![2];
          const termo = busca.trim().toLocaleLowerCase("pt-BR");
          const vistas = todas.filter((c) => filtro(estadoMostrado(c, hoje)) && c.chamada.toLocaleLowerCase("pt-BR").includes(termo));
          return (
            <section aria-labelledby="bz-campanhas-da-vitrine">
              <h2 id="bz-campanhas-da-vitrine">Campanhas da Vitrine</h2>
              <Campo rotulo="Buscar campanha" value={busca} onChange={(e) => { setBusca(e.target.value); setPagina(1); }} />
              <Alternancia rotulo="Situação" valor={aba} aoMudar={(a) => { setAba(a); setPagina(1); }}
                opcoes={ABAS_DAS_CAMPANHAS.map(([a, r, f]) => [a, `${r} (${todas.filter((c) => f(estadoMostrado(c, hoje))).length})`] as const)} />
              {vistas.length === 0 ? <p>Nenhuma campanha nesta aba.</p> : (
                <table className="bz-tabela">
                  <thead><tr><th>Campanha</th><th>Situação</th><th>Período</th><th>Orçamento</th><th>Cliques</th><th>Vendas</th><th /></tr></thead>
                  <tbody>
                    {vistas.slice((pagina - 1) * POR_PAGINA, pagina * POR_PAGINA).map((c) => (
                      <LinhaDaCampanha key={c.id} campanha={c} mostrado={estadoMostrado(c, hoje)} patrocina={patrocina} aprova={aprova}
                        abrirRelatorio={() => setRelatorio(c)} />
                    ))}
                  </tbody>
                </table>
              )}
              <Paginacao pagina={pagina} porPagina={POR_PAGINA} total={vistas.length} aoMudar={setPagina} />
            </section>
          );
        }}
      </Leitura>
      {nova !== null && patrocina ? <NovaCampanha produtoInicial={nova} aprova={aprova} fechar={() => setNova(null)} /> : null}
      {relatorio ? <RelatorioDaCampanha campanha={relatorio} fechar={() => setRelatorio(null)} /> : null}
    </>
  );
}

function LinhaDaCampanha({ campanha: c, mostrado, patrocina, aprova, abrirRelatorio }: {
  campanha: Campanha; mostrado: string; patrocina: boolean; aprova: boolean; abrirRelatorio: () => void;
}) {
  const toast = useToast();
  const [erro, setErro] = useState<string | null>(null);
  const [editando, setEditando] = useState(false);
  const [encerrando, setEncerrando] = useState(false);
  const mudar = useMudarNaVitrine<Partial<Campanha> | null>({
    onSuccess: (r, m) => {
      setErro(null);
      setEncerrando(false);
      if (m.modelo.endsWith("/duplicar")) {
        toast(r && r.estado === "em_aprovacao" ? `Cópia de “${c.chamada}” enviada para revisão.` : `Cópia de “${c.chamada}” criada.`);
      } else if ((m.corpo as { estado?: string } | undefined)?.estado === "arquivada") {
        toast(`Campanha “${c.chamada}” arquivada.`, {
          duracaoMs: 10_000,
          acao: { rotulo: "Desfazer", fazer: () => mudar.mutate({ metodo: "PATCH", modelo: "/campanhas/{}", parametros: [c.id], corpo: { estado: c.estado } }) },
        });
      }
    },
    onError: (e) => setErro(falhaDaAcao(e, "mudar a campanha")),
  });
  const estado = (e: string) => mudar.mutate({ metodo: "PATCH", modelo: "/campanhas/{}", parametros: [c.id], corpo: { estado: e } });
  const saldo = Math.max(0, c.orcamento_centavos - c.gasto_centavos);
  const acabou = mostrado === "Encerrada" || mostrado === "Arquivada";
  return (
    <tr>
      <td><strong>{c.chamada}</strong><br />{c.produto.titulo}</td>
      <td>{mostrado}</td>
      <td>{periodo(c.inicio, c.fim)}</td>
      <td>
        <progress max={Math.max(1, c.orcamento_centavos)} value={Math.min(c.gasto_centavos, c.orcamento_centavos)} aria-hidden="true" />
        {`${c.gasto_texto} de ${c.orcamento_texto} · ${reais(saldo)} de saldo`}
      </td>
      <td>{contagem(c.cliques)}</td>
      <td>{contagem(c.conversoes)}</td>
      <td className="bz-acoes">
        {patrocina && (c.estado === "ativa" || c.estado === "pausada") && !acabou ? <Botao onClick={() => setEditando(true)}>Editar orçamento e fim</Botao> : null}
        {patrocina && aprova && c.estado === "em_aprovacao" ? <Botao onClick={() => estado("ativa")}>Aprovar e ativar</Botao> : null}
        {patrocina && aprova && c.estado === "pausada" && !acabou ? <Botao onClick={() => estado("ativa")}>Retomar</Botao> : null}
        {patrocina && c.estado === "ativa" && !acabou ? <Botao onClick={() => estado("pausada")}>Pausar</Botao> : null}
        <Botao onClick={abrirRelatorio}>Relatório</Botao>
        {patrocina ? <Botao onClick={() => mudar.mutate({ metodo: "POST", modelo: "/campanhas/{}/duplicar", parametros: [c.id] })}>Duplicar</Botao> : null}
        {patrocina && mostrado === "Encerrada" ? <Botao onClick={() => estado("arquivada")}>Arquivar</Botao> : null}
        {patrocina && !acabou ? <Botao onClick={() => setEncerrando(true)}>Encerrar</Botao> : null}
        <Alerta texto={erro} />
        {editando ? <EdicaoDaCampanha campanha={c} fechar={() => setEditando(false)} /> : null}
        <DialogoDeConfirmacao aberto={encerrando} aoMudar={setEncerrando} titulo={`Encerrar “${c.chamada}”?`} perigosa
          texto="A campanha sai da vaga patrocinada e não volta. O histórico e o relatório ficam." confirmar="Encerrar"
          ocupado={mudar.isPending} aoConfirmar={() => estado("encerrada")} />
      </td>
    </tr>
  );
}

function EdicaoDaCampanha({ campanha: c, fechar }: { campanha: Campanha; fechar: () => void }) {
  const [orcamento, setOrcamento] = useState(textoDosCentavos(c.orcamento_centavos));
  const [fim, setFim] = useState(c.fim.slice(0, 10));
  const [erros, setErros] = useState<{ orcamento?: string; fim?: string }>({});
  const [falha, setFalha] = useState<string | null>(null);
  const salvar = useMudarNaVitrine({ onSuccess: fechar, onError: (e) => setFalha(falhaDaAcao(e, "mudar a campanha")) });
  function enviar(e: FormEvent) {
    e.preventDefault();
    const r = conferirEdicaoDaCampanha({ orcamento, fim }, c.inicio);
    setErros(r.erros);
    if (r.corpo) salvar.mutate({ metodo: "PATCH", modelo: "/campanhas/{}", parametros: [c.id], corpo: r.corpo });
  }
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Editar “${c.chamada}”`}
      descricao={`A campanha continua no ar: muda só o orçamento e o fim, sem passar de novo pela revisão. Já gastou ${c.gasto_texto}.`}>
      <form onSubmit={enviar} noValidate className="bz-formulario">
        <Campo rotulo="Orçamento total (R$)" value={orcamento} onChange={(e) => setOrcamento(e.target.value)} erro={erros.orcamento} inputMode="decimal" />
        <Campo rotulo="Fim" type="date" value={fim} onChange={(e) => setFim(e.target.value)} erro={erros.fim} />
        <Botao type="submit" variante="principal" ocupado={salvar.isPending}>Salvar</Botao>
        <Alerta texto={falha} />
      </form>
    </Dialogo>
  );
}

function NovaCampanha({ produtoInicial, aprova, fechar }: { produtoInicial: string; aprova: boolean; fechar: () => void }) {
  const toast = useToast();
  const itens = useItensDoFeed();
  const produtos = produtosLigados(itens.data);
  const hoje = hojeLocal();
  const [v, setV] = useState<ValoresDaCampanha>({ produto: produtoInicial, chamada: "", inicio: hoje, fim: somarDias(hoje, 30), orcamento: "100,00", cpc: "0,50" });
  const [fimMudado, setFimMudado] = useState(false);
  const [erros, setErros] = useState<Partial<Record<keyof ValoresDaCampanha, string>>>({});
  const [falha, setFalha] = useState<string | null>(null);
  const criar = useMudarNaVitrine<Partial<Campanha> | null>({
    onSuccess: (r) => {
      toast(r?.estado === "em_aprovacao" || (!r?.estado && !aprova) ? "Campanha enviada para revisão. Começa depois de aprovada." : "Campanha criada.");
      fechar();
    },
    onError: (e) => setFalha(falhaDaAcao(e, "criar a campanha")),
  });
  const mudar = <K extends keyof ValoresDaCampanha>(k: K, valor: string) => setV((a) => ({ ...a, [k]: valor }));
  function enviar(e: FormEvent) {
    e.preventDefault();
    const r = conferirCampanha(v);
    setErros(r.erros);
    if (r.corpo) criar.mutate({ metodo: "POST", modelo: "/campanhas", corpo: r.corpo });
  }
  const escolhido = produtos.find((p) => p.id === v.produto);
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo="Nova campanha" className="bz-dialogo-largo">
      <form onSubmit={enviar} noValidate className="bz-formulario">
        <Escolha rotulo="Produto" valor={v.produto} aoMudar={(p) => mudar("produto", p)} vazia="Escolha um produto do seu feed."
          opcoes={produtos.map((p) => [p.id, p.rotulo] as const)} erro={erros.produto} />
        <Campo rotulo="Chamada" value={v.chamada} maxLength={60} onChange={(e) => mudar("chamada", e.target.value)} erro={erros.chamada}
          dica={`${[...v.chamada].length} de 60 caracteres`} />
        <fieldset className="bz-periodo">
          <legend>Período</legend>
          <Campo rotulo="Início" type="date" value={v.inicio} erro={erros.inicio} onChange={(e) => {
            const inicio = e.target.value;
            setV((a) => ({ ...a, inicio, fim: fimMudado || !inicio ? a.fim : somarDias(inicio, 30) }));
          }} />
          <Campo rotulo="Fim" type="date" value={v.fim} erro={erros.fim} onChange={(e) => { setFimMudado(true); mudar("fim", e.target.value); }} />
        </fieldset>
        <Campo rotulo="Orçamento total (R$)" value={v.orcamento} onChange={(e) => mudar("orcamento", e.target.value)} erro={erros.orcamento} inputMode="decimal" />
        <Campo rotulo="Custo por clique (R$)" value={v.cpc} onChange={(e) => mudar("cpc", e.target.value)} erro={erros.cpc} inputMode="decimal" />
        <div className="bz-previas" aria-label="Prévia do anúncio">
          <div className="bz-previa"><span className="bz-selo">Patrocinado</span> <p>Na resposta do assistente: <strong>{v.chamada || "Sua chamada"}</strong> · {escolhido?.titulo ?? "Produto"}</p></div>
          <div className="bz-previa"><span className="bz-selo">Patrocinado</span> <p>No painel do produto: <strong>{v.chamada || "Sua chamada"}</strong></p></div>
          <p>O Score do produto aparece igual para todo mundo, com ou sem campanha.</p>
        </div>
        <Botao type="submit" variante="principal" ocupado={criar.isPending}>Criar campanha</Botao>
        <Alerta texto={falha} />
      </form>
    </Dialogo>
  );
}

function TabelaDeSomas({ titulo, cabeca, linhas }: { titulo: string; cabeca: string; linhas: ReturnType<typeof somarPor> }) {
  return (
    <table className="bz-tabela" aria-label={titulo}>
      <caption>{titulo}</caption>
      <thead><tr><th>{cabeca}</th><th>Impressões</th><th>Cliques</th><th>Vendas</th></tr></thead>
      <tbody>{linhas.map((l) => <tr key={l.chave}><td>{l.chave}</td><td>{contagem(l.impressoes)}</td><td>{contagem(l.cliques)}</td><td>{contagem(l.conversoes)}</td></tr>)}</tbody>
    </table>
  );
}

function RelatorioDaCampanha({ campanha, fechar }: { campanha: Campanha; fechar: () => void }) {
  const relatorio = useLerDaVitrine<unknown>(["campanhas", campanha.id, "relatorio"], "/campanhas/{}/relatorio", [campanha.id]);
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Relatório · ${campanha.chamada}`} className="bz-dialogo-largo">
      <Leitura consulta={relatorio} oQue="o relatório">
        {(dados) => {
          const linhas = lista<LinhaDoRelatorio>(dados, "linhas");
          if (linhas.length === 0) return <p>Ainda não há números desta campanha.</p>;
          const porCanal = somarPor(linhas, "canal").map((l) => ({ ...l, chave: rotuloDoCanal(l.chave) }));
          const porDia = somarPor(linhas, "dia").map((l) => ({ ...l, chave: dataCurta(`${l.chave.slice(0, 10)}T12:00:00`) }));
          return <><TabelaDeSomas titulo="Por canal" cabeca="Canal" linhas={porCanal} /><TabelaDeSomas titulo="Por dia" cabeca="Dia" linhas={porDia} /></>;
        }}
      </Leitura>
    </Dialogo>
  );
}

// ---- smart links ----

export interface LinkInteligente { id: string; nome: string; canal: string; destino: string; estado: string; caminho: string; cliques?: number; conversoes?: number }
interface GrupoDeLinks { produto: { id: string; titulo: string }; links: LinkInteligente[] }

const ABAS_DOS_LINKS = [["todos", "Todos"], ["ativo", "Ativos"], ["pausado", "Pausados"], ["arquivado", "Arquivados"]] as const;
const PERIODOS = [["7", "Últimos 7 dias"], ["30", "Últimos 30 dias"], ["90", "Últimos 90 dias"]] as const;

function PaginaDeLinks() {
  const pode = usePode("vitrine.metricas") || usePode("vitrine.campanha");
  if (!pode) return <p>Seu cargo não vê os links e as métricas.</p>;
  return <ListaDeLinks />;
}

function ListaDeLinks() {
  const toast = useToast();
  const itens = useItensDoFeed();
  const produtos = produtosLigados(itens.data);
  const [produto, setProduto] = useState("");
  const [canal, setCanal] = useState("");
  const [dias, setDias] = useState("30");
  const [situacao, setSituacao] = useState<string>("todos");
  const [formulario, setFormulario] = useState<{ link: LinkInteligente | null; produto: { id: string; titulo: string } | null } | null>(null);
  const [qr, setQr] = useState<{ link: LinkInteligente; produto: string } | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const consulta = { situacao: situacao === "todos" ? null : situacao, dias, produto: produto || null, canal: canal || null };
  const links = useLerDaVitrine<{ produtos?: GrupoDeLinks[]; contagem?: Record<string, number> }>(
    ["links", consulta], "/links", [], consulta);
  const mudar = useMudarNaVitrine({ onError: (e) => setErro(falhaDaAcao(e, "mudar o link")) });
  function mudarEstado(l: LinkInteligente, titulo: string, estado: string, desfazendo = false) {
    mudar.mutate({ metodo: "PATCH", modelo: "/links/{}", parametros: [l.id], corpo: { estado } }, {
      onSuccess: () => {
        setErro(null);
        if (desfazendo) return;
        const nome = rotuloDoCanal(l.canal);
        if (estado === "arquivado") {
          toast(`Link ${nome} de ${titulo} arquivado.`, { duracaoMs: 10_000, acao: { rotulo: "Desfazer", fazer: () => mudarEstado(l, titulo, l.estado, true) } });
        } else toast(`Link ${nome} de ${titulo} ${estado === "pausado" ? "pausado" : "ativo"}.`);
      },
    });
  }
  const filtrado = produto !== "" || canal !== "" || situacao !== "todos" || dias !== "30";
  return (
    <>
      <Botao variante="principal" onClick={() => setFormulario({ link: null, produto: null })}>Novo link</Botao>
      <div className="bz-filtros">
        <Escolha rotulo="Produto" valor={produto} aoMudar={setProduto} vazia="Todos" opcoes={produtos.map((p) => [p.id, p.titulo] as const)} />
        <Escolha rotulo="Canal" valor={canal} aoMudar={setCanal} vazia="Todos" opcoes={CANAIS_DOS_LINKS} />
        <Escolha rotulo="Período" valor={dias} aoMudar={setDias} opcoes={PERIODOS} />
      </div>
      <Leitura consulta={links} oQue="os links">
        {(dados) => {
          const grupos = lista<GrupoDeLinks>(dados, "produtos");
          const porAba = (dados as { contagem?: Record<string, number> }).contagem;
          return (
            <>
              <Alternancia rotulo="Situação" valor={situacao} aoMudar={setSituacao}
                opcoes={ABAS_DOS_LINKS.map(([a, r]) => [a, porAba && typeof porAba[a] === "number" ? `${r} (${porAba[a]})` : r] as const)} />
              {grupos.every((g) => g.links.length === 0) ? (
                <p>{filtrado ? "Nenhum link com estes filtros." : "Nenhum link ainda. Crie um em “Novo link” ou pelo “Compartilhar” de um produto no Catálogo."}</p>
              ) : (
                <table className="bz-tabela" aria-label="Links inteligentes">
                  <thead><tr><th>Link</th><th>Situação</th><th>Cliques</th><th>Vendas</th><th>Ações</th></tr></thead>
                  {grupos.filter((g) => g.links.length > 0).map((g) => (
                    <tbody key={g.produto.id}>
                      <tr><th colSpan={5} scope="rowgroup">{g.produto.titulo}</th></tr>
                      {g.links.map((l) => (
                        <tr key={l.id}>
                          <td>{`${rotuloDoCanal(l.canal)}${l.nome ? ` · ${l.nome}` : ""}`}<br />
                            <small>{l.destino === "loja" ? "A sua loja (o link do item no feed)" : "A página do produto no Pirela"}</small></td>
                          <td>{SITUACOES_DOS_LINKS[l.estado] ?? l.estado}</td>
                          <td>{contagem(l.cliques ?? 0)}</td>
                          <td>{contagem(l.conversoes ?? 0)}</td>
                          <td className="bz-acoes">
                            <Botao onClick={() => setQr({ link: l, produto: g.produto.titulo })}>Ver o QR</Botao>
                            <Botao onClick={() => void copiar(enderecoCompleto(l.caminho)).then((ok) => { if (ok) toast("Link copiado."); })}>Copiar link</Botao>
                            <Botao onClick={() => setFormulario({ link: l, produto: g.produto })}>Renomear, canal e destino</Botao>
                            {l.estado === "ativo" ? <Botao onClick={() => mudarEstado(l, g.produto.titulo, "pausado")}>Pausar</Botao> : null}
                            {l.estado === "pausado" ? <Botao onClick={() => mudarEstado(l, g.produto.titulo, "ativo")}>Retomar</Botao> : null}
                            {l.estado !== "arquivado" ? <Botao onClick={() => mudarEstado(l, g.produto.titulo, "arquivado")}>Arquivar</Botao> : null}
                          </td>
                        </tr>
                      ))}
                    </tbody>
                  ))}
                </table>
              )}
            </>
          );
        }}
      </Leitura>
      <Alerta texto={erro} />
      {formulario ? <FormularioDoLink {...formulario} produtos={produtos} fechar={() => setFormulario(null)} /> : null}
      {qr ? <PainelDoQr {...qr} fechar={() => setQr(null)} /> : null}
    </>
  );
}

function FormularioDoLink({ link, produto, produtos, fechar }: {
  link: LinkInteligente | null; produto: { id: string; titulo: string } | null; produtos: { id: string; rotulo: string }[]; fechar: () => void;
}) {
  const [escolhido, setEscolhido] = useState(produto?.id ?? "");
  const [canal, setCanal] = useState(link?.canal ?? "link");
  const [nome, setNome] = useState(link?.nome ?? "");
  const [destino, setDestino] = useState(link?.destino === "loja" ? "loja" : "produto");
  const [erros, setErros] = useState<{ produto?: string; canal?: string; nome?: string }>({});
  const [falha, setFalha] = useState<string | null>(null);
  const salvar = useMudarNaVitrine({ onSuccess: fechar, onError: (e) => setFalha(falhaDaAcao(e, "salvar o link")) });
  function enviar(e: FormEvent) {
    e.preventDefault();
    const novos: typeof erros = {};
    if (!link && !escolhido) novos.produto = "Escolha um produto do seu feed.";
    if (!canal) novos.canal = "Escolha o canal.";
    if ([...nome.trim()].length > 80) novos.nome = "O nome tem até 80 caracteres.";
    setErros(novos);
    if (Object.keys(novos).length > 0) return;
    const corpo = { canal, nome: nome.trim(), destino };
    if (link) salvar.mutate({ metodo: "PATCH", modelo: "/links/{}", parametros: [link.id], corpo });
    else salvar.mutate({ metodo: "POST", modelo: "/links", corpo: { produto: escolhido, ...corpo } });
  }
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={link && produto ? `Editar o link de ${produto.titulo}` : "Novo link"}>
      <form onSubmit={enviar} noValidate className="bz-formulario">
        {link ? <p>{`Produto: ${produto?.titulo ?? ""}`}</p> : (
          <Escolha rotulo="Produto" valor={escolhido} aoMudar={setEscolhido} vazia="Escolha um produto do seu feed."
            opcoes={produtos.map((p) => [p.id, p.rotulo] as const)} erro={erros.produto} />
        )}
        <Escolha rotulo="Canal" valor={canal} aoMudar={setCanal} opcoes={CANAIS_DOS_LINKS} erro={erros.canal} />
        <Campo rotulo="Nome (opcional)" placeholder="Ex.: Bio do Instagram" maxLength={80} value={nome} onChange={(e) => setNome(e.target.value)} erro={erros.nome} />
        <fieldset>
          <legend>Para onde o link leva</legend>
          <label><input type="radio" name="destino" checked={destino === "produto"} onChange={() => setDestino("produto")} /> A página do produto no Pirela</label>
          <label><input type="radio" name="destino" checked={destino === "loja"} onChange={() => setDestino("loja")} /> A sua loja (o link do item no feed)</label>
        </fieldset>
        <Botao type="submit" variante="principal" ocupado={salvar.isPending}>{link ? "Salvar" : "Criar link"}</Botao>
        <Alerta texto={falha} />
      </form>
    </Dialogo>
  );
}

export const TEXTO_DA_PAGINA_DO_PRODUTO = "A página mostra o produto, o Score, todas as ofertas (inclusive de outras lojas), avaliações e vídeos. Sua oferta aparece com “Comprar no Pirela”.";

/** The catalogue's share dialog of a product's smart link. */
export function DialogoDeCompartilhar({ nome, link, fechar }: { nome: string; link: LinkInteligente; fechar: () => void }) {
  const toast = useToast();
  const baixar = useBaixarArquivo();
  const endereco = useMemo(() => enderecoCompleto(link.caminho), [link.caminho]);
  const imagem = useQr(endereco);
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`Compartilhar “${nome}”`}>
      <p className="bz-endereco">{endereco}</p>
      <ImagemDoQr imagem={imagem} rotulo={`QR do link de ${nome}`} />
      <p>{TEXTO_DA_PAGINA_DO_PRODUTO}</p>
      <Botao onClick={() => void copiar(endereco).then((ok) => { if (ok) toast("Link copiado."); })}>Copiar link</Botao>
      <Botao indisponivel={imagem ? null : "Gerando o QR."}
        onClick={() => { if (imagem) void baixar(arquivoDoQr(link.caminho), bytesDoEndereco(imagem), "image/png"); }}>Baixar QR</Botao>
    </Dialogo>
  );
}

function PainelDoQr({ link, produto, fechar }: { link: LinkInteligente; produto: string; fechar: () => void }) {
  const toast = useToast();
  const baixar = useBaixarArquivo();
  const endereco = useMemo(() => enderecoCompleto(link.caminho), [link.caminho]);
  const imagem = useQr(endereco);
  const parado = link.estado === "pausado" ? "Pausado" : link.estado === "arquivado" ? "Arquivado" : null;
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo={`QR · ${rotuloDoCanal(link.canal)}`}
      descricao={`${produto} · ${link.destino === "loja" ? "link da sua loja" : "link da página do produto"}`}>
      <p className="bz-endereco">{endereco}</p>
      {parado ? <p role="note">{`${parado}: quem clicar ainda vê a página do produto, mas o clique não conta.`}</p> : null}
      <ImagemDoQr imagem={imagem} rotulo={`QR do link ${rotuloDoCanal(link.canal)}`} />
      <p>{TEXTO_DA_PAGINA_DO_PRODUTO}</p>
      <Botao onClick={() => void copiar(endereco).then((ok) => { if (ok) toast("Link copiado."); })}>Copiar link</Botao>
      <Botao indisponivel={imagem ? null : "Gerando o QR."}
        onClick={() => { if (imagem) void baixar(`qr-${link.canal}-${link.id}.png`, bytesDoEndereco(imagem), "image/png"); }}>Baixar QR</Botao>
    </Dialogo>
  );
}

// ---- metrics ----

interface Metricas {
  publicados?: number;
  impressoes: number;
  cliques: number;
  taxa_de_clique_decimos?: number | null;
  vendas: number;
  receita_texto: string;
  por_canal?: { canal: string; cliques: number }[];
  produtos?: { id: string; titulo: string; cliques: number }[];
}

/** The showcase's numbers of the last 14 days; also under the console's overview. */
export function VisaoDaVitrine() {
  const metricas = useLerDaVitrine<Metricas>(["metricas", 14], "/metricas", [], { dias: 14 });
  const dias = useLerDaVitrine<unknown>(["metricas", "dias", 14], "/metricas/dias", [], { dias: 14 });
  return (
    <section className="bz-cartao" aria-labelledby="bz-visao-da-vitrine">
      <h2 id="bz-visao-da-vitrine">Visão geral da Vitrine</h2>
      <p>Quantas pessoas viram, clicaram e compraram pelos seus anúncios na Vitrine nos últimos 14 dias.</p>
      <Leitura consulta={metricas} oQue="os números da Vitrine">
        {(m) => (
          <>
            <p>{`${m.publicados ?? 0} produto(s) publicado(s) na Vitrine`}</p>
            <div className="bz-numeros">
              <Numero titulo="Vezes que apareceu" valor={contagem(m.impressoes)} nota="na vaga “Patrocinado”" />
              <Numero titulo="Cliques nos anúncios" valor={contagem(m.cliques)} nota={taxaDeClique(m.taxa_de_clique_decimos, m.impressoes)} />
              <Numero titulo="Vendas pela Vitrine" valor={contagem(m.vendas)} nota="confirmadas pela loja (postback)" />
              <Numero titulo="Receita atribuída" valor={m.receita_texto} nota="das vendas acima" />
            </div>
            <h3>Cliques por dia · 14 dias</h3>
            <Leitura consulta={dias} oQue="os cliques por dia">
              {(d) => <BarrasPorDia dias={lista<{ dia: string; cliques: number }>(d, "dias")} />}
            </Leitura>
            <p>O orgânico (a loja recomendada por mérito) ainda não é medido.</p>
            <h3>Por canal</h3>
            <p>Contagem por dia e canal, sem identificar quem clicou.</p>
            {(m.por_canal ?? []).length === 0 ? <p>Nenhum clique na janela.</p> : (
              <ul>{m.por_canal!.map((c) => <li key={c.canal}>{`${rotuloDoCanal(c.canal)}: ${contagem(c.cliques)}`}</li>)}</ul>
            )}
            <h3>Produtos com mais interesse · 14 dias</h3>
            {(m.produtos ?? []).length === 0 ? <p>Nenhum produto com cliques ainda.</p> : (
              <ol>{m.produtos!.map((p) => <li key={p.id}>{`${p.titulo} · ${contagem(p.cliques)} cliques`}</li>)}</ol>
            )}
          </>
        )}
      </Leitura>
    </section>
  );
}

function BarrasPorDia({ dias }: { dias: { dia: string; cliques: number }[] }) {
  const maximo = Math.max(0, ...dias.map((d) => d.cliques));
  if (maximo === 0) return <p>Sem cliques no período.</p>;
  return (
    <ul className="bz-barras" aria-label="Cliques por dia">
      {dias.map((d) => (
        <li key={d.dia} title={`${dataCurta(`${d.dia.slice(0, 10)}T12:00:00`)}: ${d.cliques}`}>
          <span className="bz-barras__barra" style={{ height: `${alturaDaBarra(d.cliques, maximo)}%` }} />
          <span className="sr-only">{`${dataCurta(`${d.dia.slice(0, 10)}T12:00:00`)}: ${d.cliques} cliques`}</span>
        </li>
      ))}
    </ul>
  );
}
