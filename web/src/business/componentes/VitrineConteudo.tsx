"use client";
// The showcase's content (AI drafts a person approves, partners' media, the
// connected networks) and the affiliate links and programs.
import { useEffect, useState, type FormEvent } from "react";
import { AreaDeTexto, Botao, Campo, Dialogo } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { baixarDaApi, falhaDaAcao } from "../api";
import {
  abaDoConteudo, avisoDaDespublicacao, CAMPOS_DAS_REDES, conferirLinkDeAfiliado, conteudoEmAndamento, contagem, ESTADOS_DO_CONTEUDO,
  nomeDaRede, REDES, TONS, type Publicacao,
} from "../vitrine";
import { Alerta, Alternancia, Leitura, useConsole, usePode } from "./comum";
import { copiar, enderecoCompleto, Escolha, lista, produtosLigados, useItensDoFeed, useLerDaVitrine, useMudarNaVitrine } from "./vitrineComum";

// ---- pieces of content ----

interface Peca {
  id: string; tipo: "texto" | "video"; produto: { id: string; titulo: string } | null; tom: string; estado: string; aprovado_em: string | null;
  descricao?: string; chamada_para_acao?: string; hashtags?: string; texto_anuncio?: string;
  roteiro?: string; narracao?: string; legenda?: string;
}
interface Conteudos { conteudos: Peca[]; publicacoes: Publicacao[] }

const CAMPOS_DO_TEXTO = [["descricao", "Descrição"], ["chamada_para_acao", "Chamada para ação"], ["hashtags", "Hashtags"], ["texto_anuncio", "Texto para anúncio"]] as const;
const CAMPOS_DO_VIDEO = [["roteiro", "Roteiro"], ["legenda", "Legenda"]] as const;
type CampoDaPeca = (typeof CAMPOS_DO_TEXTO)[number][0] | (typeof CAMPOS_DO_VIDEO)[number][0];

const ABAS_DO_CONTEUDO = [["rascunhos", "Rascunhos"], ["aprovadas", "Aprovadas"], ["agendadas", "Agendadas"], ["publicadas", "Publicadas"], ["arquivadas", "Arquivadas"]] as const;

export function PaginaDeConteudo({ tipo }: { tipo: "texto" | "video" }) {
  const conteudos = useLerDaVitrine<Conteudos>(["conteudos"], "/conteudos", [], undefined, {
    refetchInterval: (q) => {
      const d = q.state.data;
      return d && conteudoEmAndamento(lista(d.conteudos), lista(d.publicacoes)) ? 3000 : false;
    },
  });
  const [aba, setAba] = useState<string>("rascunhos");
  return (
    <>
      {tipo === "video" ? (
        <div className="bz-aviso" role="note">
          <p className="bz-aviso__titulo">Influenciador virtual</p>
          <p>Roteiro, narração, legenda e thumbnail para Reels, Shorts e Stories, com um apresentador sintético da sua marca.</p>
          <p>Apresentador virtual da sua loja · personagem sintético, sem voz ou rosto de pessoa real</p>
          <p>Vertical, até 45 segundos: o mesmo roteiro serve para os quatro.</p>
        </div>
      ) : null}
      <NovaPeca tipo={tipo} />
      <Leitura consulta={conteudos} oQue="o conteúdo">
        {(d) => {
          const publicacoes = lista<Publicacao>(d.publicacoes);
          const pecas = lista<Peca>(d.conteudos).filter((p) => p.tipo === tipo);
          const daPeca = (p: Peca) => publicacoes.filter((x) => x.conteudo === p.id);
          const vistas = pecas.filter((p) => abaDoConteudo(p.estado, daPeca(p)) === aba);
          return (
            <>
              <Alternancia rotulo="Peças" valor={aba} aoMudar={setAba}
                opcoes={ABAS_DO_CONTEUDO.map(([a, r]) => [a, `${r} (${pecas.filter((p) => abaDoConteudo(p.estado, daPeca(p)) === a).length})`] as const)} />
              {vistas.length === 0 ? (
                <p>{aba === "rascunhos" ? "Nenhum rascunho. Crie uma peça em “Nova peça”: a IA escreve, você revisa e aprova." : "Nenhuma peça nesta aba."}</p>
              ) : vistas.map((p) => <CartaoDaPeca key={p.id} peca={p} publicacoes={daPeca(p)} />)}
            </>
          );
        }}
      </Leitura>
    </>
  );
}

