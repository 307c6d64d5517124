"use client";
// The profile's counted fields.
import { contar, cortar } from "./regras";

export function Contador({ n, max, aviso }: { n: number; max: number; aviso?: number }) {
  const alerta = aviso !== undefined && n > aviso;
  return <span className={`perfil-contador${alerta ? " perfil-contador--aviso" : ""}`} aria-live="polite">{`${n}/${max}`}</span>;
}

interface PropsDoCampo {
  id: string;
  rotulo: string;
  valor: string;
  max: number;
  aoMudar: (v: string) => void;
  placeholder?: string;
  dica?: string;
  erro?: string;
  aviso?: number;
  linhas?: number;
}

export function CampoContado({ id, rotulo, valor, max, aoMudar, placeholder, dica, erro, aviso, linhas }: PropsDoCampo) {
  const descrito = [dica ? `${id}-dica` : "", erro ? `${id}-erro` : ""].filter(Boolean).join(" ") || undefined;
  const comum = {
    id, value: valor, placeholder, "aria-invalid": erro ? true : undefined, "aria-describedby": descrito,
    onChange: (e: React.ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) => aoMudar(cortar(e.target.value, max)),
  };
  return (
    <div className="contas-campo perfil-campo">
      <label htmlFor={id}>{rotulo}</label>
      {linhas ? <textarea rows={linhas} {...comum} /> : <input {...comum} />}
      <Contador n={contar(valor)} max={max} aviso={aviso} />
      {dica ? <p id={`${id}-dica`} className="contas-campo__dica">{dica}</p> : null}
      {erro ? <p id={`${id}-erro`} className="contas-campo__erro" role="alert">{erro}</p> : null}
    </div>
  );
}
