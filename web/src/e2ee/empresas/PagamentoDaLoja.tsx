"use client";
// The checkout over the cart: the invoice data and the method, then the
// order until it is paid (Pix QR with its countdown, or the card's page).
import { useRouter } from "next/navigation";
import { useEffect, useId, useState, type ReactNode } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Campo, Dialogo } from "@/fundacao/kit";
import {
  useCarrinhoDaLoja, useCatalogoDaLoja, useDadosDeCompra, useFecharCompra, useMunicipios, usePedidoDaLoja, useQrDoTexto,
  useRefazerPedido, useSimularPagamento,
} from "./ganchos";
import type { Carrinho, Comprador, MeioDePagamento, PedidoDaLoja } from "./loja";
import {
  LIMITES_DA_NOTA, UFS, compradorDaNota, enderecoDePagamento, errosDaNota, nomeDoGateway, notaDoComprador, pedidoPago,
  progressoDoPedido, reais, rodapeDoPagamento, rotaDaEmpresa, textoDaExpiracao, type ErrosDaNota, type FormularioDaNota,
} from "./regras";

export interface PropsDoPagamento {
  empresa: string;
  pedido: string | null;
  meio: MeioDePagamento | null;
}

export function PagamentoDaLoja({ empresa, pedido, meio }: PropsDoPagamento) {
  const router = useRouter();
  const carrinho = useCarrinhoDaLoja(empresa);
  const catalogo = useCatalogoDaLoja(empresa);
  const loja = catalogo.data?.loja.nome_fantasia ?? "loja";
  const total = carrinho.data?.totais?.total;
  const c = carrinho.data;
  return (
    <Dialogo
      aberto
      aoMudar={(a) => { if (!a) router.push(rotaDaEmpresa(empresa, "carrinho")); }}
      titulo={total !== undefined && total !== null ? `Pagamento · ${reais(total)}` : "Pagamento"}
      className="pagamento"
      rodape={<small className="pagamento__rodape">{rodapeDoPagamento(c?.gateway, loja)}</small>}
    >
      {pedido ? (
        <Pedido empresa={empresa} pedido={pedido} loja={loja} carrinho={c ?? null} />
      ) : carrinho.isPending ? (
        <p role="status">Carregando o carrinho…</p>
      ) : carrinho.isError ? (
        <p role="alert">{explicarFalha(carrinho.error, "abrir o carrinho")}</p>
      ) : (
        <Checkout empresa={empresa} carrinho={carrinho.data} meio={meio} />
      )}
    </Dialogo>
  );
}

function Checkout({ empresa, carrinho, meio }: { empresa: string; carrinho: Carrinho; meio: MeioDePagamento | null }) {
  const dados = useDadosDeCompra();
  if (dados.isPending) return <p role="status">Carregando seus dados…</p>;
  // Without stored data (or when they cannot be read) the form starts empty.
  return <Formulario empresa={empresa} carrinho={carrinho} meioPedido={meio} guardado={dados.data?.comprador ?? null} />;
}

