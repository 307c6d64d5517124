import { CAMINHOS_DOS_ICONES, type NomeDoIcone } from "./icones";

export interface PropsDoIcone {
  nome: NomeDoIcone;
  tamanho?: number;
  rotulo?: string;
  className?: string;
}

export function Icone({ nome, tamanho = 20, rotulo, className }: PropsDoIcone) {
  const acessivel = rotulo
    ? { role: "img" as const, "aria-label": rotulo }
    : { "aria-hidden": true as const, focusable: "false" as const };
  return (
    <svg
      width={tamanho}
      height={tamanho}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={1.75}
      strokeLinecap="round"
      strokeLinejoin="round"
      className={className}
      {...acessivel}
    >
      {rotulo ? <title>{rotulo}</title> : null}
      <path d={CAMINHOS_DOS_ICONES[nome]} />
    </svg>
  );
}
