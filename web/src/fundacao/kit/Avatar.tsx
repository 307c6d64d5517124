import { imagemDoAvatar } from "./avatares";
import { corDaSemente, iniciais } from "./cores";
import { ROTULOS_DA_PRESENCA, type Presenca } from "./presenca";

export interface PropsDoAvatar {
  nome: string;
  tamanho?: number;
  presenca?: Presenca | null;
  falando?: boolean;
  fundo?: string;
  semente?: string;
  imagem?: string | null;
  className?: string;
}

const CORES_DA_PRESENCA: Record<Presenca, string> = {
  online: "var(--presence-online)",
  ausente: "var(--presence-idle)",
  "nao-perturbe": "var(--presence-dnd)",
  offline: "var(--presence-offline)",
};

function Selo({ presenca, lado, fundo }: { presenca: Presenca; lado: number; fundo: string }) {
  const cor = CORES_DA_PRESENCA[presenca];
  const fundoVar = `var(--${fundo})`;
  return (
    <svg width={lado} height={lado} viewBox="0 0 26 26" aria-hidden="true" focusable="false"
         style={{ position: "absolute", right: -3, bottom: -3 }}>
      <circle cx="13" cy="13" r="13" fill={fundoVar} />
      {presenca === "online" && <circle cx="13" cy="13" r="10" fill={cor} />}
      {presenca === "ausente" && (
        <path d="M13 3a10 10 0 1 0 10 10 7 7 0 1 1-10-10z" fill={cor} />
      )}
      {presenca === "nao-perturbe" && (
        <>
          <circle cx="13" cy="13" r="10" fill={cor} />
          <rect x="7" y="11" width="12" height="4" rx="2" fill={fundoVar} />
        </>
      )}
      {presenca === "offline" && <circle cx="13" cy="13" r="7" fill="none" stroke={cor} strokeWidth="5" />}
    </svg>
  );
}

export function Avatar({
  nome, tamanho = 40, presenca, falando, fundo = "bg-sidebar", semente, imagem, className,
}: PropsDoAvatar) {
  const figura = imagemDoAvatar(imagem);
  const rotulo = presenca ? `${nome}, ${ROTULOS_DA_PRESENCA[presenca]}` : nome;
  const ladoDoSelo = Math.max(8, Math.round(0.3 * tamanho)) + 6;
  const fonte = tamanho <= 32 ? 10 : tamanho >= 72 ? Math.round(tamanho * 0.36) : 13;
  return (
    <span
      role="img"
      aria-label={rotulo}
      className={[className, falando ? "anel-de-fala" : ""].filter(Boolean).join(" ") || undefined}
      style={{ position: "relative", display: "inline-block", width: tamanho, height: tamanho, borderRadius: "50%", flex: "none" }}
    >
      {figura ? (
        // eslint-disable-next-line @next/next/no-img-element
        <img
          src={figura.src}
          alt=""
          width={tamanho}
          height={tamanho}
          loading="lazy"
          decoding="async"
          style={{ borderRadius: "50%", background: figura.fundo, display: "block", objectFit: "cover" }}
        />
      ) : (
        <span
          aria-hidden="true"
          style={{
            display: "flex", alignItems: "center", justifyContent: "center",
            width: "100%", height: "100%", borderRadius: "50%",
            background: semente ? corDaSemente(semente) : "var(--bg-hover)",
            color: semente ? "var(--qz-on-girino)" : "var(--text)",
            fontSize: fonte, fontWeight: 700, lineHeight: 1,
          }}
        >
          {iniciais(nome)}
        </span>
      )}
      {presenca ? <Selo presenca={presenca} lado={ladoDoSelo} fundo={fundo} /> : null}
    </span>
  );
}
