"use client";
// A conversation with a company. It is not end-to-end encrypted: the
// company's support system may process it, and the first line says so.
import Link from "next/link";
import { useState, type KeyboardEvent } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Avatar, Botao, Icone } from "@/fundacao/kit";
import { FichaDaEmpresa } from "./FichaDaEmpresa";
import { useCarrinhoDaLoja, useConversaDaEmpresa, useEnviarParaEmpresa } from "./ganchos";
import type { Carrinho, ConversaComEmpresa as Conversa, MensagemDaEmpresa, ResumoDoPedido } from "./loja";
import {
  NOMES_DOS_MEIOS, contarItens, horaCurta, itensPorExtenso, primeirasDosPedidos, progressoDoPedido, reais,
  rotaDaEmpresa, trechosEmNegrito,
} from "./regras";

export const LIMITE_DA_MENSAGEM = 4096;
const TEXTO_DO_DESCADASTRO = "Não quero promoções";

export function ConversaComEmpresa({ empresa, vitrine }: { empresa: string; vitrine: string | null }) {
  const conversa = useConversaDaEmpresa(empresa);
  const carrinho = useCarrinhoDaLoja(empresa);
  const [ficha, setFicha] = useState(false);
  const dados = conversa.data;
  const nome = dados?.empresa.nome_fantasia ?? "";
  const itens = carrinho.data?.itens.reduce((n, i) => n + i.qtd, 0) ?? 0;

  return (
    <section className="empresa" aria-label={nome ? `Conversa com ${nome}` : "Conversa com a empresa"}>
      <header className="empresa__topo">
        <Link href="/mensagens" className="empresa__voltar" aria-label="Voltar às conversas">
          <Icone nome="chevron" tamanho={20} />
        </Link>
        {dados ? (
          <button type="button" className="empresa__quem" onClick={() => setFicha(true)}>
            <Avatar nome={nome} tamanho={36} semente={empresa} />
            <span>
              <strong>{nome}</strong>
              {dados.empresa.verificada ? <span className="empresas__verificada">Verificada</span> : null}
              <small>Conta comercial · responde em minutos</small>
            </span>
          </button>
        ) : <span className="empresa__quem" />}
        <nav className="empresa__atalhos" aria-label="Loja">
          <Link href={rotaDaEmpresa(empresa, "catalogo")}>Catálogo</Link>
          <Link href={rotaDaEmpresa(empresa, "carrinho")}>
            Carrinho{itens > 0 ? <span className="empresa__contagem">{` ${itens}`}</span> : null}
          </Link>
        </nav>
      </header>
      {conversa.isPending ? (
        <p role="status" className="empresa__estado">Carregando a conversa…</p>
      ) : conversa.isError ? (
        <p role="alert" className="empresa__estado">{explicarFalha(conversa.error, "abrir a conversa")}</p>
      ) : (
        <>
          <Historico empresa={empresa} conversa={conversa.data} vitrine={vitrine} />
          {carrinho.data && carrinho.data.itens.length > 0 ? <ResumoDoCarrinho empresa={empresa} carrinho={carrinho.data} /> : null}
          <Compositor empresa={empresa} />
          {ficha ? <FichaDaEmpresa empresa={empresa} aoFechar={() => setFicha(false)} /> : null}
        </>
      )}
    </section>
  );
}

function Historico({ empresa, conversa, vitrine }: { empresa: string; conversa: Conversa; vitrine: string | null }) {
  const primeiras = primeirasDosPedidos(conversa.mensagens);
  return (
    <ol className="empresa__mensagens" aria-label="Mensagens">
      <li className="empresa__aviso">
        {conversa.empresa.verificada
          ? "Conta comercial verificada. Mensagens com empresas podem ser processadas pelo sistema de atendimento delas (CRM)."
          : "Mensagens com empresas podem ser processadas pelo sistema de atendimento delas (CRM)."}
        {vitrine ? <span className="empresa__vitrine">{`Você veio da Vitrine · ${vitrine}`}</span> : null}
      </li>
      {conversa.mensagens.map((m) => (
        <Mensagem key={m.id} empresa={empresa} conversa={conversa} m={m} mostrarPedido={primeiras.has(m.id)} />
      ))}
    </ol>
  );
}