function NovaPeca({ tipo: tipoDaPagina }: { tipo: "texto" | "video" }) {
  const itens = useItensDoFeed();
  const produtos = produtosLigados(itens.data);
  const [produto, setProduto] = useState("");
  const [tipo, setTipo] = useState<string>(tipoDaPagina);
  const [tom, setTom] = useState("consultivo");
  const [erro, setErro] = useState<string | null>(null);
  const gerar = useMudarNaVitrine({ onSuccess: () => { setErro(null); setProduto(""); }, onError: (e) => setErro(falhaDaAcao(e, "gerar a peça")) });
  return (
    <section className="bz-cartao" aria-labelledby="bz-nova-peca">
      <h2 id="bz-nova-peca">Nova peça</h2>
      <Escolha rotulo="Produto" valor={produto} aoMudar={setProduto} vazia="Escolha um produto do seu feed." opcoes={produtos.map((p) => [p.id, p.rotulo] as const)} />
      <Escolha rotulo="Tipo" valor={tipo} aoMudar={setTipo} opcoes={[
        ["texto", "Texto para as redes (título, anúncio, chamada e hashtags)"],
        ["video", "Vídeo curto do influenciador virtual (roteiro, narração e thumbnail)"],
      ]} />
      <Escolha rotulo="Tom" valor={tom} aoMudar={setTom} opcoes={TONS} />
      <p>A IA escreve o rascunho; nada é publicado sem a sua aprovação. As redes você escolhe ao publicar.</p>
      <Botao variante="principal" ocupado={gerar.isPending} onClick={() => {
        if (!produto) { setErro("Escolha um produto do seu feed."); return; }
        gerar.mutate({ metodo: "POST", modelo: "/conteudos", corpo: { produto, tipo, tom } });
      }}>✦ Gerar com IA</Botao>
      <Alerta texto={erro} />
    </section>
  );
}

