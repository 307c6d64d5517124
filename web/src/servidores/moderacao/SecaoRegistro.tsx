"use client";
import { useInfiniteQuery, useMutation } from "@tanstack/react-query";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Vazio } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useBaixarArquivo } from "@/fundacao/ponte";
import { useSessao } from "@/fundacao/sessao";
import { useMembros } from "../ganchos";
import * as api from "../configuracoes/api";
import { CabecalhoDaSecao, Leitura } from "../configuracoes/comum";
import {
  csvDoRegistro, dataEHora, fraseDaAcao, LIMITE_DA_EXPORTACAO, nomeDoAtor, type Conhecidos, type EntradaDeAuditoria,
} from "../configuracoes/regras";
import { useCatalogoDeApps } from "../integracoes/ganchos";

const POR_PAGINA = 50;
const ARQUIVO = "registro-de-auditoria.csv";

class FalhaAoBuscar extends Error {
  constructor(readonly causa: unknown) {
    super("exportação");
  }
}

function useConhecidos(servidor: string): Conhecidos {
  const membros = useMembros(servidor);
  const catalogo = useCatalogoDeApps();
  return { membros: membros.data ?? [], apps: catalogo.data ?? [] };
}

function Exportar({ servidor, conhecidos }: { servidor: string; conhecidos: Conhecidos }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const baixar = useBaixarArquivo();
  const exportar = useMutation({
    mutationFn: async () => {
      const entradas = await api.exportarRegistro(acesso!, servidor).catch((e: unknown) => {
        throw new FalhaAoBuscar(e);
      });
      const resultado = await baixar(ARQUIVO, new Blob([csvDoRegistro(entradas, conhecidos)], { type: "text/csv;charset=utf-8" }),
        "text/csv;charset=utf-8");
      return { resultado, quantas: entradas.length };
    },
    onSuccess: ({ resultado, quantas }) => {
      // On the desktop the download routine has already said where it saved.
      if (resultado.onde === "pasta") return;
      toast(quantas >= LIMITE_DA_EXPORTACAO ? "Exportado. O arquivo traz as 10 mil ações mais recentes." : "Registro exportado.");
    },
    onError: (e) => toast(e instanceof FalhaAoBuscar ? explicarFalha(e.causa, "exportar o registro") : `Não consegui salvar “${ARQUIVO}” no aparelho. Confira se há espaço livre e tente de novo.`),
  });
  return <Botao ocupado={exportar.isPending} onClick={() => exportar.mutate()}>Exportar (CSV)</Botao>;
}

function Entrada({ e, conhecidos }: { e: EntradaDeAuditoria; conhecidos: Conhecidos }) {
  const motivo = e.motivo?.trim() ? ` — “${e.motivo}”` : "";
  return (
    <li className="servidor-item">
      <span className="servidor-item__texto">
        <span><strong>{nomeDoAtor(e, conhecidos)}</strong>{` ${fraseDaAcao(e, conhecidos)}${motivo}`}</span>
        <span className="servidor-nota">{dataEHora(e.em)}</span>
      </span>
    </li>
  );
}

export function SecaoRegistro({ servidor }: { servidor: string }) {
  const { acesso } = useSessao();
  const conhecidos = useConhecidos(servidor);
  const registro = useInfiniteQuery({
    queryKey: ["registro", servidor],
    queryFn: ({ pageParam }) => api.registro(acesso!, servidor, pageParam),
    initialPageParam: null as string | null,
    getNextPageParam: (pagina) => (pagina.length < POR_PAGINA ? undefined : pagina[pagina.length - 1]!.id),
    enabled: Boolean(acesso),
  });
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Registro de auditoria" texto="Tudo o que a moderação e os bots fizeram no servidor.">
        <Exportar servidor={servidor} conhecidos={conhecidos} />
      </CabecalhoDaSecao>
      <Leitura consultas={[registro]} oQue="o registro de auditoria" verbo="abrir o registro">
        {() => {
          const entradas = registro.data!.pages.flat();
          return (
            <>
              {entradas.length === 0 ? (
                <Vazio titulo="Nada registrado nos últimos 6 meses" linha="Quando a moderação ou um bot agir no servidor, aparece aqui." />
              ) : (
                <ul className="servidor-lista">
                  {entradas.map((e) => <Entrada key={e.id} e={e} conhecidos={conhecidos} />)}
                </ul>
              )}
              {registro.hasNextPage ? (
                <Botao ocupado={registro.isFetchingNextPage} onClick={() => void registro.fetchNextPage()}>Carregar mais</Botao>
              ) : null}
            </>
          );
        }}
      </Leitura>
      <p className="servidor-nota">O registro mostra os últimos 6 meses. Ações de bots aparecem com o nome do bot e de quem o instalou. Abrir este registro também fica registrado.</p>
    </section>
  );
}
