// The server search box's syntax: "tem:anexo" (or "tem:arquivo"), "de:" a
// member and "em:" a channel pick filters; every other word is the term.

export interface MembroDaBusca {
  conta: string;
  username: string;
  nome_de_exibicao: string;
  apelido?: string | null;
}

export interface CanalDaBusca {
  id: string;
  nome: string;
}

export interface FiltrosDeBusca {
  termo: string;
  comAnexo: boolean;
  autor?: string;
  canal?: string;
}

/** A name as the syntax compares it: lower case, without spaces, without a leading "@" or "#". */
export function nomeDaBusca(nome: string): string {
  return nome.toLocaleLowerCase("pt-BR").replace(/\s+/g, "").replace(/^[@#]/, "");
}

export function interpretarBusca(
  entrada: string, membros: readonly MembroDaBusca[], canais: readonly CanalDaBusca[],
): FiltrosDeBusca {
  const filtros: FiltrosDeBusca = { termo: "", comAnexo: false };
  const livres: string[] = [];
  for (const palavra of entrada.split(/\s+/).filter(Boolean)) {
    const m = /^(tem|de|em):(.+)$/i.exec(palavra);
    const tipo = m?.[1]!.toLowerCase();
    const valor = m ? nomeDaBusca(m[2]!) : "";
    if (tipo === "tem" && (valor === "anexo" || valor === "arquivo")) {
      filtros.comAnexo = true;
      continue;
    }
    if (tipo === "de" && valor !== "") {
      const achado = membros.find((p) => [p.username, p.nome_de_exibicao, p.apelido ?? ""].some((n) => n !== "" && nomeDaBusca(n) === valor));
      if (achado) {
        filtros.autor = achado.conta;
        continue;
      }
    }
    if (tipo === "em" && valor !== "") {
      const achado = canais.find((c) => nomeDaBusca(c.nome) === valor);
      if (achado) {
        filtros.canal = achado.id;
        continue;
      }
    }
    livres.push(palavra);
  }
  filtros.termo = livres.join(" ");
  return filtros;
}

/** A search runs on a term of 2 characters or more, or on no term with an attachment or author filter. */
export function buscaPronta(f: FiltrosDeBusca): boolean {
  const tamanho = [...f.termo].length;
  return tamanho >= 2 || (tamanho === 0 && (f.comAnexo || f.autor !== undefined));
}
