"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useRouter, useSearchParams } from "next/navigation";
import { Suspense, useEffect, useMemo, useRef, useState, type FormEvent, type ReactNode } from "react";
import { Avatar, Botao, Campo, Carregando, FalhaAoCarregar, Logo } from "@/fundacao/kit";
import { enderecoDaSecao } from "@/fundacao/layout";
import { PortaoDaSessao, useSessao } from "@/fundacao/sessao";
import { useEu } from "@/fundacao/sessao/useEu";
import { chaves, codigoDaFalha, falhaDaAcao, pedir, type Convite, type Empresa, type Perfil } from "../api";
import { rotuloDoPlano } from "../equipe";
import { validarCriacao } from "../formularios";
import {
  dataCurta, destinoPermitido, enderecoDoConsole, entradaDoDestino, grupoDaSecao, iniciais, MENU, resolverDestino,
  rotuloDoCargo, SECOES, temPermissao, type Destino, type MinhasPermissoes, type Secao,
} from "../regras";
import { Alerta, ProvedorDoConsole, type ContextoDoConsole } from "./comum";
import { StatusDeAtendimento } from "./Caixa";
import { SecaoDaCaixa } from "./Caixa";
import { SecaoDaEquipe } from "./Equipe";
import { SecaoDoCatalogo } from "./Catalogo";
import { SecaoDosPedidos } from "./Pedidos";
import { SecaoDoCrm } from "./Crm";
import { SecaoDosPagamentos } from "./Pagamentos";
import { SecaoDaAssinatura, SecaoDoCnpj, SecaoDosContatos } from "./Obrigacoes";
import { SecaoDosModelos, SecaoDasCampanhas } from "./Modelos";
import { VisaoGeralDaEmpresa } from "./VisaoGeral";
import { SecaoDaVitrine } from "./Vitrine";
import { LEADS_DAS_PAGINAS } from "../vitrine";
import { useSelos } from "./selos";
import "../business.css";

/** The page "/business": the user's companies and the console of one of them. */
export function ConsoleBusiness() {
  return (
    <PortaoDaSessao>
      <Suspense fallback={<Carregando oQue="suas empresas" />}>
        <Painel />
      </Suspense>
    </PortaoDaSessao>
  );
}

function Painel() {
  const { acesso } = useSessao();
  const consulta = useSearchParams();
  const empresas = useQuery({
    queryKey: chaves.empresas,
    queryFn: () => pedir<Empresa[]>(acesso, "GET", "/business"),
    staleTime: 60_000,
  });
  const convites = useQuery({
    queryKey: chaves.convites,
    queryFn: () => pedir<Convite[]>(acesso, "GET", "/business/invites"),
    retry: false,
  });

  if (empresas.isPending) return <main className="bz"><Carregando oQue="suas empresas" /></main>;
  if (empresas.isError) {
    return (
      <main className="bz">
        <FalhaAoCarregar oQue="suas empresas" detalhe={falhaDaAcao(empresas.error, "abrir o painel")}
          aoTentarDeNovo={() => void empresas.refetch()} />
      </main>
    );
  }
  const lista = empresas.data ?? [];
  const cartao = convites.data && convites.data.length > 0 ? <CartaoDeConvites convites={convites.data} /> : null;
  if (lista.length === 0) {
    return (
      <main className="bz bz--sem-empresa">
        {cartao}
        <FormularioDeCriacao />
      </main>
    );
  }
  const pedida = consulta.get("conta");
  const empresa = pedida === null ? lista[0]! : lista.find((e) => e.id === pedida);
  if (!empresa) {
    return (
      <main className="bz">
        {cartao}
        <FalhaAoCarregar oQue="esta empresa" detalhe="A empresa não existe, ou você não é da equipe." />
      </main>
    );
  }
  return <ConsoleDaEmpresa key={empresa.id} empresa={empresa} empresas={lista} cartao={cartao} consulta={consulta} />;
}

