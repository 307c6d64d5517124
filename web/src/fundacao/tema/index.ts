export { definirTema, temaAtual, SCRIPT_DO_TEMA, type Tema } from "./tema";
export { useTema } from "./useTema";
