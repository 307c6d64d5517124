"use client";
// Section "Minhas denúncias": the reports the person made with their track
// and outcome, and the sanctions on the account with one appeal each.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import * as api from "./apiDosAjustes";
import { useAcesso } from "./consultas";
import { chavesDosAjustes, useDenuncias, useSancoes } from "./consultasDosAjustes";
import { formatarData, rotuloDaCategoria } from "./regras";
import {
  desfechoDaDenuncia, PASSOS_DA_DENUNCIA, passoDaDenuncia, TAMANHO_DO_RECURSO, textosDaSancao,
} from "./regrasDaPrivacidade";

function Denuncia({ d }: { d: api.DenunciaFeita }) {
  const passo = passoDaDenuncia(d);
  return (
    <li className="config-cartao">
      <h3>{rotuloDaCategoria(d.categoria)}</h3>
      <p className="config-nota">{`Denunciada em ${formatarData(d.denunciei_em)}`}</p>
      <p className="config-nota">{`Protocolo ${d.caso}`}</p>
      <ol className="config-trilha" aria-label="Andamento">
        {PASSOS_DA_DENUNCIA.map((p) => <li key={p} aria-current={p === passo ? "step" : undefined}>{p}</li>)}
      </ol>
      <p>{desfechoDaDenuncia(d)}</p>
      {d.meu_comentario ? <p>{`Seu relato: ${d.meu_comentario}`}</p> : null}
    </li>
  );
}

function Recurso({ sancao }: { sancao: api.Sancao }) {
  const acesso = useAcesso();
  const cliente = useQueryClient();
  const [texto, setTexto] = useState("");
  const enviar = useMutation({
    mutationFn: () => api.recorrer(acesso, sancao.id, texto.trim()),
    onSuccess: () => cliente.invalidateQueries({ queryKey: chavesDosAjustes.sancoes }),
  });
  const vazio = texto.trim() === "";
  return (
    <form className="config-recurso contas-formulario" noValidate onSubmit={(e) => {
      e.preventDefault();
      if (!vazio && !enviar.isPending) enviar.mutate();
    }}>
      <label htmlFor={`recurso-${sancao.id}`} className="config-resumo__titulo">Contestar decisão</label>
      <textarea id={`recurso-${sancao.id}`} maxLength={TAMANHO_DO_RECURSO} value={texto}
        placeholder="Conte o que aconteceu. Outra pessoa da equipe vai analisar." onChange={(e) => setTexto(e.target.value)} />
      {enviar.isError ? <LinhaDeAlerta>{explicarFalha(enviar.error, "enviar o recurso")}</LinhaDeAlerta> : null}
      <Botao type="submit" ocupado={enviar.isPending} disabled={vazio} motivo="Escreva o que aconteceu antes de enviar.">Enviar recurso</Botao>
    </form>
  );
}

function SancaoNaConta({ sancao }: { sancao: api.Sancao }) {
  const t = textosDaSancao(sancao);
  return (
    <li className="config-cartao">
      <div className="config-sancao__topo">
        <h3>{t.titulo}</h3>
        <span className="config-selo">{t.prazo}</span>
      </div>
      <p>Política: <strong>{t.politica}</strong>{`. Trecho considerado: “${sancao.trecho}”`}</p>
      {t.efeito ? <p>{t.efeito}</p> : null}
      {sancao.recurso === "sem_recurso" ? <Recurso sancao={sancao} /> : (
        <>
          {t.recurso ? <p>{t.recurso}</p> : null}
          {sancao.resposta_do_recurso ? <p>{sancao.resposta_do_recurso}</p> : null}
        </>
      )}
    </li>
  );
}

function Sancoes() {
  const sancoes = useSancoes();
  const lista = sancoes.data ?? [];
  if (lista.length === 0) return null;
  return (
    <section aria-labelledby="sancoes" className="config-grupo">
      <h3 id="sancoes">Sanções na minha conta</h3>
      <ul className="config-lista config-denuncias">
        {lista.map((s) => <SancaoNaConta key={s.id} sancao={s} />)}
      </ul>
    </section>
  );
}

export function SecaoDenuncias() {
  const denuncias = useDenuncias();
  let corpo;
  if (denuncias.isPending) corpo = <p role="status">Carregando…</p>;
  else if (denuncias.isError) corpo = <LinhaDeAlerta>Não consegui carregar suas denúncias. Tente de novo em instantes.</LinhaDeAlerta>;
  else if (denuncias.data.length === 0) {
    corpo = <p>Você ainda não fez nenhuma denúncia. Para denunciar uma mensagem, passe o mouse nela e use a bandeira.</p>;
  } else {
    corpo = <ul className="config-lista config-denuncias">{denuncias.data.map((d) => <Denuncia key={d.caso} d={d} />)}</ul>;
  }
  return (
    <>
      <header className="config-cabecalho">
        <h2>Minhas denúncias</h2>
        <p>Acompanhe o que você denunciou. Você vê o seu relato e o desfecho; quem foi denunciado não sabe quem denunciou.</p>
      </header>
      {corpo}
      <Sancoes />
    </>
  );
}
