"use client";
// Section "perfil": how the person is shown to others. Wide screens edit it
// in the section; phones in their own full-screen editor (`editar=1`).
import { useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useEffect, useState } from "react";
import { chavesDeConsulta, explicarFalha } from "@/fundacao/api";
import { Abas, Avatar, Carregando, FalhaAoCarregar } from "@/fundacao/kit";
import { enderecoDaSecao, useConsultaDeMidia, useToast } from "@/fundacao/layout";
import { useEu } from "@/fundacao/sessao";
import { mensagemDoCampo, type CampoValidado } from "@/nucleo";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import { useAcesso } from "../configuracoes/consultas";
import { LinhaDeChave } from "../configuracoes/Pecas";
import * as api from "./api";
import { DialogoDeAvatares, BlocoDoAvatar } from "./Avatares";
import { CampoContado } from "./Campos";
import { FolhaDaCamera, useAtualizarAvatar, useEnvioDeImagem, type EnvioDeImagem } from "./EnvioDeImagem";
import { Folha } from "./Folha";
import { PerfisPorServidor } from "./PerfisPorServidor";
import { CartaoDaPrevia, fundoDaCapa, Previa, type DadosDaPrevia } from "./Previa";
import {
  AVISO_DO_SOBRE, CORES_DE_PERFIL, corDaCapaEscolhida, formularioMudou, fundoParaEnviar, LIMITES, lerPerfilDaConta, montarSalvamento,
  PRAZOS_DO_STATUS, proximoEmoji, rotuloDoEmoji, textoDoLimpaEm, valoresIniciais, varDaCor,
  type FormularioDoPerfil, type FundoDoAvatar, type PerfilDaConta,
} from "./regras";

type Erros = Partial<Record<"nome_de_exibicao" | "pronomes" | "sobre" | "emoji" | "status", string>>;

const VALIDADORES: [keyof Erros, CampoValidado, boolean][] = [
  // [field, validator, checked when blank]
  ["nome_de_exibicao", "nome_de_exibicao", true],
  ["pronomes", "pronomes", false],
  ["sobre", "sobre_mim", false],
  ["emoji", "status_emoji", false],
  ["status", "status_texto", false],
];

async function validar(f: FormularioDoPerfil): Promise<Erros> {
  const erros: Erros = {};
  for (const [campo, validador, sempre] of VALIDADORES) {
    const valor = f[campo];
    if (!sempre && valor.trim() === "") continue;
    const m = await mensagemDoCampo(validador, valor);
    if (m) erros[campo] = m;
  }
  return erros;
}

