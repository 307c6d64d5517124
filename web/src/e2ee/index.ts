// The page's entry to the end-to-end encryption library. Every `aparelho`
// must be freed with `free()` when its guarded operation ends; the module
// frees a forgotten one when the page's garbage collector drops it.
export { carregarE2ee } from "./carregar";
export type {
  ModuloE2ee,
  ConstrutorDeAparelho,
  MensagemDeErroE2ee,
  aparelho,
  adicao,
  recebimento,
} from "../nucleo/gerado/tuq_e2ee_wasm";