function CartaoDeConvites({ convites }: { convites: Convite[] }) {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  const [falha, setFalha] = useState<ReactNode>(null);
  const responder = useMutation({
    mutationFn: ({ conta, aceitar }: { conta: string; aceitar: boolean }) =>
      pedir(acesso, "POST", "/business/{}/invite", [conta], { aceitar }),
    onSuccess: () => {
      setFalha(null);
      void cliente.invalidateQueries({ queryKey: chaves.empresas, exact: true });
      void cliente.invalidateQueries({ queryKey: chaves.convites });
    },
    onError: (erro) => {
      setFalha(codigoDaFalha(erro) === "TWO_FACTOR_REQUIRED" ? (
        <>
          Para entrar na equipe, ative a verificação em 2 etapas primeiro.{" "}
          <Link href={enderecoDaSecao("conta")}>Ativar agora</Link>
        </>
      ) : falhaDaAcao(erro, "responder o convite"));
    },
  });
  return (
    <section className="bz-cartao bz-convites" aria-labelledby="bz-convites">
      <h2 id="bz-convites">Convites para equipes</h2>
      <ul>
        {convites.map((c) => (
          <li key={c.conta}>
            <span>
              {`${c.nome_fantasia} (@${c.handle}) convidou você como ${rotuloDoCargo(c.cargo)}`}
              {c.convidado_por ? `, por ${c.convidado_por}` : ""}.
            </span>
            <Botao variante="principal" ocupado={responder.isPending && responder.variables?.conta === c.conta && responder.variables.aceitar}
              onClick={() => responder.mutate({ conta: c.conta, aceitar: true })}>Aceitar</Botao>
            <Botao ocupado={responder.isPending && responder.variables?.conta === c.conta && !responder.variables.aceitar}
              onClick={() => responder.mutate({ conta: c.conta, aceitar: false })}>Recusar</Botao>
          </li>
        ))}
      </ul>
      {falha ? <p className="linha-de-alerta" role="alert">{falha}</p> : null}
    </section>
  );
}

function FormularioDeCriacao() {
  const { acesso } = useSessao();
  const roteador = useRouter();
  const cliente = useQueryClient();
  const [valores, setValores] = useState({ handle: "", nome_fantasia: "", cnpj: "" });
  const [erros, setErros] = useState<Partial<Record<keyof typeof valores, string>>>({});
  const [falha, setFalha] = useState<string | null>(null);
  const [ocupado, setOcupado] = useState(false);

  async function enviar(e: FormEvent) {
    e.preventDefault();
    setFalha(null);
    setOcupado(true);
    try {
      const { dados, erros: novos } = await validarCriacao(valores);
      setErros(novos);
      if (!dados) return;
      const nova = await pedir<{ id: string }>(acesso, "POST", "/business", [], dados);
      await cliente.invalidateQueries({ queryKey: chaves.empresas, exact: true });
      roteador.push(`/business?${new URLSearchParams({ conta: String(nova.id) })}`);
    } catch (erro) {
      setFalha(falhaDaAcao(erro, "criar a conta Business"));
    } finally {
      setOcupado(false);
    }
  }
  const mudar = (campo: keyof typeof valores) => (e: { target: { value: string } }) =>
    setValores((v) => ({ ...v, [campo]: e.target.value }));
  return (
    <form className="bz-cartao bz-criacao" onSubmit={enviar} noValidate aria-labelledby="bz-criacao">
      <h1 id="bz-criacao">Criar conta Business</h1>
      <p>Atenda, venda e envie campanhas pelo chat. Quem cria a conta entra com o cargo de Proprietário: precisa ter a maioridade verificada e usar verificação em 2 etapas.</p>
      <Campo rotulo="@ da empresa" dica="Como os clientes acham a empresa." value={valores.handle}
        onChange={mudar("handle")} erro={erros.handle} autoComplete="off" />
      <Campo rotulo="Nome fantasia" value={valores.nome_fantasia} onChange={mudar("nome_fantasia")} erro={erros.nome_fantasia} />
      <Campo rotulo="CNPJ" dica="A razão social vem do cartão CNPJ da Receita." value={valores.cnpj}
        onChange={mudar("cnpj")} erro={erros.cnpj} inputMode="numeric" />
      <Botao type="submit" variante="principal" ocupado={ocupado}>Criar conta Business</Botao>
      <Alerta texto={falha} />
    </form>
  );
}