/** The form over the account, its save and the avatar calls, shared by both layouts. */
function useFormularioDoPerfil(perfil: PerfilDaConta) {
  const acesso = useAcesso();
  const mostrar = useToast();
  const cliente = useQueryClient();
  const atualizarAvatar = useAtualizarAvatar();
  const inicial = valoresIniciais(perfil);
  const [editado, setEditado] = useState<FormularioDoPerfil | null>(null);
  const [tirarCapa, setTirarCapa] = useState(false);
  const [erros, setErros] = useState<Erros>({});
  const [erro, setErro] = useState<string | null>(null);
  const [salvando, setSalvando] = useState(false);
  const form = editado ?? inicial;
  const sujo = formularioMudou(inicial, form) || tirarCapa;

  const mudar = (p: Partial<FormularioDoPerfil>) => setEditado({ ...form, ...p });
  const desfazer = () => { setEditado(null); setTirarCapa(false); setErros({}); setErro(null); };

  async function salvar() {
    if (salvando || !sujo) return;
    setErro(null);
    const achados = await validar(form);
    setErros(achados);
    if (Object.keys(achados).length > 0) return;
    setSalvando(true);
    try {
      const s = montarSalvamento(inicial, form, new Date(), perfil.status?.ate ?? null);
      if (s.nome !== undefined) await api.salvarNome(acesso, s.nome);
      if (tirarCapa && perfil.capa_imagem) await api.removerCapa(acesso);
      if (Object.keys(s.perfil).length > 0) await api.salvarPerfil(acesso, s.perfil);
      await Promise.all([
        cliente.invalidateQueries({ queryKey: chavesDeConsulta.eu }),
        s.nome !== undefined ? cliente.invalidateQueries({ queryKey: chavesDeConsulta.meusServidores }) : null,
        s.nome !== undefined ? cliente.invalidateQueries({ queryKey: ["guild"] }) : null,
      ]);
      setEditado(null);
      setTirarCapa(false);
      mostrar("Perfil salvo.");
    } catch (e) {
      setErro(explicarFalha(e, "salvar o perfil"));
    } finally {
      setSalvando(false);
    }
  }

  const [avatarOcupado, setAvatarOcupado] = useState(false);
  const [erroDoAvatar, setErroDoAvatar] = useState<string | null>(null);

  async function usarAvatar(id: string, fundo: FundoDoAvatar, verbo: string): Promise<boolean> {
    if (avatarOcupado) return false;
    setAvatarOcupado(true);
    setErroDoAvatar(null);
    try {
      await api.usarAvatarDaBiblioteca(acesso, id, fundoParaEnviar(fundo, form.cor));
      await atualizarAvatar();
      mostrar("Avatar salvo.");
      return true;
    } catch (e) {
      setErroDoAvatar(explicarFalha(e, verbo));
      return false;
    } finally {
      setAvatarOcupado(false);
    }
  }

  async function removerAvatar(aviso: string) {
    if (avatarOcupado) return;
    setAvatarOcupado(true);
    setErroDoAvatar(null);
    try {
      await api.removerAvatar(acesso);
      await atualizarAvatar();
      mostrar(aviso);
    } catch (e) {
      setErroDoAvatar(explicarFalha(e, "remover a foto"));
    } finally {
      setAvatarOcupado(false);
    }
  }

  const escolherCapa = (cor: (typeof CORES_DE_PERFIL)[number]["id"]) => {
    mudar({ capa: corDaCapaEscolhida(cor, form.cor) });
    if (perfil.capa_imagem) setTirarCapa(true);
  };

  return {
    form, mudar, sujo, salvar, salvando, desfazer, erros, erro, tirarCapa, escolherCapa,
    usarAvatar, removerAvatar, avatarOcupado, erroDoAvatar, setErroDoAvatar,
  };
}

type Formulario = ReturnType<typeof useFormularioDoPerfil>;

function dadosDaPrevia(perfil: PerfilDaConta, f: Formulario): DadosDaPrevia {
  const form = f.form;
  return {
    nome: form.nome_de_exibicao.trim() || perfil.nome_de_exibicao || perfil.username,
    username: perfil.username, conta: perfil.conta, avatar: perfil.avatar,
    pronomes: form.pronomes, sobre: form.sobre, emoji: form.emoji, status: form.status,
    mostrarStatus: form.mostrar_status, mostrarDesde: form.mostrar_desde, desde: perfil.desde,
    cor: form.cor, capa: form.capa, capaImagem: f.tirarCapa ? null : perfil.capa_imagem,
  };
}

function CaixaDoUsuario({ username }: { username: string }) {
  const [copiado, setCopiado] = useState(false);
  useEffect(() => {
    if (!copiado) return;
    const t = setTimeout(() => setCopiado(false), 1500);
    return () => clearTimeout(t);
  }, [copiado]);
  return (
    <div className="perfil-usuario">
      <span className="perfil-usuario__nome">{`@${username}`}</span>
      <Botao variante="secundario" onClick={() => {
        void navigator.clipboard?.writeText(`@${username}`).then(() => setCopiado(true), () => undefined);
      }}>{copiado ? "Copiado!" : "Copiar"}</Botao>
      <span className="perfil-nota">Chave da conta · permanente</span>
    </div>
  );
}