function Mensagem({ empresa, conversa, m, mostrarPedido }: { empresa: string; conversa: Conversa; m: MensagemDaEmpresa; mostrarPedido: boolean }) {
  const hora = horaCurta(m.em);
  if (m.tipo === "pedido") {
    const pedido = m.conteudo?.pedido_id ? conversa.pedidos[m.conteudo.pedido_id] : undefined;
    if (!mostrarPedido || !pedido) return null;
    return <li className="empresa__linha"><CartaoDoPedido pedido={pedido} sistemaDaLoja={Boolean(conversa.sistema_da_loja)} /></li>;
  }
  if (m.autor_tipo === "sistema") return <li className="empresa__sistema">{m.conteudo?.texto ?? ""}</li>;
  const propria = m.autor_tipo === "cliente";
  const autor = propria ? "Você" : m.nome_exibido || conversa.empresa.nome_fantasia;
  if (m.tipo === "modelo") return <li className="empresa__linha"><Modelo empresa={empresa} conversa={conversa} m={m} hora={hora} /></li>;
  const texto = m.tipo === "catalogo" ? "Veja o catálogo da loja." : m.conteudo?.texto ?? "";
  return (
    <li className={`empresa__linha${propria ? " empresa__linha--propria" : ""}`} id={`empresa-msg-${m.id}`}>
      <div className="empresa__bolha">
        <span className="empresa__autor">{autor}</span>
        <p className="empresa__texto">{texto}</p>
        {m.tipo === "catalogo" ? <Link href={rotaDaEmpresa(empresa, "catalogo")}>Abrir o catálogo</Link> : null}
        <time dateTime={m.em}>{hora}</time>
      </div>
    </li>
  );
}

function Negrito({ texto }: { texto: string }) {
  return <>{trechosEmNegrito(texto).map((t, i) => (t.negrito ? <strong key={i}>{t.texto}</strong> : <span key={i}>{t.texto}</span>))}</>;
}

function Modelo({ empresa, conversa, m, hora }: { empresa: string; conversa: Conversa; m: MensagemDaEmpresa; hora: string }) {
  const c = m.conteudo ?? {};
  const marketing = c.categoria === "marketing";
  const enviar = useEnviarParaEmpresa(empresa);
  const autorizou = conversa.autorizou_em ? new Date(conversa.autorizou_em) : null;
  return (
    <div className="empresa__bolha empresa__modelo" id={`empresa-msg-${m.id}`}>
      {c.cabecalho?.tipo === "texto" && c.cabecalho.valor ? <strong className="empresa__cabecalho">{c.cabecalho.valor}</strong> : null}
      {c.corpo ? <p className="empresa__texto"><Negrito texto={c.corpo} /></p> : null}
      {c.rodape ? <small className="empresa__rodape">{c.rodape}</small> : null}
      <small className="empresa__meta">{`${conversa.empresa.nome_fantasia} · ${marketing ? "Promoção" : "Aviso"} · ${hora}`}</small>
      {marketing ? (
        <small className="empresa__meta">
          {"Mensagem de marketing · modelo aprovado"}
          {autorizou && !Number.isNaN(autorizou.getTime()) ? ` · você autorizou em ${autorizou.toLocaleDateString("pt-BR")}` : ""}
        </small>
      ) : null}
      {c.botoes && c.botoes.length > 0 ? (
        <div className="empresa__botoes">
          {c.botoes.map((b, i) => {
            if (b.tipo === "descadastro") {
              return conversa.marketing === "opt-in" ? (
                <Botao key={i} ocupado={enviar.isPending} onClick={() => enviar.mutate({ texto: TEXTO_DO_DESCADASTRO, descadastrar: true })}>
                  {b.texto}
                </Botao>
              ) : <span key={i} className="empresa__desativadas">Promoções desativadas</span>;
            }
            if (b.tipo === "catalogo") return <Link key={i} className="botao" href={rotaDaEmpresa(empresa, "catalogo")}>{b.texto}</Link>;
            return <span key={i} className="empresa__botao-texto">{b.texto}</span>;
          })}
        </div>
      ) : null}
      {enviar.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(enviar.error, "enviar")}</p> : null}
    </div>
  );
}