function CartaoDaPeca({ peca: p, publicacoes }: { peca: Peca; publicacoes: Publicacao[] }) {
  const toast = useToast();
  const titulo = p.produto?.titulo ?? "";
  const campos = p.tipo === "video" ? CAMPOS_DO_VIDEO : CAMPOS_DO_TEXTO;
  const [valores, setValores] = useState<Partial<Record<CampoDaPeca, string>>>(() => Object.fromEntries(campos.map(([c]) => [c, p[c] ?? ""])));
  const [publicando, setPublicando] = useState(false);
  const [erro, setErro] = useState<string | null>(null);
  const mudar = useMudarNaVitrine<{ erro?: string | null } | null>({ onError: (e) => setErro(falhaDaAcao(e, "mudar a peça")) });
  const fazer = (modelo: string, corpo?: unknown, depois?: (r: { erro?: string | null } | null) => void) =>
    mudar.mutate({ metodo: modelo === "/conteudos/{}" ? "PATCH" : "POST", modelo, parametros: [p.id], corpo }, {
      onSuccess: (r) => { setErro(null); depois?.(r); },
    });
  const editavel = p.estado === "rascunho";
  return (
    <article className="bz-cartao" aria-label={`Peça de ${titulo}`}>
      <p><span className="bz-selo">GERADO POR IA</span> <strong>{titulo}</strong> · {ESTADOS_DO_CONTEUDO[p.estado] ?? p.estado}</p>
      {campos.map(([c, rotulo]) => (
        <AreaDeTexto key={c} rotulo={rotulo} value={valores[c] ?? ""} readOnly={!editavel} rows={c === "roteiro" ? 6 : 2}
          onChange={(e) => setValores((v) => ({ ...v, [c]: e.target.value }))} />
      ))}
      {p.tipo === "video" ? (
        <>
          <p>A narração é uma voz sintética.</p>
          <MidiaDaPeca id={p.id} qual="narracao" />
          <MidiaDaPeca id={p.id} qual="thumbnail" />
        </>
      ) : null}
      {publicacoes.filter((x) => x.estado === "publicada").length > 0 ? <p>#publi · Conteúdo gerado com IA</p> : null}
      <ul>
        {publicacoes.map((x) => (
          <li key={x.id}>
            {`${nomeDaRede(x.rede)}: ${x.estado === "despublicando" ? `Apagando o post do ${nomeDaRede(x.rede)}…` : x.estado}`}
            {x.estado === "despublicada" && x.erro === "sem_api" ? ` · Apague o post no app do ${nomeDaRede(x.rede)}.` : ""}
            {x.estado === "publicada" ? (
              <Botao onClick={() => mudar.mutate({ metodo: "POST", modelo: "/publicacoes/{}/despublicar", parametros: [x.id] }, {
                onSuccess: (r) => toast(avisoDaDespublicacao(x.rede, r?.erro)),
              })}>{`Despublicar do ${nomeDaRede(x.rede)}`}</Botao>
            ) : null}
          </li>
        ))}
      </ul>
      <div className="bz-acoes">
        {editavel ? <Botao onClick={() => fazer("/conteudos/{}", valores, () => toast("Peça salva."))}>Salvar</Botao> : null}
        {editavel ? <Botao variante="principal" onClick={() => fazer("/conteudos/{}/aprovar", undefined, () => toast("Peça aprovada: já pode ser publicada."))}>Aprovar</Botao> : null}
        {p.estado === "aprovado" ? <Botao onClick={() => setPublicando(true)}>Publicar</Botao> : null}
        {p.estado !== "arquivado" && p.estado !== "gerando" ? (
          <Botao onClick={() => fazer("/conteudos/{}/arquivar", undefined, () => toast(`Peça de “${titulo}” arquivada.`, {
            duracaoMs: 10_000,
            acao: { rotulo: "Desfazer", fazer: () => fazer("/conteudos/{}", { estado: p.estado }, () => toast(`Peça de “${titulo}” restaurada.`)) },
          }))}>Arquivar</Botao>
        ) : null}
      </div>
      <Alerta texto={erro} />
      {publicando ? <Publicar fechar={() => setPublicando(false)} enviar={(redes) => fazer("/conteudos/{}/publicar", { redes }, () => setPublicando(false))} /> : null}
    </article>
  );
}

function Publicar({ fechar, enviar }: { fechar: () => void; enviar: (redes: string[]) => void }) {
  const [redes, setRedes] = useState<string[]>([]);
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo="Publicar nas redes"
      rodape={<Botao variante="principal" indisponivel={redes.length === 0 ? "Escolha as redes." : null} onClick={() => enviar(redes)}>Publicar</Botao>}>
      {REDES.map(([r, nome]) => (
        <label key={r} className="bz-opcao">
          <input type="checkbox" checked={redes.includes(r)} onChange={(e) => setRedes((a) => (e.target.checked ? [...a, r] : a.filter((x) => x !== r)))} /> {nome}
        </label>
      ))}
    </Dialogo>
  );
}

/** A piece's media, read with the bearer token into a local object address. */
function MidiaDaPeca({ id, qual }: { id: string; qual: "narracao" | "thumbnail" }) {
  const { conta, acesso } = useConsole();
  const [endereco, setEndereco] = useState<string | null>(null);
  const [falhou, setFalhou] = useState(false);
  useEffect(() => {
    let vivo = true;
    let criado: string | null = null;
    baixarDaApi(acesso, "/business/{}/vitrine/conteudos/{}/midia/{}", [conta, id, qual]).then((bytes) => {
      if (!vivo) return;
      criado = URL.createObjectURL(bytes);
      setEndereco(criado);
    }, () => { if (vivo) setFalhou(true); });
    return () => { vivo = false; if (criado) URL.revokeObjectURL(criado); };
  }, [acesso, conta, id, qual]);
  if (falhou) return <p>mídia indisponível</p>;
  if (!endereco) return null;
  // eslint-disable-next-line @next/next/no-img-element
  return qual === "thumbnail" ? <img src={endereco} alt="Thumbnail do vídeo" width={135} height={240} /> : <audio controls src={endereco} aria-label="Narração sintética" />;
}

