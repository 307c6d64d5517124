"use client";
import { useQuery } from "@tanstack/react-query";
import { Botao } from "@/fundacao/kit";
import { chaves, pedir, type VisaoGeral } from "../api";
import { paginaDaVitrinePermitida, porcento, reais } from "../regras";
import { Leitura, Numero, useConsole } from "./comum";
import { VisaoDaVitrine } from "./Vitrine";

const MEIOS: Record<string, string> = { pix: "Pix", cartao: "Cartão", boleto: "Boleto" };
const CRM: Record<string, string> = { enviado: "Enviado", "nova-tentativa": "Nova tentativa", falhou: "Falhou" };

/** "+12,5%" or "-3%": a weekly change with its sign. */
function variacao(v: number): string {
  return `${v >= 0 ? "+" : "-"}${porcento(Math.abs(v))}`;
}

export function notaDosDescadastros(taxa: number | null, limite: number): string {
  if (taxa === null) return `sem envios nos últimos 30 dias · limite ${porcento(limite)}`;
  if (taxa <= limite) return `abaixo do limite de ${porcento(limite)}`;
  return `acima do limite de ${porcento(limite)}: as próximas campanhas passam por revisão`;
}

export function VisaoGeralDaEmpresa() {
  const { conta, acesso, ir, permissoes } = useConsole();
  const vitrine = paginaDaVitrinePermitida(permissoes, "visao") ? <VisaoDaVitrine /> : null;
  const visao = useQuery({
    queryKey: chaves.de(conta, "visao-geral"),
    queryFn: () => pedir<VisaoGeral>(acesso, "GET", "/business/{}/overview", [conta]),
    retry: false,
  });
  return (
    <>
    <Leitura consulta={visao} oQue="a visão geral">
      {(v) => {
        const k = v.kpis ?? {};
        const c = v.configuracao;
        return (
          <>
            <div className="bz-numeros">
              {k.conversas ? (
                <Numero titulo="Conversas abertas" valor={String(k.conversas.abertas)}
                  nota={k.conversas.variacao_semanal === null ? "sem a semana anterior para comparar" : `${variacao(k.conversas.variacao_semanal)} vs. semana passada`} />
              ) : null}
              {k.pedidos ? <Numero titulo="Pedidos hoje" valor={String(k.pedidos.hoje)} nota={`${k.pedidos.da_campanha} pela campanha`} /> : null}
              {k.receita ? (
                <Numero titulo="Receita hoje" valor={reais(k.receita.hoje)}
                  nota={k.receita.pix === null ? "nenhum pagamento hoje" : `Pix ${porcento(k.receita.pix)} · outros ${porcento(1 - k.receita.pix)}`} />
              ) : null}
              {k.descadastros ? (
                <Numero titulo="Descadastros" valor={porcento(k.descadastros.taxa ?? 0)}
                  nota={notaDosDescadastros(k.descadastros.taxa, k.descadastros.limite)} />
              ) : null}
            </div>
            {c ? (
              <section className="bz-cartao" aria-labelledby="bz-configuracao">
                <h2 id="bz-configuracao">Configuração da conta</h2>
                <ul className="bz-lista-de-passos">
                  {([
                    ["Perfil verificado (CNPJ)", c.cnpj, c.cnpj ? "ok" : "pendente", "cnpj"],
                    ["Catálogo publicado", c.produtos > 0, c.produtos === 1 ? "1 produto" : `${c.produtos} produtos`, "catalogo"],
                    ["Gateway de pagamento", c.gateway !== null, c.gateway !== null ? "conectado" : "não conectado", "pagamentos"],
                    ["CRM conectado", c.crm !== null, c.crm ?? "não conectado", "crm"],
                    ["1 modelo aprovado", c.modelo_aprovado !== null, c.modelo_aprovado ?? "nenhum ainda", "modelos"],
                    ["Convidar atendentes", c.membros > 1, `${c.membros} de ${c.lugares}`, "equipe"],
                  ] as const).map(([rotulo, feito, texto, secao]) => (
                    <li key={rotulo}>
                      <button type="button" className={`bz-passo ${feito ? "bz-passo--feito" : ""}`} onClick={() => ir(secao)}>
                        <span>{rotulo}</span> <span>{texto}</span>
                        <span className="sr-only">{feito ? " (feito)" : " (pendente)"}</span>
                      </button>
                    </li>
                  ))}
                </ul>
              </section>
            ) : null}
            {v.ultimos_pedidos ? (
              <section className="bz-cartao" aria-labelledby="bz-ultimos">
                <h2 id="bz-ultimos">Últimos pedidos</h2>
                {v.ultimos_pedidos.length === 0 ? <p>Nenhum pedido ainda.</p> : (
                  <table className="bz-tabela">
                    <thead><tr><th>Pedido</th><th>Cliente</th><th>Total</th><th>Pagamento</th><th>CRM</th></tr></thead>
                    <tbody>
                      {v.ultimos_pedidos.map((p) => (
                        <tr key={p.id}>
                          <td>#{p.numero}</td><td>@{p.cliente}</td><td>{reais(p.total)}</td><td>{MEIOS[p.meio] ?? p.meio}</td>
                          <td>{p.crm === "falhou" ? <Botao onClick={() => ir("crm")}>Falhou</Botao> : p.crm ? CRM[p.crm] ?? p.crm : "sem CRM"}</td>
                        </tr>
                      ))}
                    </tbody>
                  </table>
                )}
              </section>
            ) : null}
          </>
        );
      }}
    </Leitura>
    {vitrine}
    </>
  );
}
