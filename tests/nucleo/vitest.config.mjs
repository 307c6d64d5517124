// Run with the web project's vitest (tests/nucleo has no node_modules of its
// own): web/node_modules/.bin/vitest run --config tests/nucleo/vitest.config.mjs
import path from "node:path";
import { fileURLToPath } from "node:url";

const aqui = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(aqui, "../../web");

export default {
  root: aqui,
  resolve: {
    alias: [
      { find: /^@\//, replacement: path.join(web, "src") + "/" },
      // Bare imports of the tests resolve in the web project, as its own files do.
      { find: /^(react|react-dom|zod)(\/.*)?$/, replacement: path.join(web, "node_modules") + "/$1$2" },
    ],
  },
  test: {
    include: ["vitest/**/*.test.ts"],
    environment: "node",
    globals: true,
    // Loading the WebAssembly build takes seconds on a loaded machine.
    testTimeout: 30000,
    env: { NEXT_PUBLIC_BASE_DA_API: "https://api.teste/api/v1" },
  },
};