// ---- partners' and the brand's media ----

interface Midia { id: string; produto: { id: string; titulo: string } | null; dono: string; url: string; criador: string | null; parceria: string | null; estado: string; motivo: string | null }

export function PaginaDeParceiros() {
  const pode = usePode("vitrine.catalogo");
  const midias = useLerDaVitrine<Midia[]>(["midias"], "/midias");
  const remover = useMudarNaVitrine();
  return (
    <>
      {pode ? <EnvioDeMidia /> : <p>Seu cargo não envia conteúdo do produto.</p>}
      <section className="bz-cartao" aria-labelledby="bz-enviados">
        <h2 id="bz-enviados">Enviados</h2>
        <Leitura consulta={midias} oQue="os conteúdos enviados">
          {(d) => {
            const linhas = lista<Midia>(d, "midias");
            if (linhas.length === 0) return <p>Nenhum conteúdo enviado ainda.</p>;
            return (
              <ul>
                {linhas.map((m) => (
                  <li key={m.id}>
                    {`${m.produto?.titulo ?? ""} · ${m.url} · ${m.estado}${m.motivo ? `: ${m.motivo}` : ""}`}
                    {pode ? <Botao onClick={() => remover.mutate({ metodo: "DELETE", modelo: "/midias/{}", parametros: [m.id] })}>Remover</Botao> : null}
                  </li>
                ))}
              </ul>
            );
          }}
        </Leitura>
      </section>
    </>
  );
}

function EnvioDeMidia() {
  const toast = useToast();
  const produtos = produtosLigados(useItensDoFeed().data);
  const [v, setV] = useState({ produto: "", dono: "marca", url: "", criador: "", parceria: "publi" });
  const [erro, setErro] = useState<string | null>(null);
  const enviar = useMudarNaVitrine({
    onSuccess: () => {
      setErro(null);
      toast(v.dono === "influenciador" ? "Agora o criador confirma; depois, a equipe do Pirela revisa." : "Enviado: a equipe do Pirela revisa.");
      setV((a) => ({ ...a, url: "", criador: "" }));
    },
    onError: (e) => setErro(falhaDaAcao(e, "enviar o conteúdo")),
  });
  function mandar(e: FormEvent) {
    e.preventDefault();
    if (!v.produto) { setErro("Escolha um produto do seu feed."); return; }
    if (!/^https:\/\/\S+$/i.test(v.url.trim())) { setErro("Use um link https da foto, do vídeo ou do YouTube."); return; }
    if (v.dono === "influenciador" && v.criador.trim().replace(/^@/, "") === "") { setErro("Informe o usuário do criador."); return; }
    enviar.mutate({ metodo: "POST", modelo: "/midias", corpo: {
      produto: v.produto, dono: v.dono, url: v.url.trim(),
      criador: v.dono === "influenciador" ? v.criador.trim().replace(/^@/, "") : null,
      parceria: v.dono === "influenciador" ? v.parceria : null,
    } });
  }
  return (
    <form className="bz-cartao bz-formulario" onSubmit={mandar} noValidate aria-labelledby="bz-parceiros">
      <h2 id="bz-parceiros">Parceiros</h2>
      <Escolha rotulo="Produto" valor={v.produto} aoMudar={(produto) => setV((a) => ({ ...a, produto }))} vazia="Escolha um produto do seu feed."
        opcoes={produtos.map((p) => [p.id, p.rotulo] as const)} />
      <Escolha rotulo="De quem é" valor={v.dono} aoMudar={(dono) => setV((a) => ({ ...a, dono }))} opcoes={[
        ["marca", "Da minha marca (selo “Do anunciante”)"], ["influenciador", "De um influenciador parceiro (selo “#publi” ou “Produto cedido”)"],
      ]} />
      <Campo rotulo="Endereço da foto, do vídeo ou do YouTube" value={v.url} onChange={(e) => setV((a) => ({ ...a, url: e.target.value }))} inputMode="url" />
      {v.dono === "influenciador" ? (
        <>
          <Campo rotulo="Usuário do criador" value={v.criador} onChange={(e) => setV((a) => ({ ...a, criador: e.target.value }))}
            dica="O criador confirma a parceria pela conta dele." />
          <Escolha rotulo="Parceria" valor={v.parceria} aoMudar={(parceria) => setV((a) => ({ ...a, parceria }))}
            opcoes={[["publi", "Paga (#publi)"], ["cedido", "Produto cedido"]]} />
          <p>Agora o criador confirma; depois, a equipe do Pirela revisa.</p>
        </>
      ) : <p>A equipe do Pirela revisa.</p>}
      <Botao type="submit" variante="principal" ocupado={enviar.isPending}>Enviar</Botao>
      <Alerta texto={erro} />
    </form>
  );
}

