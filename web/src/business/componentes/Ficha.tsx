"use client";
// The product form's technical sheet and extras, in collapsible groups.
import { useQuery } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { AreaDeTexto, Botao, Campo, Interruptor } from "@/fundacao/kit";
import { pedir } from "../api";
import { CONDICOES, MAXIMO_DE_ESPECIFICACOES, ORIGENS_FISCAIS, UNIDADES, type CampoDaFicha, type ValoresDaFicha } from "../ficha";
import { useConsole } from "./comum";
import { Escolha, lista } from "./vitrineComum";

interface Categoria { id?: string; valor?: string; nome?: string; rotulo?: string }

function Grupo({ titulo, resumo, children, aberto }: { titulo: string; resumo: string; children: ReactNode; aberto: boolean }) {
  return (
    <details className="bz-recolhivel" open={aberto || undefined}>
      <summary><strong>{titulo}</strong>{resumo ? ` · ${resumo}` : ""}</summary>
      {children}
    </details>
  );
}

export function FichaDoProduto({ valores: v, mudar, erro, desligado }: {
  valores: ValoresDaFicha; mudar: (m: Partial<ValoresDaFicha>) => void; erro: { campo: CampoDaFicha; mensagem: string } | null; desligado: boolean;
}) {
  const { acesso } = useConsole();
  const categorias = useQuery({
    queryKey: ["vitrine", "categorias"],
    queryFn: () => pedir<unknown>(acesso, "GET", "/vitrine/categorias"),
    staleTime: 600_000,
    retry: false,
  });
  const opcoesDeCategoria = lista<Categoria | string>(categorias.data, "categorias").map((c) =>
    typeof c === "string" ? [c, c] as const : [String(c.id ?? c.valor ?? ""), String(c.nome ?? c.rotulo ?? c.valor ?? c.id ?? "")] as const);
  const e = (campo: CampoDaFicha) => (erro?.campo === campo ? erro.mensagem : undefined);
  const texto = (campo: CampoDaFicha) =>
    ({ value: String(v[campo]), erro: e(campo), onChange: (ev: { target: { value: string } }) => mudar({ [campo]: ev.target.value }) });
  const aberto = (...campos: CampoDaFicha[]) => erro !== null && campos.includes(erro.campo);
  const servico = v.tipo_fiscal === "servico";
  const unidades = UNIDADES.map(([c, n]) => [c, `${c} · ${n}`] as const);
  const medidas = [v.altura, v.largura, v.comprimento].every((t) => t.trim() !== "") ? `${v.altura} × ${v.largura} × ${v.comprimento} cm` : "";
  return (
    <fieldset disabled={desligado} className="bz-ficha-tecnica">
      <legend>Ficha técnica e extras</legend>
      <Interruptor rotulo="Publicar na Vitrine" marcado={v.publicar_na_vitrine} aoMudar={(p) => mudar({ publicar_na_vitrine: p })}
        indisponivel={desligado ? "Somente leitura." : null}
        dica="Com a categoria do catálogo, o produto aparece na Vitrine como oferta “Comprar no Pirela”. Pagar não muda o Score nem a ordem." />
      <Grupo titulo="Identificação" resumo={[v.marca, v.modelo].filter(Boolean).join(" ")} aberto={aberto("marca", "modelo", "gtin", "mpn")}>
        <Campo rotulo="Marca" maxLength={60} {...texto("marca")} />
        <Campo rotulo="Modelo" maxLength={80} {...texto("modelo")} />
        <Campo rotulo="GTIN / EAN" inputMode="numeric" dica="O código de barras: 8, 12, 13 ou 14 dígitos." {...texto("gtin")} />
        <Campo rotulo="Código do fabricante (MPN)" maxLength={64} {...texto("mpn")} />
        <Escolha rotulo="Condição" valor={v.condicao} aoMudar={(condicao) => mudar({ condicao })} opcoes={CONDICOES} />
      </Grupo>
      <Grupo titulo="Categoria e ficha técnica" resumo={`${v.especificacoes.length} linha(s)`} aberto={aberto("especificacoes")}>
        <Escolha rotulo="Categoria do catálogo do Pirela" valor={v.categoria_id} aoMudar={(categoria_id) => mudar({ categoria_id })}
          vazia="Sem categoria do catálogo" opcoes={opcoesDeCategoria} />
        <p className="campo__dica">A mesma da Vitrine: é por ela que o produto aparece nas buscas e comparações.</p>
        {v.especificacoes.length === 0 ? <p>Processador, memória, tela, voltagem… O que o comprador compara.</p> : (
          <table className="bz-tabela" aria-label="Ficha técnica">
            <thead><tr><th>Grupo</th><th>Nome</th><th>Valor</th><th /></tr></thead>
            <tbody>
              {v.especificacoes.map((linha, i) => {
                const trocar = (k: "grupo" | "nome" | "valor", valor: string) =>
                  mudar({ especificacoes: v.especificacoes.map((x, j) => (j === i ? { ...x, [k]: valor } : x)) });
                return (
                  <tr key={i}>
                    <td><input className="campo__entrada" aria-label={`Grupo da linha ${i + 1}`} maxLength={60} value={linha.grupo} onChange={(ev) => trocar("grupo", ev.target.value)} /></td>
                    <td><input className="campo__entrada" aria-label={`Nome da linha ${i + 1}`} maxLength={80} value={linha.nome} onChange={(ev) => trocar("nome", ev.target.value)} /></td>
                    <td><input className="campo__entrada" aria-label={`Valor da linha ${i + 1}`} maxLength={300} value={linha.valor} onChange={(ev) => trocar("valor", ev.target.value)} /></td>
                    <td><Botao onClick={() => mudar({ especificacoes: v.especificacoes.filter((_, j) => j !== i) })}>Remover</Botao></td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
        {e("especificacoes") ? <p className="campo__erro" role="alert">{e("especificacoes")}</p> : null}
        {v.especificacoes.length < MAXIMO_DE_ESPECIFICACOES ? (
          <Botao onClick={() => mudar({ especificacoes: [...v.especificacoes, { grupo: "", nome: "", valor: "" }] })}>+ Linha na ficha</Botao>
        ) : null}
      </Grupo>
      <Grupo titulo="Promoção" resumo={v.preco_de ? `de R$ ${v.preco_de}` : ""} aberto={aberto("preco_de", "promocao_ate")}>
        <Campo rotulo="Preço “de” (R$)" inputMode="decimal" dica="O preço riscado, acima do atual. Vazio é sem promoção." {...texto("preco_de")} />
        <Campo rotulo="Promoção até" type="date" dica="Vale até o fim do dia (horário de Brasília)." {...texto("promocao_ate")} />
      </Grupo>
      <Grupo titulo="Logística" resumo={[v.peso ? `${v.peso} kg` : "", medidas].filter(Boolean).join(" · ")} aberto={aberto("peso", "altura", "largura", "comprimento")}>
        <p>Da embalagem pronta para o envio: os provedores de frete cotam por peso, cubagem e CEP.</p>
        <Campo rotulo="Peso (kg)" inputMode="decimal" {...texto("peso")} />
        <Campo rotulo="Altura (cm)" inputMode="decimal" {...texto("altura")} />
        <Campo rotulo="Largura (cm)" inputMode="decimal" {...texto("largura")} />
        <Campo rotulo="Comprimento (cm)" inputMode="decimal" {...texto("comprimento")} />
      </Grupo>
      <Grupo titulo="Fiscal (nota fiscal)" resumo={servico ? "Serviço (NFS-e)" : "Mercadoria (NF-e)"}
        aberto={aberto("servico_c_trib_nac", "servico_c_nbs", "servico_municipio_ibge", "ncm", "cest", "origem_fiscal", "unidade", "cfop")}>
        <Escolha rotulo="Tipo" valor={v.tipo_fiscal} aoMudar={(t) => mudar({ tipo_fiscal: t === "servico" ? "servico" : "mercadoria" })}
          opcoes={[["mercadoria", "Mercadoria (NF-e)"], ["servico", "Serviço (NFS-e)"]]} />
        {servico ? (
          <>
            <Campo rotulo="Código de tributação nacional" inputMode="numeric" dica="6 dígitos (LC 116)." {...texto("servico_c_trib_nac")} />
            <Campo rotulo="Código NBS" inputMode="numeric" dica="9 dígitos." {...texto("servico_c_nbs")} />
            <Campo rotulo="Município de incidência" inputMode="numeric" dica="Código IBGE, 7 dígitos." {...texto("servico_municipio_ibge")} />
          </>
        ) : null}
        <Campo rotulo="NCM" inputMode="numeric" dica="8 dígitos." {...texto("ncm")} />
        <Campo rotulo="CEST" inputMode="numeric" dica="7 dígitos, quando houver." {...texto("cest")} />
        <Escolha rotulo="Origem da mercadoria" valor={v.origem_fiscal} aoMudar={(origem_fiscal) => mudar({ origem_fiscal })} vazia="Não informada"
          opcoes={ORIGENS_FISCAIS.map((o, i) => [String(i), o] as const)} erro={e("origem_fiscal")} />
        <Escolha rotulo="Unidade" valor={v.unidade} aoMudar={(unidade) => mudar({ unidade })} opcoes={unidades} erro={e("unidade")} />
        <Campo rotulo="CFOP padrão" inputMode="numeric" dica="4 dígitos." {...texto("cfop")} />
      </Grupo>
      <Grupo titulo="Garantia e troca" resumo={v.garantia ? `${v.garantia} meses` : ""} aberto={aberto("garantia", "politica_troca")}>
        <Campo rotulo="Garantia (meses)" inputMode="numeric" {...texto("garantia")} />
        <AreaDeTexto rotulo="Política de troca" maxLength={2000} dica="O prazo de arrependimento do CDC (7 dias na compra a distância) vale sempre."
          value={v.politica_troca} erro={e("politica_troca")} onChange={(ev) => mudar({ politica_troca: ev.target.value })} />
      </Grupo>
    </fieldset>
  );
}
