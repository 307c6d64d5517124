// Run with the web project's vitest (the stand-in's ws comes from this folder):
// web/node_modules/.bin/vitest run --config tests/gateway/vitest.config.mjs
import path from "node:path";
import { fileURLToPath } from "node:url";

const aqui = path.dirname(fileURLToPath(import.meta.url));
const web = path.resolve(aqui, "../../web");

export default {
  root: aqui,
  // The WebAssembly build and the web project lie outside this folder.
  server: { fs: { allow: [path.resolve(aqui, "../..")] } },
  resolve: {
    alias: [
      { find: /^@\//, replacement: path.join(web, "src") + "/" },
      // Bare imports resolve in the web project, as its own files do.
      {
        find: /^(react|react-dom|@tanstack\/react-query|@testing-library\/react)(\/.*)?$/,
        replacement: path.join(web, "node_modules") + "/$1$2",
      },
    ],
  },
  test: {
    include: ["vitest/**/*.test.{ts,tsx}"],
    environment: "happy-dom",
    globals: true,
    testTimeout: 30000,
    env: { NEXT_PUBLIC_BASE_DA_API: "https://api.teste/api/v1" },
  },
};
