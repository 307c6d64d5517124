// Builds the bench and runs estilos_webkit.py on it in the system's python
// (the one with PyGObject). Run inside scripts/com-servicos.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { construirBanca } from "./banca.mjs";

const AQUI = path.dirname(fileURLToPath(import.meta.url));
const pasta = await construirBanca();
try {
  const r = spawnSync(process.env.PIRELA_PYTHON ?? "/usr/bin/python3", [path.join(AQUI, "estilos_webkit.py"), pasta], { stdio: "inherit" });
  process.exitCode = r.status ?? 1;
} finally {
  fs.rmSync(pasta, { recursive: true, force: true });
}