function ConsoleDaEmpresa({ empresa, empresas, cartao, consulta }: {
  empresa: Empresa; empresas: Empresa[]; cartao: ReactNode; consulta: URLSearchParams;
}) {
  const { acesso } = useSessao();
  const conta = empresa.id;
  const permissoes = useQuery({
    queryKey: chaves.de(conta, "permissoes"),
    queryFn: () => pedir<MinhasPermissoes>(acesso, "GET", "/business/{}/permissions/me", [conta]),
    retry: false,
  });
  if (permissoes.isPending) return <main className="bz">{cartao}<Carregando oQue="o painel" /></main>;
  if (permissoes.isError) {
    return (
      <main className="bz">
        {cartao}
        <FalhaAoCarregar oQue="o painel" detalhe={falhaDaAcao(permissoes.error, "abrir o painel")}
          aoTentarDeNovo={() => void permissoes.refetch()} />
      </main>
    );
  }
  return <Moldura empresa={empresa} empresas={empresas} cartao={cartao} consulta={consulta} permissoes={permissoes.data} />;
}

function Moldura({ empresa, empresas, cartao, consulta, permissoes }: {
  empresa: Empresa; empresas: Empresa[]; cartao: ReactNode; consulta: URLSearchParams; permissoes: MinhasPermissoes;
}) {
  const { acesso } = useSessao();
  const roteador = useRouter();
  const conta = empresa.id;
  const perfil = useQuery({
    queryKey: chaves.de(conta, "perfil"),
    queryFn: () => pedir<Perfil>(acesso, "GET", "/business/{}", [conta]),
    retry: false,
  });
  const destino = resolverDestino(permissoes, consulta.get("secao"), consulta.get("pagina"));
  const secao = destino.desconhecida ? null : destino.secao;
  const pagina = destino.desconhecida ? null : destino.pagina;
  const selos = useSelos(conta, permissoes);
  const titulo = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    titulo.current?.focus();
  }, [secao, pagina]);

  const contexto = useMemo<ContextoDoConsole>(() => ({
    conta,
    acesso,
    nomeDaEmpresa: perfil.data?.nome_fantasia ?? empresa.nome_fantasia,
    permissoes,
    parametros: consulta,
    ir: (s, extra) => roteador.push(enderecoDoConsole(conta, { secao: s }, extra)),
  }), [conta, acesso, perfil.data?.nome_fantasia, empresa.nome_fantasia, permissoes, consulta, roteador]);

  const nome = contexto.nomeDaEmpresa;
  const noGrupoOperacao = secao !== null && grupoDaSecao(secao, pagina) === "Operação";
  const mostraStatus = permissoes.dois_fatores && permissoes.permissoes["conv.ver"]?.ok === true && noGrupoOperacao;
  const entrada = secao ? entradaDoDestino(secao, pagina) : undefined;
  const abas = entrada ? entrada.destinos.filter((d) => destinoPermitido(permissoes, d)) : [];
  const produtoAberto = secao === "catalogo" && consulta.get("produto") !== null;
  const vender = perfil.data?.bloqueios?.vender;
  const campanhas = perfil.data?.bloqueios?.campanhas;

  return (
    <ProvedorDoConsole value={contexto}>
      <div className="bz bz-console">
        <Cabecalho empresa={empresa} empresas={empresas} permissoes={permissoes} mostraStatus={mostraStatus} />
        <div className="bz-corpo">
          <nav className="bz-menu" aria-label="Painel Business">
            {MENU.map((grupo) => {
              const entradas = grupo.entradas.filter((e) => e.destinos.some((d) => destinoPermitido(permissoes, d)));
              if (entradas.length === 0) return null;
              return (
                <div key={grupo.titulo ?? "inicio"} className="bz-menu__grupo">
                  {grupo.titulo ? <p className="bz-menu__titulo">{grupo.titulo}</p> : null}
                  <ul>
                    {entradas.map((e) => {
                      const primeiro = e.destinos.find((d) => destinoPermitido(permissoes, d))!;
                      const atual = e === entrada;
                      const selo = e.selo ? selos[e.selo] : null;
                      return (
                        <li key={e.rotulo}>
                          <Link href={enderecoDoConsole(conta, primeiro)} aria-current={atual ? "page" : undefined}
                            className="bz-menu__item">
                            <span>{e.rotulo}</span>
                            {selo ? <span className="bz-selo">{selo}</span> : null}
                          </Link>
                        </li>
                      );
                    })}
                  </ul>
                </div>
              );
            })}
            {perfil.data ? <CaixaDoPlano perfil={perfil.data} permissoes={permissoes} conta={conta} /> : null}
          </nav>
          <main className="bz-conteudo">
            {cartao}
            {!permissoes.dois_fatores ? (
              <div className="bz-aviso bz-aviso--perigo" role="alert">
                <p className="bz-aviso__titulo">Ative a verificação em 2 etapas</p>
                <p>Toda a equipe de uma conta Business usa 2 etapas — app autenticador ou passkey. Até lá o painel não abre nenhuma seção.</p>
                <Link href={enderecoDaSecao("conta")}>Ativar em Conta e segurança</Link>
              </div>
            ) : null}
            {vender && vender.motivo === "cnpj_nao_verificado" ? (
              <div className="bz-aviso bz-aviso--bloqueio" role="note">
                <p className="bz-aviso__titulo">CNPJ não verificado</p>
                <p><strong>{vender.explicacao}</strong> Até lá, a venda pela conversa, as campanhas e o selo de verificada ficam bloqueados.</p>
                {secao !== "cnpj" ? <Botao onClick={() => contexto.ir("cnpj")}>Verificar CNPJ</Botao> : null}
              </div>
            ) : campanhas ? (
              <div className="bz-aviso" role="note"><p>{campanhas.explicacao}</p></div>
            ) : null}
            {destino.desconhecida ? (
              <section className="bz-secao">
                <h1 ref={titulo} tabIndex={-1}>Seção não encontrada</h1>
                <p>O endereço pede uma seção que não existe no painel.</p>
                <Link href={enderecoDoConsole(conta, { secao: "visao-geral" })}>Ir para a Visão geral</Link>
              </section>
            ) : (
              <section className="bz-secao" aria-labelledby="bz-titulo">
                <h1 id="bz-titulo" ref={titulo} tabIndex={-1}>
                  {secao === "visao-geral" ? `Olá, ${nome}` : SECOES[secao!].titulo}
                </h1>
                <p className="bz-lead">{(secao === "vitrine" && pagina ? LEADS_DAS_PAGINAS[pagina] : undefined) ?? SECOES[secao!].lead}</p>
                {abas.length >= 2 && !produtoAberto ? <AbasDoMenu conta={conta} abas={abas} secao={secao!} pagina={pagina} /> : null}
                <ConteudoDaSecao secao={secao!} pagina={pagina} />
              </section>
            )}
          </main>
        </div>
      </div>
    </ProvedorDoConsole>
  );
}