/** The order's card in the conversation, with its progress. */
export function CartaoDoPedido({ pedido, sistemaDaLoja }: { pedido: ResumoDoPedido; sistemaDaLoja: boolean }) {
  const progresso = progressoDoPedido(pedido.status, pedido.recebimento);
  const meio = NOMES_DOS_MEIOS[pedido.meio] ?? pedido.meio;
  return (
    <article className="empresa__pedido" aria-label={`Pedido nº ${pedido.numero}`}>
      <strong>{`Pedido nº ${pedido.numero}`}</strong>
      <p>{`${itensPorExtenso(contarItens(pedido.itens))} · ${reais(pedido.total)} · ${meio}`}</p>
      {progresso.tipo === "passos" ? (
        <ol className="empresa__passos" aria-label="Andamento do pedido">
          {progresso.passos.map((p) => (
            <li key={p.rotulo} className={p.feito ? "empresa__passo--feito" : undefined}>
              {p.rotulo}
              {p.feito ? <span className="sr-only"> (feito)</span> : null}
            </li>
          ))}
        </ol>
      ) : <p className="empresa__situacao">{progresso.texto}</p>}
      {pedido.pago_em ? (
        <small>{`Pago às ${horaCurta(pedido.pago_em)}${sistemaDaLoja ? " · pedido enviado ao sistema da loja" : " · pagamento confirmado"}`}</small>
      ) : null}
    </article>
  );
}

function ResumoDoCarrinho({ empresa, carrinho }: { empresa: string; carrinho: Carrinho }) {
  return (
    <aside className="empresa__carrinho" aria-label="Seu carrinho">
      <strong>Seu carrinho</strong>
      <ul>
        {carrinho.itens.map((i) => (
          <li key={i.produto_id}>{`${i.nome}: ${i.qtd} × ${reais(i.preco_unit)}`}</li>
        ))}
      </ul>
      <p>
        {`${carrinho.recebimento === "entrega" ? "Entrega" : "Retirada"}`}
        {carrinho.totais ? ` · Total ${reais(carrinho.totais.total)}` : ""}
      </p>
      {carrinho.totais ? (
        <div className="empresa__pagar">
          {carrinho.pix ? <Link className="botao botao--principal" href={rotaDaEmpresa(empresa, "pagamento", { meio: "pix" })}>Pagar com Pix</Link> : null}
          {carrinho.cartao ? (
            <>
              <Link className="botao" href={rotaDaEmpresa(empresa, "pagamento", { meio: "cartao" })}>Cartão</Link>
              <small>Cartão em campos seguros do meio de pagamento · nem o Pirela nem a loja veem o número</small>
            </>
          ) : null}
        </div>
      ) : null}
    </aside>
  );
}

function Compositor({ empresa }: { empresa: string }) {
  const [texto, setTexto] = useState("");
  const enviar = useEnviarParaEmpresa(empresa);
  const mandar = () => {
    const limpo = texto.trim();
    if (!limpo || enviar.isPending) return;
    enviar.mutate({ texto: limpo }, { onSuccess: () => setTexto("") });
  };
  const tecla = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      mandar();
    }
  };
  return (
    <form className="empresa__compositor" onSubmit={(e) => { e.preventDefault(); mandar(); }}>
      <textarea
        aria-label="Mensagem"
        placeholder="Mensagem"
        maxLength={LIMITE_DA_MENSAGEM}
        rows={1}
        value={texto}
        onChange={(e) => setTexto(e.target.value)}
        onKeyDown={tecla}
      />
      <Botao type="submit" variante="principal" ocupado={enviar.isPending}
        indisponivel={texto.trim() ? null : "Escreva uma mensagem"}>
        Enviar
      </Botao>
      {enviar.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(enviar.error, "enviar")}</p> : null}
    </form>
  );
}
