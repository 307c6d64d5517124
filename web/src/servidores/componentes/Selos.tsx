import { Icone } from "@/fundacao/kit";
import { corDoCargo } from "@/fundacao/kit";

// The small badges the server pages share.

/** A red pill with the number ("99+" above 99), read as "{n} {rotulo}". */
export function Contador({ n, rotulo }: { n: number; rotulo: string }) {
  return (
    <span className="selo selo--contador" aria-label={`${n} ${rotulo}`} role="img">
      <span aria-hidden="true">{n > 99 ? "99+" : String(n)}</span>
    </span>
  );
}

export function AoVivo() {
  return <span className="selo selo--ao-vivo">AO VIVO</span>;
}

/** A kind: "BOT" on the action colour, any other text on the info colour. */
export function SeloDeTipo({ texto }: { texto: string }) {
  return <span className={texto === "BOT" ? "selo selo--bot" : "selo selo--info"}>{texto}</span>;
}

export function ChipDeCargo({ nome, cor }: { nome: string; cor: number | null }) {
  const hex = corDoCargo(cor);
  return (
    <span className="chip-de-cargo">
      <span className="chip-de-cargo__ponto" aria-hidden="true" style={hex ? { background: hex } : undefined} />
      {nome}
    </span>
  );
}

const IDADES = {
  adulto: "Idade verificada 18+",
  protegido: "Conta protegida (menor)",
  servidor: "Servidor 18+",
} as const;

export function SeloDeIdade({ tipo }: { tipo: keyof typeof IDADES }) {
  return (
    <span className={`selo selo--idade selo--idade-${tipo}`}>
      <Icone nome="shield" tamanho={14} />
      {IDADES[tipo]}
    </span>
  );
}

const CORES_DA_SITUACAO: Record<string, string> = {
  pendente: "aviso", entregue: "acao", agendada: "info", bloqueado: "perigo",
};

/** The state word capitalised, coloured by its meaning. */
export function ChipDeSituacao({ situacao }: { situacao: string }) {
  const cor = CORES_DA_SITUACAO[situacao] ?? "neutro";
  const texto = situacao.charAt(0).toLocaleUpperCase("pt-BR") + situacao.slice(1);
  return <span className={`selo selo--situacao selo--${cor}`}>{texto}</span>;
}