function BlocoDaCapaEFoto({ perfil, f, envio, estreito, aoAbrirCatalogo, aoAbrirFolhaDaFoto }: {
  perfil: PerfilDaConta; f: Formulario; envio: EnvioDeImagem; estreito: boolean;
  aoAbrirCatalogo: () => void; aoAbrirFolhaDaFoto: () => void;
}) {
  const [painel, setPainel] = useState(false);
  const d = dadosDaPrevia(perfil, f);
  return (
    <section className="perfil-capa-e-foto" aria-label="Capa e foto">
      <div className="perfil-capa" style={fundoDaCapa(d)}>
        <Botao variante="secundario" className="perfil-capa__editar" aria-expanded={painel} onClick={() => setPainel(!painel)}>Editar capa</Botao>
      </div>
      <div className="perfil-foto">
        {estreito ? (
          <button type="button" className="perfil-foto__botao" aria-label="Foto de perfil" onClick={aoAbrirFolhaDaFoto}>
            <Avatar nome={d.nome} semente={perfil.conta} imagem={perfil.avatar} tamanho={88} />
          </button>
        ) : <Avatar nome={d.nome} semente={perfil.conta} imagem={perfil.avatar} tamanho={88} />}
        {!estreito ? (
          <div className="perfil-foto__acoes">
            <div className="perfil-linha">
              {perfil.pode_subir_foto ? <Botao onClick={() => envio.escolher("avatar")}>Enviar foto</Botao> : null}
              <Botao variante="secundario" onClick={aoAbrirCatalogo}>Escolher avatar</Botao>
            </div>
            <p className="perfil-nota">{perfil.pode_subir_foto
              ? "PNG, JPEG ou WebP até 8 MB · mínimo 256×256. Recorte e filtros aqui mesmo, no seu aparelho."
              : "Foto de perfil só a partir dos 16 anos. Escolha um avatar da biblioteca."}</p>
          </div>
        ) : null}
      </div>
      {painel ? (
        <div className="perfil-capa__painel" role="group" aria-label="Editar capa">
          <div className="perfil-cores">
            {CORES_DE_PERFIL.map((c) => (
              <button key={c.id} type="button" className="perfil-cor" aria-label={`Capa ${c.nome}`} title={`Capa ${c.nome}`}
                aria-pressed={(f.form.capa ?? f.form.cor) === c.id && !d.capaImagem} style={{ background: varDaCor(c.id) }}
                onClick={() => f.escolherCapa(c.id)} />
            ))}
          </div>
          {perfil.pode_subir_foto
            ? <Botao variante="secundario" onClick={() => envio.escolher("capa")}>{estreito ? "Escolher da galeria (3:1)" : "Enviar imagem de capa (3:1)"}</Botao>
            : <p className="perfil-nota">Imagem de capa só a partir dos 16 anos.</p>}
        </div>
      ) : null}
      {envio.erro ? <LinhaDeAlerta>{envio.erro}</LinhaDeAlerta> : null}
    </section>
  );
}