// ---- connected networks ----

interface Rede { rede: string; conectada: boolean; destino?: string | null }

export function PaginaDeRedes() {
  const { permissoes } = useConsole();
  const aprova = usePode("vitrine.campanha") && permissoes.permissoes["vitrine.campanha"]?.aprovacao !== true;
  const redes = useLerDaVitrine<Rede[]>(["redes"], "/redes");
  return (
    <section className="bz-cartao" aria-labelledby="bz-redes">
      <h2 id="bz-redes">Redes conectadas</h2>
      {!aprova ? <p>Só quem aprova conteúdo conecta e desconecta redes.</p> : null}
      <Leitura consulta={redes} oQue="as redes">
        {(d) => {
          const lidas = lista<Rede>(d, "redes");
          return (
            <>
              {lidas.every((r) => !r.conectada) ? <p>Nenhuma rede conectada.</p> : null}
              {REDES.map(([rede]) => <CartaoDaRede key={rede} rede={rede} registro={lidas.find((r) => r.rede === rede)} aprova={aprova} />)}
            </>
          );
        }}
      </Leitura>
    </section>
  );
}

function CartaoDaRede({ rede, registro, aprova }: { rede: string; registro: Rede | undefined; aprova: boolean }) {
  const campos = CAMPOS_DAS_REDES[rede]!;
  const [destino, setDestino] = useState("");
  const [credencial, setCredencial] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const salvar = useMudarNaVitrine({ onSuccess: () => { setErro(null); setDestino(""); setCredencial(""); }, onError: (e) => setErro(falhaDaAcao(e, "conectar a rede")) });
  const nome = nomeDaRede(rede);
  return (
    <fieldset className="bz-rede">
      <legend>{nome}</legend>
      <p>{registro?.conectada ? `Conectada${registro.destino ? ` · ${registro.destino}` : ""}` : "Não conectada"}</p>
      {aprova ? (
        <>
          <Campo rotulo={campos.destino[1]} value={destino} onChange={(e) => setDestino(e.target.value)} autoComplete="off" />
          <Campo rotulo={campos.credencial[1]} type="password" value={credencial} onChange={(e) => setCredencial(e.target.value)} autoComplete="new-password" />
          <Botao ocupado={salvar.isPending} onClick={() => {
            if (destino.trim() === "" || credencial.trim() === "") { setErro(`Informe ${campos.destino[1].toLowerCase()} e ${campos.credencial[1].toLowerCase()}.`); return; }
            salvar.mutate({ metodo: "PUT", modelo: "/redes/{}", parametros: [rede], corpo: { [campos.destino[0]]: destino.trim(), [campos.credencial[0]]: credencial.trim() } });
          }}>{registro?.conectada ? "Trocar" : "Conectar"}</Botao>
          {registro?.conectada ? (
            <Botao onClick={() => salvar.mutate({ metodo: "PUT", modelo: "/redes/{}", parametros: [rede], corpo: { [campos.destino[0]]: null, [campos.credencial[0]]: null } })}>Desconectar</Botao>
          ) : null}
        </>
      ) : null}
      <Alerta texto={erro} />
    </fieldset>
  );
}

// ---- affiliates ----

interface LinkDeAfiliado { id: string; nome: string; nome_da_loja: string; cliques: number; conversoes_informadas: number | null; estado: string; caminho: string }
interface Programa { loja: string; nome: string; id_afiliado: string | null; monta_a_tag: boolean; formato?: string }