function AbasDoMenu({ conta, abas, secao, pagina }: { conta: string; abas: Destino[]; secao: Secao; pagina: string | null }) {
  return (
    <nav className="bz-abas" aria-label="Abas da seção">
      {abas.map((d) => {
        const atual = d.secao === secao && (d.pagina ?? null) === pagina;
        return (
          <Link key={`${d.secao}-${d.pagina ?? ""}`} href={enderecoDoConsole(conta, d)} aria-current={atual ? "page" : undefined}
            className="bz-abas__aba">{d.aba}</Link>
        );
      })}
    </nav>
  );
}

function ConteudoDaSecao({ secao, pagina }: { secao: Secao; pagina: string | null }) {
  switch (secao) {
    case "visao-geral": return <VisaoGeralDaEmpresa />;
    case "equipe": return <SecaoDaEquipe />;
    case "pedidos": return <SecaoDosPedidos />;
    case "caixa": return <SecaoDaCaixa />;
    case "modelos": return <SecaoDosModelos />;
    case "campanhas": return <SecaoDasCampanhas />;
    case "catalogo": return <SecaoDoCatalogo />;
    case "contatos": return <SecaoDosContatos />;
    case "assinatura": return <SecaoDaAssinatura />;
    case "cnpj": return <SecaoDoCnpj />;
    case "pagamentos": return <SecaoDosPagamentos />;
    case "crm": return <SecaoDoCrm />;
    case "vitrine": return <SecaoDaVitrine pagina={pagina} />;
    default: return <p className="bz-preparo">Esta seção ainda está em preparo e chega numa próxima versão do painel.</p>;
  }
}

