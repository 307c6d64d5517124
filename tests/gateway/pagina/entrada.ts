// The page of the browser tests: the real client core (WebAssembly) under
// the real connection shell, steered from the test through `window.gw`.
import criarNucleo from "#nucleo";
import { ConexaoDoGateway, type AvisoDoGateway } from "../../../web/src/gateway/ConexaoDoGateway";

interface Painel {
  avisos: AvisoDoGateway[];
  conexao: ConexaoDoGateway | null;
  abrir(gateway: string, api: string, semente: string): Promise<void>;
}

const gw: Painel = {
  avisos: [],
  conexao: null,
  async abrir(gateway, api, semente) {
    const bytes = await (await fetch("/tuq_client_wasm_bg.wasm")).arrayBuffer();
    const modulo = await criarNucleo({ wasmBinary: bytes });
    const interno = new modulo.cliente(BigInt(semente));
    const nucleo = { despachar: (e: unknown) => JSON.parse(interno.despachar(JSON.stringify(e))) as unknown[] };
    this.conexao = new ConexaoDoGateway(nucleo, { gateway, api }, (a) => this.avisos.push(a));
  },
};

(globalThis as unknown as { gw: Painel }).gw = gw;