const ABAS_DE_AFILIADO = [["ativo", "Ativos"], ["pausado", "Pausados"], ["arquivado", "Arquivados"]] as const;
const SITUACAO_DE_AFILIADO: Record<string, string> = { ativo: "Ativo", pausado: "Pausado", arquivado: "Arquivado" };

export function PaginaDeAfiliados() {
  const links = useLerDaVitrine<LinkDeAfiliado[]>(["afiliado", "links"], "/afiliado/links");
  const programas = useLerDaVitrine<Programa[]>(["afiliado", "programas"], "/afiliado/programas");
  const [aba, setAba] = useState<string>("ativo");
  const [novo, setNovo] = useState(false);
  const [copiado, setCopiado] = useState<string | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const mudar = useMudarNaVitrine({ onSuccess: () => setErro(null), onError: (e) => setErro(falhaDaAcao(e, "mudar o link")) });
  const lojas = lista<LinkDeAfiliado>(links.data, "links").map((l) => l.nome_da_loja).filter((n, i, a) => n && a.indexOf(n) === i);
  return (
    <>
      <p>Divulgue produtos de outras lojas com o seu link de afiliado. O Pirela mede os cliques; a venda e a comissão são da loja.</p>
      <div className="bz-aviso" role="note">
        <p>{lojas.length === 0 ? "Comissão paga e calculada pela loja de cada link, no programa de afiliados dela."
          : `Comissão paga e calculada pela loja de cada link (${lojas.join(", ")}), no programa de afiliados dela.`}</p>
      </div>
      <Botao variante="principal" onClick={() => setNovo(true)}>Novo link</Botao>
      <Leitura consulta={links} oQue="os links de afiliado">
        {(d) => {
          const todos = lista<LinkDeAfiliado>(d, "links");
          const vistos = todos.filter((l) => l.estado === aba);
          return (
            <>
              <Alternancia rotulo="Situação" valor={aba} aoMudar={setAba}
                opcoes={ABAS_DE_AFILIADO.map(([a, r]) => [a, `${r} (${todos.filter((l) => l.estado === a).length})`] as const)} />
              {vistos.length === 0 ? <p>Nenhum link nesta aba.</p> : (
                <table className="bz-tabela" aria-label="Links de afiliado">
                  <thead><tr><th>Link</th><th>Loja</th><th>Cliques</th><th>Vendas</th><th>Situação</th><th /></tr></thead>
                  <tbody>
                    {vistos.map((l) => (
                      <tr key={l.id}>
                        <td>{l.nome}</td><td>{l.nome_da_loja}</td><td>{contagem(l.cliques)}</td>
                        <td>{l.conversoes_informadas === null ? "como a loja informar" : contagem(l.conversoes_informadas)}</td>
                        <td>{SITUACAO_DE_AFILIADO[l.estado] ?? l.estado}</td>
                        <td className="bz-acoes">
                          <Botao onClick={() => void copiar(enderecoCompleto(l.caminho)).then((ok) => { if (ok) setCopiado(l.id); })}>
                            {copiado === l.id ? "Copiado" : "Copiar o link"}</Botao>
                          {l.estado !== "arquivado" ? (
                            <Botao onClick={() => mudar.mutate({ metodo: "PATCH", modelo: "/afiliado/links/{}", parametros: [l.id], corpo: { estado: l.estado === "ativo" ? "pausado" : "ativo" } })}>
                              {l.estado === "ativo" ? "Pausar" : "Reativar"}</Botao>
                          ) : null}
                          {l.estado !== "arquivado" ? (
                            <Botao onClick={() => mudar.mutate({ metodo: "PATCH", modelo: "/afiliado/links/{}", parametros: [l.id], corpo: { estado: "arquivado" } })}>Arquivar</Botao>
                          ) : null}
                        </td>
                      </tr>
                    ))}
                  </tbody>
                </table>
              )}
            </>
          );
        }}
      </Leitura>
      <Alerta texto={erro} />
      {novo ? <NovoLinkDeAfiliado programas={lista<Programa>(programas.data, "programas")} fechar={() => setNovo(false)} /> : null}
    </>
  );
}