function Cabecalho({ empresa, empresas, permissoes, mostraStatus }: {
  empresa: Empresa; empresas: Empresa[]; permissoes: MinhasPermissoes; mostraStatus: boolean;
}) {
  const eu = useEu();
  const [aberto, setAberto] = useState(false);
  const nomeDoUsuario = eu.data?.nome_de_exibicao || eu.data?.username || "Você";
  const cargo = rotuloDoCargo(permissoes.cargo);
  return (
    <header className="bz-cabecalho">
      <span className="bz-marca"><Logo altura={24} /><span className="bz-marca__palavra">pirela</span><span className="bz-marca__tag">BUSINESS</span></span>
      {mostraStatus ? <StatusDeAtendimento /> : null}
      <div className="bz-troca">
        <button type="button" className="bz-troca__botao" aria-haspopup="menu" aria-expanded={aberto}
          onClick={() => setAberto((a) => !a)}>
          <span className="bz-iniciais" aria-hidden="true">{iniciais(empresa.nome_fantasia)}</span>
          <span>{empresa.nome_fantasia}</span>
          {empresa.verificada ? <span className="bz-verificada">verificada</span> : null}
        </button>
        {aberto ? (
          <ul role="menu" className="bz-troca__menu">
            {empresas.map((e) => (
              <li key={e.id} role="none">
                <Link role="menuitem" href={enderecoDoConsole(e.id, { secao: "visao-geral" })} onClick={() => setAberto(false)}
                  aria-current={e.id === empresa.id ? "true" : undefined}>
                  {`${e.nome_fantasia} · ${rotuloDoCargo(e.cargo)}`}
                </Link>
              </li>
            ))}
          </ul>
        ) : null}
      </div>
      <Link href={`/mensagens?${new URLSearchParams({ empresa: empresa.id })}`}>Ver como cliente</Link>
      <span title={`${nomeDoUsuario} · ${cargo}`}><Avatar nome={`${nomeDoUsuario} · ${cargo}`} tamanho={32} imagem={eu.data?.avatar ?? undefined} /></span>
    </header>
  );
}

function CaixaDoPlano({ perfil, permissoes, conta }: { perfil: Perfil; permissoes: MinhasPermissoes; conta: string }) {
  const situacao = perfil.status_assinatura === "inadimplente" ? "Pagamento em atraso"
    : perfil.status_assinatura === "cancelada" ? "Assinatura cancelada"
    : perfil.cancelar_em ? `Cancela em ${dataCurta(perfil.cancelar_em)}`
    : `Renova em ${dataCurta(perfil.renova_em)}`;
  return (
    <div className="bz-plano">
      <p>Plano <strong>{rotuloDoPlano(perfil.plano)}</strong></p>
      <p>{situacao}</p>
      {temPermissao(permissoes, "conta.assinatura") ? (
        <Link className="botao" href={enderecoDoConsole(conta, { secao: "assinatura" })}>Gerenciar assinatura</Link>
      ) : null}
      <p className="bz-plano__cargo">{`Você entrou como ${rotuloDoCargo(permissoes.cargo)}. Itens sem permissão ficam ocultos.`}</p>
    </div>
  );
}
