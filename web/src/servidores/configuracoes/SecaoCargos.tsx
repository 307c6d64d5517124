"use client";
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useReducer, useRef, useState } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Botao, Campo, DialogoDeConfirmacao, Interruptor } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { useMembros, usePapeis } from "../ganchos";
import { GRUPOS_DO_SERVIDOR, PERMISSOES } from "../permissoes";
import { EVERYONE, type Papel } from "../tipos";
import * as api from "./api";
import { CabecalhoDaSecao, Leitura } from "./comum";
import { CORES_DOS_CARGOS, FilaDeMascaras, hexDaCor, moverPapel, papeisOrdenados, trocaDePosicoes } from "./regras";

function NomeDoCargo({ papel, aoSalvar }: { papel: Papel; aoSalvar: (nome: string) => void }) {
  const [nome, setNome] = useState(papel.nome);
  return (
    <Campo rotulo="Nome do cargo" maxLength={100} value={nome} onChange={(e) => setNome(e.target.value)}
      onBlur={() => {
        const aparado = nome.trim();
        if (aparado !== "" && aparado !== papel.nome) aoSalvar(aparado);
      }} />
  );
}

function CriarCargo({ servidor, aoCriar }: { servidor: string; aoCriar: (id: string) => void }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const [nome, setNome] = useState("");
  const criar = useMutation({
    mutationFn: (n: string) => api.criarPapel(acesso!, servidor, n),
    onSuccess: async (novo) => {
      setNome("");
      await clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.guild.papeis(servidor) });
      if (novo?.id) aoCriar(String(novo.id));
    },
    onError: (e) => toast(explicarFalha(e, "criar cargos")),
  });
  return (
    <form className="servidor-linha" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (nome.trim() && !criar.isPending) criar.mutate(nome.trim());
    }}>
      <Campo rotulo="Nome do cargo" maxLength={100} value={nome} onChange={(e) => setNome(e.target.value)} />
      <Botao type="submit" indisponivel={nome.trim() ? null : "Dê um nome ao cargo."} ocupado={criar.isPending}>Criar</Botao>
    </form>
  );
}

