import { afterEach, describe, expect, it, vi } from "vitest";
import { abrir_microfone } from "../microfone";

function capturaFalsa(trilhas = 1) {
  const pedidos: MediaStreamConstraints[] = [];
  const paradas: string[] = [];
  const getUserMedia = vi.fn(async (c: MediaStreamConstraints) => {
    pedidos.push(c);
    const lista = Array.from({ length: trilhas }, (_, i) => ({ kind: "audio", id: `t${i}`, stop: () => paradas.push(`t${i}`) }));
    return { getAudioTracks: () => lista, getTracks: () => lista } as unknown as MediaStream;
  });
  vi.stubGlobal("navigator", { ...navigator, mediaDevices: { getUserMedia } });
  return { pedidos, paradas };
}

describe("the microphone pipeline", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it("asks for the device as an ideal and the browser's suppressor only in its own mode", async () => {
    vi.stubGlobal("AudioWorkletNode", undefined);
    const casos: [Parameters<typeof abrir_microfone>[0], string | null, string, boolean][] = [
      ["navegador", "mic-2", "navegador", true],
      ["desligada", null, "desligada", false],
      // Without AudioWorklet RNNoise gives way to the browser's suppressor.
      ["pirela", "mic-3", "navegador", true],
    ];
    for (const [modo, dispositivo, emUso, supressor] of casos) {
      const c = capturaFalsa();
      const m = await abrir_microfone(modo, dispositivo);
      expect(m.emUso).toBe(emUso);
      const audio = c.pedidos[0]!.audio as MediaTrackConstraints;
      expect(audio).toMatchObject({ echoCancellation: true, autoGainControl: true, noiseSuppression: supressor });
      expect(audio.deviceId).toEqual(dispositivo ? { ideal: dispositivo } : undefined);
      expect(c.pedidos[0]!.video).toBe(false);
      m.parar();
      expect(c.paradas).toEqual(["t0"]);
    }
  });

  it("falls back to the browser's suppressor when the RNNoise module is missing", async () => {
    class NoFalso {}
    vi.stubGlobal("AudioWorkletNode", NoFalso);
    const fechados: number[] = [];
    vi.stubGlobal(
      "AudioContext",
      class {
        state = "running";
        audioWorklet = { addModule: async () => {} };
        close = async () => void fechados.push(1);
      },
    );
    vi.stubGlobal("fetch", async () => new Response("", { status: 404 }));
    const c = capturaFalsa();
    const m = await abrir_microfone("pirela", null);
    expect(m.emUso).toBe("navegador");
    expect(c.pedidos.map((p) => (p.audio as MediaTrackConstraints).noiseSuppression)).toEqual([false, true]);
    expect(c.paradas).toEqual(["t0"]); // the first capture was released
    expect(fechados).toEqual([1]);
  });

  it('fails with "sem trilha de áudio" when the capture has no audio', async () => {
    capturaFalsa(0);
    await expect(abrir_microfone("desligada", null)).rejects.toThrow("sem trilha de áudio");
  });
});
