import fs from "node:fs";
import path from "node:path";
import type { ModuloE2ee } from "@/e2ee";

export const pasta = process.env.PIRELA_E2EE_GERADO ?? path.resolve(__dirname, "../../../web/src/nucleo/gerado");
export const bytesDoWasm = () => fs.readFileSync(path.join(pasta, "tuq_e2ee_wasm_bg.wasm"));

export async function carregarDireto(): Promise<ModuloE2ee> {
  const { default: criar } = await import(path.join(pasta, "tuq_e2ee_wasm.js"));
  return criar({ wasmBinary: bytesDoWasm() });
}
