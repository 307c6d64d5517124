// The engine as the pages reach it, bundled for the browser tests, with the
// library itself for the benchmark's bare encrypt/decrypt.
import * as motor from "@/e2ee";

const g = globalThis as unknown as Record<string, unknown>;
g.motor = motor;
g.pronto = true;