function Formulario({ empresa, carrinho, meioPedido, guardado }: {
  empresa: string; carrinho: Carrinho; meioPedido: MeioDePagamento | null; guardado: Comprador | null;
}) {
  const router = useRouter();
  const id = useId();
  const fechar = useFecharCompra(empresa);
  const [nota, setNota] = useState<FormularioDaNota>(() => notaDoComprador(guardado));
  const [guardar, setGuardar] = useState(guardado !== null);
  const [erros, setErros] = useState<ErrosDaNota>({});
  const meios: MeioDePagamento[] = [...(carrinho.pix ? ["pix" as const] : []), ...(carrinho.cartao ? ["cartao" as const] : [])];
  const [meio, setMeio] = useState<MeioDePagamento | null>(
    meioPedido && meios.includes(meioPedido) ? meioPedido : meios[0] ?? null,
  );
  const municipios = useMunicipios(nota.uf);
  const cidades = [...(municipios.data ?? [])].sort((a, b) => a.nome.localeCompare(b.nome, "pt-BR"));
  const total = carrinho.totais?.total ?? null;

  const campo = (nome: keyof FormularioDaNota, rotulo: string, extra: Record<string, unknown> = {}) => (
    <Campo rotulo={rotulo} value={nota[nome]} maxLength={LIMITES_DA_NOTA[nome]} erro={erros[nome] ?? null}
      onChange={(e) => setNota({ ...nota, [nome]: e.target.value })} {...extra} />
  );

  const enviar = () => {
    const achados = errosDaNota(nota);
    setErros(achados);
    if (Object.keys(achados).length > 0 || !meio) return;
    fechar.mutate(
      {
        meio, recebimento: carrinho.recebimento, cupom: carrinho.cupom, observacao: carrinho.observacao,
        comprador: compradorDaNota(nota), guardar_dados: guardar,
      },
      {
        onSuccess: (feita) => {
          const url = enderecoDePagamento(feita.cobranca?.url_pagamento);
          if (meio === "cartao" && url) window.open(url, "_blank", "noopener,noreferrer");
          router.replace(rotaDaEmpresa(empresa, "pagamento", { pedido: String(feita.pedido.id) }));
        },
      },
    );
  };

  if (!carrinho.totais) return <p role="status">{carrinho.problema || "Ainda não dá para fechar o pedido."}</p>;
  return (
    <form className="pagamento__formulario" noValidate onSubmit={(e) => { e.preventDefault(); enviar(); }}>
      <fieldset className="pagamento__nota">
        <legend>Dados para a nota fiscal</legend>
        {campo("nome", "Nome", { autoComplete: "name", className: "pagamento__largo" })}
        {campo("documento", "CPF ou CNPJ", { inputMode: "numeric" })}
        {campo("cep", "CEP", { inputMode: "numeric", autoComplete: "postal-code" })}
        {campo("logradouro", "Rua", { className: "pagamento__largo" })}
        {campo("numero", "Número", { placeholder: "S/N" })}
        {campo("complemento", "Complemento")}
        {campo("bairro", "Bairro", { className: "pagamento__largo" })}
        <div className="campo">
          <label className="campo__rotulo" htmlFor={`${id}-uf`}>UF</label>
          <select id={`${id}-uf`} className="campo__entrada" value={nota.uf} aria-invalid={erros.uf ? true : undefined}
            onChange={(e) => setNota({ ...nota, uf: e.target.value, municipio: "" })}>
            <option value="">UF</option>
            {UFS.map((uf) => <option key={uf} value={uf}>{uf}</option>)}
          </select>
          {erros.uf ? <span className="campo__erro" role="alert">{erros.uf}</span> : null}
        </div>
        <div className="campo">
          <label className="campo__rotulo" htmlFor={`${id}-cidade`}>Cidade</label>
          <select id={`${id}-cidade`} className="campo__entrada" value={nota.municipio} disabled={!nota.uf}
            aria-invalid={erros.municipio ? true : undefined}
            onChange={(e) => setNota({ ...nota, municipio: e.target.value })}>
            <option value="">{nota.uf ? "Escolha a cidade" : "Escolha a UF primeiro"}</option>
            {cidades.map((m) => <option key={m.codigo} value={String(m.codigo)}>{m.nome}</option>)}
          </select>
          {erros.municipio ? <span className="campo__erro" role="alert">{erros.municipio}</span> : null}
          {municipios.isError ? <span className="campo__erro" role="alert">{explicarFalha(municipios.error, "abrir o pagamento")}</span> : null}
        </div>
        <p className="campo__dica">Os dados da nota vão cifrados e servem só para emitir a nota fiscal desta compra.</p>
        <label className="pagamento__guardar">
          <input type="checkbox" checked={guardar} onChange={(e) => setGuardar(e.target.checked)} />
          Guardar estes dados para as próximas compras
        </label>
      </fieldset>
      <fieldset>
        <legend>Forma de pagamento</legend>
        {meios.map((m) => (
          <label key={m}>
            <input type="radio" name="meio" checked={meio === m} onChange={() => setMeio(m)} />
            {m === "pix" ? "Pix" : "Cartão"}
          </label>
        ))}
        {meio === "pix" ? <p>O código Pix (QR e copia e cola) sai ao gerar, e vale por 15 minutos.</p> : null}
        {meio === "cartao" ? (
          <p>{`Via ${nomeDoGateway(carrinho.gateway)}. Os dados do cartão vão direto ao gateway. Nem o Pirela nem a loja veem o número.`}</p>
        ) : null}
      </fieldset>
      {fechar.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(fechar.error, "abrir o pagamento")}</p> : null}
      <Botao type="submit" variante="principal" ocupado={fechar.isPending}
        indisponivel={meio ? null : "A loja não aceita pagamento por aqui agora"}>
        {meio === "cartao" ? `Pagar ${reais(total ?? 0)}` : `Gerar Pix · ${reais(total ?? 0)}`}
      </Botao>
    </form>
  );
}