export function SecaoCargos({ servidor }: { servidor: string }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const papeis = usePapeis(servidor);
  const membros = useMembros(servidor);
  const [escolhido, setEscolhido] = useState<string | null>(null);
  const [apagando, setApagando] = useState<Papel | null>(null);
  const [, redesenhar] = useReducer((n: number) => n + 1, 0);
  const invalidar = () => clienteDeDados.invalidateQueries({ queryKey: chavesDeConsulta.guild.papeis(servidor) });
  // The queue outlives renders; it reads the current token and toast.
  const vivo = useRef({ acesso, toast, invalidar });
  vivo.current = { acesso, toast, invalidar };
  const fila = useRef<FilaDeMascaras | null>(null);
  fila.current ??= new FilaDeMascaras(
    (papel, mascara) => api.mudarPapel(vivo.current.acesso!, servidor, papel, { permissoes: mascara }),
    (e) => vivo.current.toast(explicarFalha(e, "mudar este cargo")),
    () => vivo.current.invalidar(),
    redesenhar,
  );
  const mudar = useMutation({
    mutationFn: ({ papel, corpo }: { papel: string; corpo: Partial<Omit<Papel, "id">> }) => api.mudarPapel(acesso!, servidor, papel, corpo),
    onError: (e) => toast(explicarFalha(e, "mudar este cargo")),
    onSettled: () => invalidar(),
  });
  const mover = useMutation({
    mutationFn: ([acima, abaixo]: [Papel, Papel]) =>
      moverPapel(trocaDePosicoes(acima, abaixo), (papel, posicao) => api.mudarPapel(acesso!, servidor, papel, { posicao })),
    onError: (e) => toast(explicarFalha(e, "mudar este cargo")),
    onSettled: () => invalidar(),
  });
  const apagar = useMutation({
    mutationFn: (p: Papel) => api.apagarPapel(acesso!, servidor, p.id),
    onSuccess: () => {
      setApagando(null);
      setEscolhido(null);
      toast("Cargo apagado.");
    },
    onError: (e) => toast(explicarFalha(e, "apagar este cargo")),
    onSettled: () => invalidar(),
  });

  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="Cargos e permissões"
        texto="Permissões somam entre cargos, e a negação num canal vence. Câmera e tela continuam exigindo idade verificada, qualquer que seja o cargo." />
      <Leitura consultas={[papeis]} oQue="os cargos" verbo="carregar os cargos">
        {() => {
          const lista = papeisOrdenados(papeis.data!);
          const papel = lista.find((p) => p.id === escolhido) ?? lista[0];
          const contar = membros.data && membros.data.length < 100 ? membros.data : null;
          const i = papel ? lista.indexOf(papel) : -1;
          const acima = i > 0 ? lista[i - 1] : undefined;
          const abaixo = i >= 0 ? lista[i + 1] : undefined;
          const everyone = papel?.nome === EVERYONE;
          const mascara = papel ? fila.current!.mascara(papel.id, papel.permissoes) : 0n;
          const alternar = (bits: bigint, ligar: boolean) => papel && fila.current!.mudar(papel.id, papel.permissoes, bits, ligar);
          return (
            <div className="cargos">
              <div className="cargos__lista">
                <CriarCargo servidor={servidor} aoCriar={setEscolhido} />
                <ul aria-label="Cargos">
                  {lista.map((p) => (
                    <li key={p.id}>
                      <button type="button" className="cargos__item" aria-current={p === papel ? "true" : undefined}
                        onClick={() => setEscolhido(p.id)}>
                        <span className="cargos__ponto" style={{ background: hexDaCor(p.cor) ?? "var(--text-muted)" }} aria-hidden="true" />
                        <span>{p.nome}</span>
                        {contar ? (
                          <span className="servidor-nota">
                            {p.nome === EVERYONE ? contar.length : contar.filter((m) => m.papeis.includes(p.id)).length}
                          </span>
                        ) : null}
                      </button>
                    </li>
                  ))}
                </ul>
              </div>
              {papel ? (
                <div className="cargos__editor" aria-label={`Cargo ${papel.nome}`} role="group">
                  {!everyone ? (
                    <>
                      <div className="servidor-linha">
                        <NomeDoCargo key={papel.id} papel={papel} aoSalvar={(nome) => mudar.mutate({ papel: papel.id, corpo: { nome } })} />
                        <Botao className="botao--perigosa" onClick={() => setApagando(papel)}>Apagar cargo</Botao>
                      </div>
                      <fieldset className="cargos__cores">
                        <legend>Cor do nome</legend>
                        {CORES_DOS_CARGOS.map((c) => {
                          const marcada = (papel.cor !== null && papel.cor > 0 ? papel.cor : null) === c.cor;
                          return (
                            <button key={c.nome} type="button" className="cargos__cor" aria-pressed={marcada} title={c.nome} aria-label={c.nome}
                              style={{ background: hexDaCor(c.cor) ?? undefined }}
                              onClick={() => mudar.mutate({ papel: papel.id, corpo: { cor: c.cor } })}>
                              {c.cor === null ? "Sem cor" : null}
                            </button>
                          );
                        })}
                      </fieldset>
                      <div className="servidor-linha">
                        <Botao indisponivel={!acima || acima.nome === EVERYONE ? "Já é o mais alto." : null} ocupado={mover.isPending}
                          onClick={() => acima && mover.mutate([acima, papel])}>Subir</Botao>
                        <Botao indisponivel={!abaixo || abaixo.nome === EVERYONE ? "Já é o mais baixo." : null} ocupado={mover.isPending}
                          onClick={() => abaixo && mover.mutate([papel, abaixo])}>Descer</Botao>
                        <p className="servidor-nota">Mais acima na lista, mais alto: quem tem o cargo de cima gerencia os de baixo.</p>
                      </div>
                    </>
                  ) : null}
                  <Interruptor rotulo="Administrador" dica="Passa por cima de toda restrição de cargo e de canal. Dê a pouquíssimas pessoas."
                    marcado={(mascara & PERMISSOES.ADMINISTRATOR) !== 0n} aoMudar={(l) => alternar(PERMISSOES.ADMINISTRATOR, l)} />
                  {GRUPOS_DO_SERVIDOR.map((g) => (
                    <fieldset key={g.titulo} className="cargos__grupo">
                      <legend>{g.titulo}</legend>
                      {g.itens.map((it) => {
                        const bits = PERMISSOES[it.permissao];
                        return (
                          <Interruptor key={it.permissao} rotulo={it.rotulo}
                            dica={it.aviso ? <span className="cargos__aviso">{it.aviso}</span> : it.dica}
                            marcado={(mascara & bits) === bits} aoMudar={(l) => alternar(bits, l)} />
                        );
                      })}
                    </fieldset>
                  ))}
                </div>
              ) : null}
            </div>
          );
        }}
      </Leitura>
      <DialogoDeConfirmacao aberto={apagando !== null} aoMudar={(a) => !a && !apagar.isPending && setApagando(null)}
        titulo={`Apagar o cargo ${apagando?.nome ?? ""}?`} texto="Quem tem este cargo perde as permissões dele. Não dá para desfazer."
        confirmar="Apagar" perigosa ocupado={apagar.isPending} aoConfirmar={() => apagando && apagar.mutate(apagando)} />
    </section>
  );
}
