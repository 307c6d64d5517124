import { defineConfig } from "vitest/config";
import path from "node:path";

export default defineConfig({
  resolve: { alias: { "@": path.resolve(import.meta.dirname, "src") } },
  test: {
    environment: "happy-dom",
    include: ["src/**/*.test.{ts,tsx}"],
    setupFiles: ["./src/fundacao/testes/preparar.ts"],
    testTimeout: 30_000,
    env: { NEXT_PUBLIC_BASE_DA_API: "https://api.teste/api/v1" },
  },
});
