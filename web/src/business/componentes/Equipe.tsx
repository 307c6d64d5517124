"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type FormEvent } from "react";
import { Abas, Avatar, Botao, Campo, Dialogo, DialogoDeConfirmacao } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { chaves, falhaDaAcao, pedir } from "../api";
import {
  avisoDosLugares, casaComABusca, linhaDosLugares, ROTULOS_DA_VERIFICACAO, textoDasFilas, textoDoUltimoAcesso,
  type Membro, type RegistroDaEquipe,
} from "../equipe";
import { validarConvite } from "../formularios";
import { descricaoDoCargo, rotuloDoCargo, TABELA_DE_PERMISSOES, type ValorDaPermissao } from "../regras";
import { Alerta, Leitura, useConsole } from "./comum";

function useEquipe() {
  const { conta, acesso } = useConsole();
  return useQuery({
    queryKey: chaves.de(conta, "equipe"),
    queryFn: () => pedir<RegistroDaEquipe>(acesso, "GET", "/business/{}/team", [conta]),
    retry: false,
  });
}

/** A team action: its answer replaces the cached team; the bill is read again. */
function useAcaoDaEquipe() {
  const { conta, acesso } = useConsole();
  const cliente = useQueryClient();
  return useMutation({
    mutationFn: ({ metodo, caminho, parametros, corpo }: {
      metodo: "POST" | "PATCH" | "DELETE"; caminho: string; parametros: string[]; corpo?: unknown;
    }) => pedir<RegistroDaEquipe>(acesso, metodo, caminho, [conta, ...parametros], corpo),
    onSuccess: (registro) => {
      cliente.setQueryData(chaves.de(conta, "equipe"), registro);
      void cliente.invalidateQueries({ queryKey: chaves.de(conta, "assinatura") });
    },
  });
}

export function SecaoDaEquipe() {
  const equipe = useEquipe();
  return <Leitura consulta={equipe} oQue="a equipe">{(r) => <Equipe registro={r} />}</Leitura>;
}

function Equipe({ registro }: { registro: RegistroDaEquipe }) {
  const { nomeDaEmpresa } = useConsole();
  const [busca, setBusca] = useState("");
  const [convidando, setConvidando] = useState(false);
  const [mudando, setMudando] = useState<Membro | null>(null);
  const pessoas = registro.membros.filter((m) => m.status !== "convidado");
  const convites = registro.membros.filter((m) => m.status === "convidado");
  const filtrar = (lista: Membro[]) => lista.filter((m) => casaComABusca(m, busca));
  return (
    <div className="bz-equipe">
      <div className="bz-linha">
        <p>{linhaDosLugares(registro)}</p>
        {registro.pode_gerenciar ? <Botao variante="principal" onClick={() => setConvidando(true)}>+ Convidar pessoa</Botao> : null}
      </div>
      <Campo rotulo="Buscar por @ ou nome" type="search" value={busca} onChange={(e) => setBusca(e.target.value)} />
      <Abas rotulo="Equipe" abas={[
        { valor: "pessoas", rotulo: `Pessoas (${pessoas.length})`,
          conteudo: <ListaDePessoas membros={filtrar(pessoas)} aoMudar={setMudando} /> },
        { valor: "convites", rotulo: `Convites (${convites.length})`, conteudo: <ListaDeConvites membros={filtrar(convites)} /> },
        { valor: "cargos", rotulo: "Cargos e permissões", conteudo: <CargosEPermissoes /> },
      ]} />
      {convidando ? (
        <Dialogo aberto aoMudar={setConvidando} titulo={`Convidar para ${nomeDaEmpresa}`}>
          <FormularioDoConvite registro={registro} aoTerminar={() => setConvidando(false)} />
        </Dialogo>
      ) : null}
      {mudando ? (
        <Dialogo aberto aoMudar={(a) => !a && setMudando(null)} titulo={`Mudar cargo e filas de @${mudando.username}`}>
          <FormularioDoCargo registro={registro} membro={mudando} aoTerminar={() => setMudando(null)} />
        </Dialogo>
      ) : null}
    </div>
  );
}

interface Pergunta {
  titulo: string;
  texto: string;
  confirmar: string;
  fazer: () => Promise<unknown>;
}

