// The page's depth check on gateway frames, the same rule as the client core's.
import { cabeNaProfundidade, PROFUNDIDADE_MAXIMA } from "@/gateway/jsonDeFora";

const aninhado = (n: number) => "[".repeat(n) + "]".repeat(n);

it.each([
  { caso: "a scalar has no depth", texto: "5", limite: 0, cabe: true },
  { caso: "[] is one level", texto: "[]", limite: 1, cabe: true },
  { caso: "objects count like arrays", texto: '{"a":{"b":[]}}', limite: 2, cabe: false },
  { caso: "brackets inside a text are no nesting", texto: '"[[[{{{"', limite: 0, cabe: true },
  { caso: "an escaped quote does not end the text", texto: '["\\"[[[", "\\\\"]', limite: 1, cabe: true },
  { caso: "after an escaped backslash the text ends", texto: '["\\\\", [[]]]', limite: 2, cabe: false },
  { caso: "at the limit", texto: aninhado(PROFUNDIDADE_MAXIMA), limite: PROFUNDIDADE_MAXIMA, cabe: true },
  { caso: "one past the limit", texto: aninhado(PROFUNDIDADE_MAXIMA + 1), limite: PROFUNDIDADE_MAXIMA, cabe: false },
  { caso: "100,000 deep", texto: aninhado(100_000), limite: PROFUNDIDADE_MAXIMA, cabe: false },
])("$caso", ({ texto, limite, cabe }) => {
  expect(cabeNaProfundidade(texto, limite)).toBe(cabe);
});
