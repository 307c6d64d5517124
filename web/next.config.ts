import type { NextConfig } from "next";

// Fingerprint of the Android app's signing certificate, published in
// /.well-known/assetlinks.json; fixed at build time.
const impressaoDoApp =
  process.env.PIRELA_IMPRESSAO_DO_APP ??
  "3A:1F:9C:47:D2:6B:08:E5:71:AC:34:9E:F0:52:B8:6D:17:C3:4A:E9:05:8B:D6:72:1E:A4:3C:F8:90:5D:27:B1";
if (!/^([0-9A-F]{2}:){31}[0-9A-F]{2}$/.test(impressaoDoApp)) {
  throw new Error("PIRELA_IMPRESSAO_DO_APP: 32 bytes as colon-separated upper-case hex pairs");
}

const config: NextConfig = {
  output: "export",
  // A fixed id keeps two clean builds byte-identical, so the per-page
  // script hashes of the embedded store stay stable.
  generateBuildId: async () => "izqCCWsq0K0zmd9vFqFkx",
  images: { unoptimized: true },
  poweredByHeader: false,
  reactStrictMode: true,
  env: {
    PIRELA_IMPRESSAO_DO_APP: impressaoDoApp,
    PIRELA_IDENTIFICADOR: process.env.PIRELA_IDENTIFICADOR ?? "br.com.pirela.app",
    NEXT_PUBLIC_BASE_DA_API: process.env.NEXT_PUBLIC_BASE_DA_API ?? "https://pirela.com.br/api/v1",
    NEXT_PUBLIC_ENDERECO_DO_GATEWAY:
      process.env.NEXT_PUBLIC_ENDERECO_DO_GATEWAY ?? "wss://gateway.pirela.com.br/gateway",
  },
};

export default config;
