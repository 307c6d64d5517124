import { describe, expect, it } from "vitest";
import { quadradoCentral } from "../fotos";

describe("the photo's square", () => {
  it.each([
    [3000, 2000, { x: 500, y: 0, lado: 2000, destino: 1024 }],
    [600, 900, { x: 0, y: 150, lado: 600, destino: 600 }],
    [1024, 1024, { x: 0, y: 0, lado: 1024, destino: 1024 }],
  ])("%i×%i", (l, a, esperado) => expect(quadradoCentral(l, a)).toEqual(esperado));
});