function ListaDePessoas({ membros, aoMudar }: { membros: Membro[]; aoMudar: (m: Membro) => void }) {
  const acao = useAcaoDaEquipe();
  const toast = useToast();
  const [pergunta, setPergunta] = useState<Pergunta | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  if (membros.length === 0) return <p>Ninguém com essa busca.</p>;
  async function executar(fazer: () => Promise<unknown>, sucesso?: string) {
    setFalha(null);
    try {
      await fazer();
      if (sucesso) toast(sucesso);
      setPergunta(null);
    } catch (erro) {
      setFalha(falhaDaAcao(erro, "mudar a equipe"));
    }
  }
  return (
    <>
      <table className="bz-tabela">
        <thead>
          <tr><th>Pessoa</th><th>Cargo</th><th>Filas</th><th>Verificação em 2 etapas</th><th>Último acesso</th><th>Observação</th><th><span className="sr-only">Ações</span></th></tr>
        </thead>
        <tbody>
          {membros.map((m) => (
            <tr key={m.id}>
              <td><Avatar nome={m.nome} tamanho={28} /> {m.nome} <span className="bz-fraco">@{m.username}</span></td>
              <td>{rotuloDoCargo(m.cargo)}</td>
              <td>{textoDasFilas(m)}</td>
              <td>{ROTULOS_DA_VERIFICACAO[m.dois_fatores] ?? m.dois_fatores}</td>
              <td>{textoDoUltimoAcesso(m)}</td>
              <td>{m.cargo === "dono" ? "Proprietário não pode ser removido" : ""}</td>
              <td>
                {m.pode_gerenciar && m.cargo !== "dono" ? (
                  <details className="bz-acoes">
                    <summary aria-label={`Ações de @${m.username}`}>⋯</summary>
                    <div role="group">
                      <Botao onClick={() => aoMudar(m)}>Mudar cargo e filas</Botao>
                      {m.status === "suspenso" ? (
                        <Botao onClick={() => void executar(() => acao.mutateAsync({ metodo: "POST", caminho: "/business/{}/team/{}/reactivate", parametros: [m.id] }))}>
                          Reativar acesso
                        </Botao>
                      ) : (
                        <Botao onClick={() => void executar(() => acao.mutateAsync({ metodo: "POST", caminho: "/business/{}/team/{}/suspend", parametros: [m.id] }),
                          `@${m.username} suspenso: as conversas dele voltaram para a fila.`)}>
                          Suspender acesso
                        </Botao>
                      )}
                      <Botao onClick={() => setPergunta({
                        titulo: `Remover @${m.username} da equipe?`,
                        texto: "A pessoa perde o acesso, sai das filas, e as conversas dela voltam para a fila.",
                        confirmar: "Remover da equipe",
                        fazer: () => acao.mutateAsync({ metodo: "DELETE", caminho: "/business/{}/team/{}", parametros: [m.id] }),
                      })}>Remover da equipe</Botao>
                    </div>
                  </details>
                ) : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <Alerta texto={pergunta ? null : falha} />
      {pergunta ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => !a && setPergunta(null)} titulo={pergunta.titulo} texto={pergunta.texto}
          confirmar={pergunta.confirmar} perigosa ocupado={acao.isPending} erro={falha}
          aoConfirmar={() => void executar(pergunta.fazer)} />
      ) : null}
    </>
  );
}

function ListaDeConvites({ membros }: { membros: Membro[] }) {
  const acao = useAcaoDaEquipe();
  const toast = useToast();
  const [cancelando, setCancelando] = useState<Membro | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  if (membros.length === 0) return <p>Nenhum convite esperando resposta.</p>;
  return (
    <>
      <table className="bz-tabela">
        <thead><tr><th>Pessoa</th><th>Cargo</th><th>Enviado em</th><th><span className="sr-only">Ações</span></th></tr></thead>
        <tbody>
          {membros.map((m) => (
            <tr key={m.id}>
              <td>{m.nome} <span className="bz-fraco">@{m.username}</span></td>
              <td>{rotuloDoCargo(m.cargo)}</td>
              <td>{m.convidado_em ? new Date(m.convidado_em).toLocaleDateString("pt-BR") : "—"}</td>
              <td>
                {m.pode_gerenciar && m.cargo !== "dono" ? (
                  <details className="bz-acoes">
                    <summary aria-label={`Ações de @${m.username}`}>⋯</summary>
                    <div role="group">
                      <Botao onClick={async () => {
                        setFalha(null);
                        try {
                          await acao.mutateAsync({ metodo: "POST", caminho: "/business/{}/team/{}/resend", parametros: [m.id] });
                          toast(`Convite reenviado para @${m.username}.`);
                        } catch (erro) {
                          setFalha(falhaDaAcao(erro, "reenviar o convite"));
                        }
                      }}>Reenviar convite</Botao>
                      <Botao onClick={() => setCancelando(m)}>Cancelar convite</Botao>
                    </div>
                  </details>
                ) : null}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <Alerta texto={cancelando ? null : falha} />
      {cancelando ? (
        <DialogoDeConfirmacao aberto aoMudar={(a) => !a && setCancelando(null)} titulo={`Cancelar o convite de @${cancelando.username}?`}
          texto="O convite deixa de valer, e o lugar fica livre." confirmar="Cancelar convite" cancelar="Manter" perigosa
          ocupado={acao.isPending} erro={falha}
          aoConfirmar={async () => {
            setFalha(null);
            try {
              await acao.mutateAsync({ metodo: "DELETE", caminho: "/business/{}/team/{}", parametros: [cancelando.id] });
              setCancelando(null);
            } catch (erro) {
              setFalha(falhaDaAcao(erro, "cancelar o convite"));
            }
          }} />
      ) : null}
    </>
  );
}

function CaixasDasFilas({ filas, marcadas, aoMudar }: {
  filas: RegistroDaEquipe["filas"]; marcadas: string[]; aoMudar: (ids: string[]) => void;
}) {
  if (filas.length === 0) return null;
  return (
    <fieldset className="bz-grupo">
      <legend>Filas</legend>
      {filas.map((f) => (
        <label key={f.id} className="bz-opcao">
          <input type="checkbox" checked={marcadas.includes(f.id)}
            onChange={(e) => aoMudar(e.target.checked ? [...marcadas, f.id] : marcadas.filter((x) => x !== f.id))} />
          {f.nome}
        </label>
      ))}
    </fieldset>
  );
}

function FormularioDoConvite({ registro, aoTerminar }: { registro: RegistroDaEquipe; aoTerminar: () => void }) {
  const acao = useAcaoDaEquipe();
  const cargos = registro.cargos_que_da;
  const [handle, setHandle] = useState("");
  const [cargo, setCargo] = useState(cargos.includes("atendente") ? "atendente" : cargos[0] ?? "");
  const [filas, setFilas] = useState<string[]>([]);
  const [erros, setErros] = useState<Partial<Record<"handle" | "cargo", string>>>({});
  const [falha, setFalha] = useState<string | null>(null);
  const lugares = avisoDosLugares(registro);
  async function enviar(e: FormEvent) {
    e.preventDefault();
    setFalha(null);
    const { dados, erros: novos } = await validarConvite({ handle, cargo, filas });
    setErros(novos);
    if (!dados) return;
    try {
      await acao.mutateAsync({ metodo: "POST", caminho: "/business/{}/team/invites", parametros: [], corpo: dados });
      aoTerminar();
    } catch (erro) {
      setFalha(falhaDaAcao(erro, "enviar o convite"));
    }
  }
  return (
    <form onSubmit={enviar} noValidate className="bz-formulario">
      <Campo rotulo="@user no Pirela" value={handle} onChange={(e) => setHandle(e.target.value)} erro={erros.handle} autoComplete="off" />
      <fieldset className="bz-grupo" aria-describedby={erros.cargo ? "bz-convite-cargo" : undefined}>
        <legend>Cargo</legend>
        {cargos.map((c) => (
          <label key={c} className="bz-opcao">
            <input type="radio" name="cargo" value={c} checked={cargo === c} onChange={() => setCargo(c)} />
            <span>{rotuloDoCargo(c)}</span> <span className="bz-fraco">{descricaoDoCargo(c)}</span>
          </label>
        ))}
        {erros.cargo ? <p id="bz-convite-cargo" className="campo__erro" role="alert">{erros.cargo}</p> : null}
      </fieldset>
      <CaixasDasFilas filas={registro.filas} marcadas={filas} aoMudar={setFilas} />
      {lugares ? <p className="bz-fraco">{lugares}</p> : null}
      <Botao type="submit" variante="principal" ocupado={acao.isPending}>Enviar convite</Botao>
      <Alerta texto={falha} />
    </form>
  );
}

function FormularioDoCargo({ registro, membro, aoTerminar }: { registro: RegistroDaEquipe; membro: Membro; aoTerminar: () => void }) {
  const acao = useAcaoDaEquipe();
  const [cargo, setCargo] = useState(registro.cargos_que_da.includes(membro.cargo) ? membro.cargo : "");
  const [filas, setFilas] = useState<string[]>(membro.filas_ids ?? []);
  const [erro, setErro] = useState<string | null>(null);
  const [falha, setFalha] = useState<string | null>(null);
  async function salvar(e: FormEvent) {
    e.preventDefault();
    setFalha(null);
    if (!cargo) return setErro("Escolha o cargo.");
    setErro(null);
    try {
      await acao.mutateAsync({ metodo: "PATCH", caminho: "/business/{}/team/{}", parametros: [membro.id], corpo: { cargo, filas } });
      aoTerminar();
    } catch (err) {
      setFalha(falhaDaAcao(err, "mudar o cargo"));
    }
  }
  return (
    <form onSubmit={salvar} noValidate className="bz-formulario">
      <label className="campo">
        <span className="campo__rotulo">Cargo</span>
        <select className="campo__entrada" value={cargo} onChange={(e) => setCargo(e.target.value)} aria-invalid={erro ? true : undefined}>
          <option value="" disabled>—</option>
          {registro.cargos_que_da.map((c) => <option key={c} value={c}>{`${rotuloDoCargo(c)} — ${descricaoDoCargo(c)}`}</option>)}
        </select>
      </label>
      {erro ? <p className="campo__erro" role="alert">{erro}</p> : null}
      <CaixasDasFilas filas={registro.filas} marcadas={filas} aoMudar={setFilas} />
      <Botao type="submit" variante="principal" ocupado={acao.isPending}>Salvar</Botao>
      <Alerta texto={falha} />
    </form>
  );
}

const VALORES: Record<ValorDaPermissao, { texto: string; rotulo: string }> = {
  S: { texto: "✓", rotulo: "permitido" },
  N: { texto: "—", rotulo: "negado" },
  Q: { texto: "filas", rotulo: "só nas filas dele" },
  A: { texto: "aprovação", rotulo: "precisa de aprovação" },
  X: { texto: "🔒", rotulo: "trava: negado" },
  F: { texto: "🔒", rotulo: "trava: só o proprietário" },
};

/** The roles and the shipped table of default rights, as documentation. */
function CargosEPermissoes() {
  const cargos = TABELA_DE_PERMISSOES.cargos;
  return (
    <div className="bz-cargos">
      <ul>
        {cargos.map((c) => <li key={c.cargo}><strong>{c.rotulo}</strong> — {c.curta}</li>)}
      </ul>
      <details>
        <summary>Ver todas as permissões</summary>
        <p className="bz-fraco">✓ permitido · — negado · cadeado: trava (não configurável) · aprovação: precisa de aprovação · filas: só nas filas dele</p>
        <table className="bz-tabela bz-tabela--permissoes">
          <thead>
            <tr><th>Permissão</th>{cargos.map((c) => <th key={c.cargo}>{c.rotulo}</th>)}</tr>
          </thead>
          {TABELA_DE_PERMISSOES.grupos.map((grupo) => (
            <tbody key={grupo}>
              <tr><th colSpan={cargos.length + 1} scope="colgroup">{grupo}</th></tr>
              {TABELA_DE_PERMISSOES.permissoes.filter((p) => p.grupo === grupo).map((p) => (
                <tr key={p.chave} title={"nota" in p ? p.nota : undefined}>
                  <th scope="row">{p.rotulo}</th>
                  {cargos.map((c) => {
                    const v = ((p.valores as Record<string, string>)[c.cargo] ?? "N") as ValorDaPermissao;
                    const dado = VALORES[v] ?? VALORES.N;
                    return <td key={c.cargo} data-valor={v}><span aria-hidden="true">{dado.texto}</span><span className="sr-only">{dado.rotulo}</span></td>;
                  })}
                </tr>
              ))}
            </tbody>
          ))}
        </table>
        <ul className="bz-travas">
          {TABELA_DE_PERMISSOES.travas.map((t) => <li key={t.id}>{t.texto}</li>)}
        </ul>
      </details>
    </div>
  );
}