function FolhaDaFoto({ perfil, f, envio, aoAbrirCatalogo, aoAbrirCamera, aoFechar }: {
  perfil: PerfilDaConta; f: Formulario; envio: EnvioDeImagem; aoAbrirCatalogo: () => void; aoAbrirCamera: () => void; aoFechar: () => void;
}) {
  const foto = perfil.avatar?.startsWith("foto:") ?? false;
  const Opcao = ({ titulo, sub, fazer }: { titulo: string; sub?: string; fazer: () => void }) => (
    <li>
      <button type="button" className="config-item" onClick={fazer}>
        <span className="config-linha__texto"><span>{titulo}</span>{sub ? <span className="config-resumo__valor">{sub}</span> : null}</span>
      </button>
    </li>
  );
  return (
    <Folha titulo="Foto de perfil" aoFechar={aoFechar}>
      <ul className="perfil-folha__opcoes">
        {perfil.pode_subir_foto ? <Opcao titulo="Tirar foto" sub="Usa a câmera do celular" fazer={aoAbrirCamera} /> : null}
        {perfil.pode_subir_foto ? <Opcao titulo="Escolher da galeria" sub="Recorte, filtros e ajustes" fazer={() => { aoFechar(); envio.escolher("avatar"); }} /> : null}
        <Opcao titulo="Biblioteca de avatares" sub="Sapos temáticos" fazer={() => { aoFechar(); aoAbrirCatalogo(); }} />
        {foto ? <Opcao titulo="Ajustar foto atual" fazer={() => { aoFechar(); void envio.ajustarFotoAtual(perfil.avatar!); }} /> : null}
        {foto ? <Opcao titulo="Remover foto" sub="Volta para o sapo padrão" fazer={() => { aoFechar(); void f.removerAvatar("Foto removida."); }} /> : null}
      </ul>
      {!perfil.pode_subir_foto ? <p className="perfil-nota">Foto de perfil só a partir dos 16 anos. Escolha um avatar da biblioteca.</p> : null}
    </Folha>
  );
}

function CamposDoPerfil({ perfil, f }: { perfil: PerfilDaConta; f: Formulario }) {
  const { form, mudar, erros } = f;
  const limpaEm = form.prazo === "manter" && perfil.status?.ate ? textoDoLimpaEm(perfil.status.ate) : null;
  return (
    <>
      <CampoContado id="perfil-nome" rotulo="Nome de exibição" valor={form.nome_de_exibicao} max={LIMITES.nome}
        aoMudar={(v) => mudar({ nome_de_exibicao: v })} erro={erros.nome_de_exibicao} />
      <CampoContado id="perfil-pronomes" rotulo="Pronomes · opcional" placeholder="ex.: ele/dele" valor={form.pronomes} max={LIMITES.pronomes}
        aoMudar={(v) => mudar({ pronomes: v })} erro={erros.pronomes} />
      <CampoContado id="perfil-sobre" rotulo="Sobre mim" valor={form.sobre} max={LIMITES.sobre} aviso={AVISO_DO_SOBRE} linhas={4}
        dica="Aceita **negrito**, *itálico*, links e emojis." aoMudar={(v) => mudar({ sobre: v })} erro={erros.sobre} />
      <section className="config-cartao" aria-labelledby="perfil-status">
        <h3 id="perfil-status">Status personalizado</h3>
        <div className="perfil-status">
          <button type="button" className="perfil-status__emoji" aria-label={rotuloDoEmoji(form.emoji)}
            onClick={() => mudar({ emoji: proximoEmoji(form.emoji) })}>{form.emoji || "☺"}</button>
          <CampoContado id="perfil-status-texto" rotulo="Status" placeholder="O que você está fazendo?" valor={form.status} max={LIMITES.status}
            aoMudar={(v) => mudar({ status: v })} erro={erros.status ?? erros.emoji} />
        </div>
        <fieldset className="perfil-prazos">
          <legend>Limpar depois de</legend>
          {PRAZOS_DO_STATUS.map((p) => (
            <label key={p.id}>
              <input type="radio" name="prazo-do-status" checked={form.prazo === p.id} onChange={() => mudar({ prazo: p.id })} />
              {p.nome}
            </label>
          ))}
        </fieldset>
        {limpaEm ? <p className="perfil-nota">{limpaEm}</p> : null}
      </section>
      <section className="config-cartao" aria-labelledby="perfil-cor">
        <h3 id="perfil-cor">Cor de destaque</h3>
        <p className="perfil-nota">Usada no anel do avatar, nos selos e na borda do cartão.</p>
        <div className="perfil-cores" role="radiogroup" aria-labelledby="perfil-cor">
          {CORES_DE_PERFIL.map((c) => (
            <button key={c.id} type="button" role="radio" aria-checked={form.cor === c.id} aria-label={c.nome} title={c.nome}
              className="perfil-cor" style={{ background: varDaCor(c.id) }}
              onClick={() => mudar({ cor: c.id, capa: form.capa === c.id ? null : form.capa })} />
          ))}
        </div>
      </section>
      <section className="config-cartao" aria-labelledby="perfil-quem-ve">
        <h3 id="perfil-quem-ve">Quem vê o quê</h3>
        <LinhaDeChave titulo="Mostrar status personalizado" ligada={form.mostrar_status} aoMudar={(v) => mudar({ mostrar_status: v })} />
        <LinhaDeChave titulo="Mostrar servidores em comum" ligada={form.mostrar_servidores_em_comum}
          aoMudar={(v) => mudar({ mostrar_servidores_em_comum: v })} />
        <LinhaDeChave titulo="Mostrar “No Pirela desde”" ligada={form.mostrar_desde} aoMudar={(v) => mudar({ mostrar_desde: v })} />
      </section>
    </>
  );
}

