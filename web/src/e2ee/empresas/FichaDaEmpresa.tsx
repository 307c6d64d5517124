"use client";
// The company's card: who it is, its hours, and what the customer lets it
// receive (the phone number, promotions), with blocking.
import { useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { Botao, Dialogo, Interruptor } from "@/fundacao/kit";
import { DialogoDeDenuncia } from "@/servidores";
import { useEscolhaNaFicha, useFichaDaEmpresa, type EscolhaNaFicha } from "./ganchos";
import { textoDoEndereco, textoDosHorarios } from "./regras";

export function FichaDaEmpresa({ empresa, aoFechar }: { empresa: string; aoFechar: () => void }) {
  const ficha = useFichaDaEmpresa(empresa);
  const escolha = useEscolhaNaFicha(empresa);
  const [bloqueio, setBloqueio] = useState(false);
  const [denuncia, setDenuncia] = useState(false);
  const f = ficha.data;
  const escolher = (e: EscolhaNaFicha, depois?: () => void) =>
    escolha.mutate(e, { onSuccess: () => { setBloqueio(false); depois?.(); } });

  // Blocking and reporting: once blocked, the card gives way to the report dialog.
  if (denuncia && f) {
    return <DialogoDeDenuncia alvo={{ tipo: "empresa", id: empresa, nome: f.nome_fantasia }} aoFechar={aoFechar} />;
  }

  return (
    <Dialogo aberto aoMudar={(a) => { if (!a) aoFechar(); }} titulo={f?.nome_fantasia ?? "Empresa"} className="ficha-da-empresa">
      {ficha.isPending ? <p role="status">Carregando a empresa…</p> : null}
      {ficha.isError ? <p role="alert">{explicarFalha(ficha.error, "abrir a conversa")}</p> : null}
      {f ? (
        <div className="ficha">
          <p className="ficha__handle">{`@${f.handle}`}</p>
          <p>{`${f.verificada ? "Empresa verificada" : "Empresa"}${f.cnpj ? ` · CNPJ ${f.cnpj}` : ""}`}</p>
          {f.horarios.length > 0 ? <p className="ficha__horarios">{textoDosHorarios(f.horarios)}</p> : null}
          {f.endereco ? <p className="ficha__endereco">{textoDoEndereco(f.endereco)}</p> : null}
          <section className="ficha__privacidade" aria-labelledby="ficha-recebe">
            <h3 id="ficha-recebe">O que esta empresa recebe</h3>
            <p>Ela vê o que você manda nesta conversa e os pedidos que você fizer. Seu número e promoções só com a sua escolha, e você muda quando quiser.</p>
            <Interruptor
              rotulo="Compartilhar meu número"
              marcado={f.compartilha_numero}
              aoMudar={(sim) => escolher({ tipo: "compartilhar", sim })}
              indisponivel={!f.tem_numero ? "Você ainda não tem número de celular na conta." : escolha.isPending ? "Salvando a escolha" : null}
              dica={!f.tem_numero ? "Você ainda não tem número de celular na conta." : undefined}
            />
            {f.protegido ? (
              <p>Contas protegidas não recebem promoções.</p>
            ) : (
              <Interruptor
                rotulo="Receber promoções"
                marcado={f.marketing === "opt-in"}
                aoMudar={(aceito) => escolher({ tipo: "marketing", aceito })}
                indisponivel={f.bloqueada ? "Empresa bloqueada" : escolha.isPending ? "Salvando a escolha" : null}
              />
            )}
          </section>
          {f.bloqueada ? (
            <section className="ficha__bloqueio">
              <p>Você bloqueou esta empresa: ela não manda mais promoções nem mensagens.</p>
              <Botao ocupado={escolha.isPending} onClick={() => escolher({ tipo: "bloquear", sim: false })}>Desbloquear empresa</Botao>
            </section>
          ) : bloqueio ? (
            <section className="ficha__bloqueio" aria-label="Bloquear e denunciar empresa">
              <Botao className="botao--perigosa" ocupado={escolha.isPending} onClick={() => escolher({ tipo: "bloquear", sim: true })}>Bloquear</Botao>
              <Botao className="botao--perigosa" ocupado={escolha.isPending} onClick={() => escolher({ tipo: "bloquear", sim: true }, () => setDenuncia(true))}>Bloquear e denunciar</Botao>
              <Botao onClick={() => setBloqueio(false)}>Voltar</Botao>
            </section>
          ) : (
            <Botao className="botao--perigosa" onClick={() => setBloqueio(true)}>Bloquear e denunciar empresa</Botao>
          )}
          {escolha.isError ? <p role="alert" className="linha-de-alerta">{explicarFalha(escolha.error, "guardar a escolha")}</p> : null}
        </div>
      ) : null}
    </Dialogo>
  );
}