function Pedido({ empresa, pedido, loja, carrinho }: { empresa: string; pedido: string; loja: string; carrinho: Carrinho | null }) {
  const router = useRouter();
  const leitura = usePedidoDaLoja(empresa, pedido);
  const refazer = useRefazerPedido(empresa);
  if (leitura.isPending) return <p role="status">Carregando o pedido…</p>;
  if (leitura.isError) return <p role="alert">{explicarFalha(leitura.error, "abrir o pedido")}</p>;
  const p = leitura.data;
  if (p.status === "expirado") {
    return (
      <div className="pagamento__pedido">
        <p>{`O Pix do pedido nº ${p.numero} expirou sem pagamento.`}</p>
        <Botao variante="principal" ocupado={refazer.isPending}
          onClick={() => refazer.mutate(pedido, { onSuccess: () => router.replace(rotaDaEmpresa(empresa, "pagamento")) })}>
          Refazer pagamento
        </Botao>
        {refazer.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(refazer.error, "mudar o carrinho")}</p> : null}
      </div>
    );
  }
  if (pedidoPago(p.status)) {
    return (
      <div className="pagamento__pedido" role="status">
        <p><strong>{`Pagamento confirmado! O pedido nº ${p.numero} foi para a ${loja}.`}</strong></p>
        <Notas notas={p.notas} />
        <Botao variante="principal" onClick={() => router.push(rotaDaEmpresa(empresa))}>Acompanhar na conversa</Botao>
      </div>
    );
  }
  if (p.status === "aguardando-pagamento") return <Aguardando empresa={empresa} pedido={pedido} p={p} modoTeste={Boolean(carrinho?.modo_teste)} />;
  const progresso = progressoDoPedido(p.status, "retirar");
  return <p className="pagamento__pedido">{progresso.tipo === "texto" ? progresso.texto : p.status}</p>;
}

function Notas({ notas }: { notas: unknown }) {
  if (!Array.isArray(notas) || notas.length === 0) return null;
  const itens: ReactNode[] = [];
  notas.forEach((n: unknown, i) => {
    const nota = n && typeof n === "object" ? (n as Record<string, unknown>) : {};
    const url = enderecoDePagamento(typeof nota.url === "string" ? nota.url : null);
    const nome = typeof nota.numero === "string" || typeof nota.numero === "number" ? `Nota fiscal nº ${nota.numero}` : "Nota fiscal";
    itens.push(<li key={i}>{url ? <a href={url} target="_blank" rel="noopener noreferrer">{nome}</a> : nome}</li>);
  });
  return <ul className="pagamento__notas">{itens}</ul>;
}

function Aguardando({ empresa, pedido, p, modoTeste }: { empresa: string; pedido: string; p: PedidoDaLoja; modoTeste: boolean }) {
  const [jaPaguei, setJaPaguei] = useState(false);
  const simular = useSimularPagamento(empresa);
  const url = enderecoDePagamento(p.url_pagamento);
  return (
    <div className="pagamento__pedido">
      {p.meio === "pix" && p.pix_copia_e_cola ? <Pix codigo={p.pix_copia_e_cola} expira={p.pagamento_expira} /> : null}
      {p.meio === "cartao" && url ? (
        <a className="botao botao--principal" href={url} target="_blank" rel="noopener noreferrer">Abrir o pagamento seguro</a>
      ) : null}
      {jaPaguei ? <p role="status">Aguardando confirmação do pagamento…</p> : <Botao onClick={() => setJaPaguei(true)}>Já paguei</Botao>}
      {modoTeste ? (
        <Botao ocupado={simular.isPending} onClick={() => simular.mutate(pedido)}>Simular pagamento (modo de teste)</Botao>
      ) : null}
      {simular.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(simular.error, "simular o pagamento")}</p> : null}
    </div>
  );
}

function Pix({ codigo, expira }: { codigo: string; expira: string | null }) {
  const qr = useQrDoTexto(codigo);
  const [agora, setAgora] = useState(() => Date.now());
  const [copiado, setCopiado] = useState(false);
  const [ver, setVer] = useState(false);
  useEffect(() => {
    const relogio = setInterval(() => setAgora(Date.now()), 1000);
    return () => clearInterval(relogio);
  }, []);
  const copiar = () => {
    void navigator.clipboard?.writeText(codigo).then(() => setCopiado(true), () => setCopiado(false));
  };
  return (
    <div className="pagamento__pix">
      {qr.data ? <img src={qr.data} alt="QR code do Pix" width={320} height={320} /> : <div className="pagamento__qr-vazio" aria-hidden="true" />}
      <p>Escaneie no app do seu banco ou copie o código.</p>
      <p aria-live="off" className="pagamento__expira">{textoDaExpiracao(expira, agora)}</p>
      <Botao variante="principal" onClick={copiar}>{copiado ? "Copiado!" : "Copiar Pix copia e cola"}</Botao>
      <Botao onClick={() => setVer(!ver)} aria-expanded={ver}>Ver o código</Botao>
      {ver ? <code className="pagamento__codigo">{codigo}</code> : null}
    </div>
  );
}