function PerfilPrincipal({ perfil, f, estreito }: { perfil: PerfilDaConta; f: Formulario; estreito: boolean }) {
  const envio = useEnvioDeImagem(estreito);
  const [catalogo, setCatalogo] = useState(false);
  const [folhaDaFoto, setFolhaDaFoto] = useState(false);
  const [camera, setCamera] = useState(false);
  const [comoOsOutros, setComoOsOutros] = useState(false);
  const d = dadosDaPrevia(perfil, f);
  return (
    <div className="perfil-principal">
      <BlocoDaCapaEFoto perfil={perfil} f={f} envio={envio} estreito={estreito}
        aoAbrirCatalogo={() => { f.setErroDoAvatar(null); setCatalogo(true); }} aoAbrirFolhaDaFoto={() => setFolhaDaFoto(true)} />
      <CaixaDoUsuario username={perfil.username} />
      <CamposDoPerfil perfil={perfil} f={f} />
      {estreito
        ? <Botao variante="secundario" onClick={() => setComoOsOutros(true)}>Ver como os outros veem</Botao>
        : <Previa d={d} />}
      {!estreito ? (
        <BlocoDoAvatar avatar={perfil.avatar} podeSubirFoto={perfil.pode_subir_foto} ocupado={f.avatarOcupado}
          aoUsar={(id) => void f.usarAvatar(id, "tema", "mudar o avatar")} aoEnviarFoto={() => envio.escolher("avatar")}
          aoRemover={() => void f.removerAvatar("Avatar removido.")} aoAbrirCatalogo={() => { f.setErroDoAvatar(null); setCatalogo(true); }} />
      ) : null}
      {f.erroDoAvatar && !catalogo ? <LinhaDeAlerta>{f.erroDoAvatar}</LinhaDeAlerta> : null}
      {f.erro ? <LinhaDeAlerta>{f.erro}</LinhaDeAlerta> : null}
      {!estreito && f.sujo ? (
        <div className="perfil-barra" role="region" aria-label="Alterações">
          <p>Você tem alterações não salvas.</p>
          <Botao variante="secundario" onClick={f.desfazer} disabled={f.salvando}>Desfazer</Botao>
          <Botao ocupado={f.salvando} textoOcupado="Salvando…" onClick={() => void f.salvar()}>Salvar</Botao>
        </div>
      ) : null}
      {catalogo ? (
        <DialogoDeAvatares cor={f.form.cor} nome={d.nome} conta={perfil.conta} ocupado={f.avatarOcupado} erro={f.erroDoAvatar}
          aoFechar={() => setCatalogo(false)}
          aoUsar={(id, fundo) => void f.usarAvatar(id, fundo, "trocar o avatar").then((ok) => { if (ok) setCatalogo(false); })} />
      ) : null}
      {folhaDaFoto ? (
        <FolhaDaFoto perfil={perfil} f={f} envio={envio} aoFechar={() => setFolhaDaFoto(false)}
          aoAbrirCatalogo={() => setCatalogo(true)} aoAbrirCamera={() => { setFolhaDaFoto(false); setCamera(true); }} />
      ) : null}
      {camera ? (
        <FolhaDaCamera aoFechar={() => setCamera(false)} aoFoto={(foto) => { setCamera(false); void envio.abrirArquivo("avatar", foto); }} />
      ) : null}
      {comoOsOutros ? <Folha titulo="Como os outros veem" aoFechar={() => setComoOsOutros(false)}><CartaoDaPrevia d={d} /></Folha> : null}
      {envio.elementos}
    </div>
  );
}

