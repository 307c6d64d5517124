// Run with the web project's vitest (tests/e2ee has no node_modules of its
// own): web/node_modules/.bin/vitest run --config tests/e2ee/vitest.config.mjs
import path from "node:path";
import { fileURLToPath } from "node:url";

const aqui = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(aqui, "../../web");

export default {
  root: aqui,
  resolve: { alias: [{ find: /^@\//, replacement: path.join(web, "src") + "/" }] },
  test: {
    include: ["vitest/**/*.test.ts"],
    environment: "node",
    globals: true,
    // Loading the WebAssembly build takes seconds on a loaded machine.
    testTimeout: 30000,
  },
};
