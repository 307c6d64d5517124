// Noise removal in the audio thread: the compiled RNNoise module arrives in
// the node's options (a worklet cannot fetch), and works on 480-sample
// frames, so input and output are buffered across the 128-sample quanta.
const QUADRO = 480;
const ESCALA = 32768;

class Ruido extends AudioWorkletProcessor {
  constructor(opcoes) {
    super();
    let memoria = null;
    const importacoes = {
      a: {
        // resize_heap and memcpy_big, the only two the module asks for.
        a: (pedido) => {
          const antes = memoria.buffer.byteLength;
          if (pedido > 2147483648) return 0;
          try {
            memoria.grow(Math.ceil((pedido - antes) / 65536));
            return 1;
          } catch {
            return 0;
          }
        },
        b: (destino, origem, n) => new Uint8Array(memoria.buffer).copyWithin(destino, origem, origem + n),
      },
    };
    const instancia = new WebAssembly.Instance(opcoes.processorOptions.modulo, importacoes);
    const x = instancia.exports;
    memoria = x.c;
    x.d();
    this.x = x;
    this.estado = x.f(0);
    this.ponteiro = x.g(QUADRO * 4);
    this.entrada = new Float32Array(QUADRO);
    this.cheios = 0;
    this.saida = new Float32Array(QUADRO * 2);
    this.prontos = 0;
    this.vivo = true;
    this.port.onmessage = (e) => {
      if (e.data === "destruir") this.destruir();
    };
  }

  destruir() {
    if (!this.vivo) return;
    this.vivo = false;
    this.x.i(this.ponteiro);
    this.x.h(this.estado);
  }

  process(entradas, saidas) {
    if (!this.vivo) return false;
    const canal = entradas[0] && entradas[0][0];
    const fora = saidas[0] && saidas[0][0];
    if (!fora) return true;
    const n = fora.length;
    if (canal) {
      for (let i = 0; i < canal.length; i++) {
        this.entrada[this.cheios++] = canal[i] * ESCALA;
        if (this.cheios === QUADRO) this.quadro();
      }
    }
    const dados = Math.min(n, this.prontos);
    fora.set(this.saida.subarray(0, dados));
    fora.fill(0, dados);
    this.saida.copyWithin(0, dados, this.prontos);
    this.prontos -= dados;
    return true;
  }

  quadro() {
    const heap = new Float32Array(this.x.c.buffer, this.ponteiro, QUADRO);
    heap.set(this.entrada);
    this.x.j(this.estado, this.ponteiro, this.ponteiro);
    const limpo = new Float32Array(this.x.c.buffer, this.ponteiro, QUADRO);
    if (this.prontos + QUADRO > this.saida.length) this.prontos = 0;
    for (let i = 0; i < QUADRO; i++) this.saida[this.prontos + i] = limpo[i] / ESCALA;
    this.prontos += QUADRO;
    this.cheios = 0;
  }
}

registerProcessor("pirela-ruido", Ruido);
