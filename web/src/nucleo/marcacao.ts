// The markup tree the library answers (one node kind per "tipo").
export type NoDeMarcacao =
  | { tipo: "texto"; dados: string }
  | { tipo: "negrito" | "italico" | "riscado" | "sublinhado" | "subtexto" | "citacao" | "spoiler"; dados: NoDeMarcacao[] }
  | { tipo: "titulo"; dados: { nivel: 1 | 2 | 3; filhos: NoDeMarcacao[] } }
  | { tipo: "lista"; dados: { ordenada: boolean; itens: NoDeMarcacao[][] } }
  | { tipo: "codigo"; dados: string }
  | { tipo: "bloco"; dados: { lingua: string | null; codigo: string } }
  | { tipo: "link"; dados: { texto: string; url: string } }
  | { tipo: "mencao" | "mencao_papel" | "mencao_canal" | "emoji"; dados: string }
  | { tipo: "quebra_de_linha" };

export const LIMITE_DO_CACHE_DE_MARCACAO = 2000;

/** Page-wide cache of parsed texts, oldest insertion evicted first. */
export class CacheDeMarcacao {
  private readonly textos = new Map<string, NoDeMarcacao[]>();

  constructor(private readonly limite = LIMITE_DO_CACHE_DE_MARCACAO) {}

  marcar(texto: string, analisar: ((texto: string) => NoDeMarcacao[]) | null): NoDeMarcacao[] | null {
    const guardado = this.textos.get(texto);
    if (guardado) return guardado;
    if (!analisar) return null;
    const nos = analisar(texto);
    if (this.textos.size >= this.limite) {
      const maisAntigo = this.textos.keys().next();
      if (!maisAntigo.done) this.textos.delete(maisAntigo.value);
    }
    this.textos.set(texto, nos);
    return nos;
  }

  get tamanho(): number {
    return this.textos.size;
  }
}