function NovoLinkDeAfiliado({ programas, fechar }: { programas: Programa[]; fechar: () => void }) {
  const [v, setV] = useState({ loja: "", url: "", nome: "" });
  const [erros, setErros] = useState<{ loja?: string; url?: string }>({});
  const [falha, setFalha] = useState<string | null>(null);
  const criar = useMudarNaVitrine({ onSuccess: fechar, onError: (e) => setFalha(falhaDaAcao(e, "criar o link")) });
  const programa = programas.find((p) => p.loja === v.loja);
  const dica = !programa ? undefined
    : programa.monta_a_tag && programa.id_afiliado ? "O Pirela acrescenta a sua tag de afiliado ao link."
    : programa.monta_a_tag ? "Conecte a sua tag desta loja primeiro em “Programas conectados”."
    : "Gere o link no painel do programa de afiliados da loja e cole aqui.";
  function enviar(e: FormEvent) {
    e.preventDefault();
    const r = conferirLinkDeAfiliado(v);
    setErros(r.erros);
    if (r.corpo) criar.mutate({ metodo: "POST", modelo: "/afiliado/links", corpo: r.corpo });
  }
  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) fechar(); }} titulo="Novo link de afiliado">
      <form onSubmit={enviar} noValidate className="bz-formulario">
        <Escolha rotulo="Loja" valor={v.loja} aoMudar={(loja) => setV((a) => ({ ...a, loja }))} vazia="Escolha a loja."
          opcoes={programas.map((p) => [p.loja, p.nome] as const)} erro={erros.loja} />
        <Campo rotulo={programa?.monta_a_tag ? "Link da página do produto" : "Link de afiliado (gerado no painel do programa)"}
          value={v.url} onChange={(e) => setV((a) => ({ ...a, url: e.target.value }))} erro={erros.url} dica={dica} inputMode="url" />
        <Campo rotulo="Nome" value={v.nome} onChange={(e) => setV((a) => ({ ...a, nome: e.target.value }))} />
        <Botao type="submit" variante="principal" ocupado={criar.isPending}>Criar link</Botao>
        <Alerta texto={falha} />
      </form>
    </Dialogo>
  );
}

export function PaginaDeProgramas() {
  const programas = useLerDaVitrine<Programa[]>(["afiliado", "programas"], "/afiliado/programas");
  return (
    <>
      <p>Informe o seu ID ou tag de afiliado em cada loja. A comissão é paga e calculada pela loja, no programa de afiliados dela; o Pirela não paga nem repassa comissão.</p>
      <Leitura consulta={programas} oQue="os programas de afiliado">
        {(d) => <>{lista<Programa>(d, "programas").map((p) => <CartaoDoPrograma key={p.loja} programa={p} />)}</>}
      </Leitura>
    </>
  );
}

function CartaoDoPrograma({ programa: p }: { programa: Programa }) {
  const [id, setId] = useState("");
  const [erro, setErro] = useState<string | null>(null);
  const mudar = useMudarNaVitrine({ onSuccess: () => { setErro(null); setId(""); }, onError: (e) => setErro(falhaDaAcao(e, "mudar o programa")) });
  const rotulo = p.monta_a_tag ? "Tag de afiliado" : "ID de afiliado";
  return (
    <fieldset className="bz-cartao">
      <legend>{p.nome}</legend>
      <p>{p.id_afiliado ? `Conectado · ${p.id_afiliado}` : "Não conectado"}</p>
      <Campo rotulo={rotulo} value={id} onChange={(e) => setId(e.target.value)} autoComplete="off" />
      <Botao ocupado={mudar.isPending} onClick={() => {
        if (id.trim() === "") { setErro(`Informe a ${rotulo.toLowerCase()}.`); return; }
        mudar.mutate({ metodo: "PUT", modelo: "/afiliado/programas/{}", parametros: [p.loja], corpo: { id_afiliado: id.trim() } });
      }}>{p.id_afiliado ? "Trocar" : "Conectar"}</Botao>
      {p.id_afiliado ? <Botao onClick={() => mudar.mutate({ metodo: "DELETE", modelo: "/afiliado/programas/{}", parametros: [p.loja] })}>Desconectar</Botao> : null}
      <Alerta texto={erro} />
    </fieldset>
  );
}
