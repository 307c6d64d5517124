import { afterEach, describe, expect, it, vi } from "vitest";
import { tocarTom } from "../tons";

describe("call tones", () => {
  afterEach(() => {
    tocarTom(null);
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("repeats ringing every 2 s without restarting it, and chimes the end once", () => {
    vi.useFakeTimers();
    const notas: number[] = [];
    const parametro = () => ({ value: 0, setValueAtTime() {}, linearRampToValueAtTime() {} });
    vi.stubGlobal(
      "AudioContext",
      class {
        state = "running";
        currentTime = 0;
        destination = {};
        createOscillator() {
          const o = { type: "", frequency: { value: 0 }, connect: (x: unknown) => x, start: () => notas.push(o.frequency.value), stop() {} };
          return o;
        }
        createGain() {
          return { gain: parametro(), connect: (x: unknown) => x };
        }
      },
    );
    tocarTom("tocando");
    expect(notas).toEqual([659.25, 880, 659.25, 880]);
    tocarTom("tocando");
    vi.advanceTimersByTime(1_999);
    expect(notas).toHaveLength(4);
    vi.advanceTimersByTime(1);
    expect(notas).toHaveLength(8);
    notas.length = 0;
    tocarTom("terminada");
    vi.advanceTimersByTime(10_000);
    expect(notas).toEqual([880, 659.25, 523.25]);
    notas.length = 0;
    tocarTom("chamando");
    vi.advanceTimersByTime(5_000);
    expect(notas).toEqual([425, 425]);
  });
});
