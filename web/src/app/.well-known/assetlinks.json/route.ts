// Ties the web origin to the companion Android app; values fixed at build time.
export const dynamic = "force-static";

const PACOTE = process.env.PIRELA_IDENTIFICADOR ?? "br.com.pirela.app";
const IMPRESSAO = process.env.PIRELA_IMPRESSAO_DO_APP ?? "";

export function GET() {
  const declaracao = [
    {
      relation: ["delegate_permission/common.handle_all_urls"],
      target: { namespace: "android_app", package_name: PACOTE, sha256_cert_fingerprints: [IMPRESSAO] },
    },
  ];
  return new Response(JSON.stringify(declaracao, null, 2) + "\n", {
    headers: { "content-type": "application/json" },
  });
}