function AbasDoPerfil({ perfil, f, estreito }: { perfil: PerfilDaConta; f: Formulario; estreito: boolean }) {
  const curto = useConsultaDeMidia("(max-width: 399.98px)");
  const [aba, setAba] = useState("principal");
  return (
    <Abas rotulo="Perfis" valor={aba} aoMudar={setAba} abas={[
      { valor: "principal", rotulo: curto ? "Principal" : "Perfil principal", conteudo: <PerfilPrincipal perfil={perfil} f={f} estreito={estreito} /> },
      { valor: "servidores", rotulo: curto ? "Por servidor" : "Perfis por servidor", conteudo: <PerfisPorServidor estreito={estreito} previa={dadosDaPrevia(perfil, f)} /> },
    ]} />
  );
}

function useConta() {
  const eu = useEu();
  return { eu, perfil: eu.data ? lerPerfilDaConta(eu.data) : null };
}

function Formulario({ perfil, estreito, children }: {
  perfil: PerfilDaConta; estreito: boolean; children: (f: Formulario) => React.ReactNode;
}) {
  const f = useFormularioDoPerfil(perfil);
  return <>{children(f)}</>;
}

export function SecaoPerfil() {
  const { eu, perfil } = useConta();
  return (
    <div className="perfil">
      <header className="config-cabecalho">
        <h2>Perfil</h2>
        <p>Como as pessoas te veem no Pirela. Seu número nunca aparece aqui.</p>
      </header>
      {eu.isError ? <FalhaAoCarregar oQue="o perfil" detalhe={explicarFalha(eu.error, "abrir o perfil")} aoTentarDeNovo={() => void eu.refetch()} />
        : !perfil ? <Carregando oQue="o perfil" />
        : <Formulario perfil={perfil} estreito={false}>{(f) => <AbasDoPerfil perfil={perfil} f={f} estreito={false} />}</Formulario>}
    </div>
  );
}

/** The phone's editor: back, "Editar perfil" and "Salvar" at the top. */
export function EditorDoPerfilNoCelular({ de }: { de: string | null }) {
  const { eu, perfil } = useConta();
  const voltar = <Link href={enderecoDaSecao("perfil", de)} className="config-volta" aria-label="Voltar">Voltar</Link>;
  if (!perfil) {
    return (
      <div className="perfil perfil--celular">
        <header className="perfil-topo">{voltar}<h1>Editar perfil</h1></header>
        {eu.isError ? <FalhaAoCarregar oQue="o perfil" detalhe={explicarFalha(eu.error, "abrir o perfil")} aoTentarDeNovo={() => void eu.refetch()} />
          : <Carregando oQue="o perfil" />}
      </div>
    );
  }
  return (
    <Formulario perfil={perfil} estreito>
      {(f) => (
        <div className="perfil perfil--celular">
          <header className="perfil-topo">
            {voltar}
            <h1>Editar perfil</h1>
            <Botao ocupado={f.salvando} textoOcupado="Salvando…" disabled={!f.sujo} motivo="Nada mudou ainda."
              onClick={() => void f.salvar()}>Salvar</Botao>
          </header>
          <AbasDoPerfil perfil={perfil} f={f} estreito />
        </div>
      )}
    </Formulario>
  );
}
