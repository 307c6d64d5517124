// Scripted answers of the business console for the stand-in API: a company,
// the user's own permissions as a role has them by default, and the frame's
// other reads, as rules for `api.roteiro`. A test adds its section's rules
// before these (the first matching rule answers).

const CARGOS = ["dono", "admin", "gerente", "atendente", "vendedor", "marketing", "financeiro"];

// The rights each role gets by default, as the own-permissions record says
// them: S allowed, Q only in the member's queues, A with approval.
const PADRAO = {
  "conv.ver": "SSSQQNN", "conv.responder": "SSSQQNN", "conv.atribuir": "SSSQQNN", "conv.notaInterna": "SSSSSNN",
  "conv.encerrar": "SSSQQNN", "conv.respostasRapidas": "SSSNNNN", "cliente.etiquetas": "SSSSSSN",
  "pedido.ver": "SSSQSNS", "pedido.status": "SSSQSNN", "pedido.reembolsar": "SSANNNS",
  "catalogo.editar": "SSSNANN", "catalogo.importar": "SSSNANN", "catalogo.cupons": "SSSNNSN", "modelo.criar": "SSNNNSN", "campanha.agendar": "SSANNSN",
  "contatos.ver": "SSSNNSN", "vitrine.catalogo": "SSSNNSN", "vitrine.campanha": "SSANNSN", "vitrine.metricas": "SSSNNSS",
  "conta.gateway": "SNNNNNS", "conta.integracoes": "SSNNNNN", "conta.perfil": "SSNNNNN", "conta.equipe": "SSANNNN", "conta.assinatura": "SNNNNNS",
};

/** The own-permissions record of a role; `mudar` overrides entries. */
export function permissoesDoCargo(cargo, { dois_fatores = true, mudar = {} } = {}) {
  const i = CARGOS.indexOf(cargo);
  const permissoes = {};
  for (const [chave, valores] of Object.entries(PADRAO)) {
    const v = valores[i];
    permissoes[chave] = v === "N" ? { ok: false } : { ok: true, ...(v === "Q" ? { so_nas_filas: true } : {}), ...(v === "A" ? { aprovacao: true } : {}) };
  }
  return { cargo, dois_fatores, permissoes: { ...permissoes, ...mudar } };
}

export const EMPRESA = { id: "77", nome_fantasia: "Padaria Pão Quente", cargo: "dono", verificada: true };

export function perfilDaEmpresa(extra = {}) {
  return {
    nome_fantasia: EMPRESA.nome_fantasia, cnpj_verificado_em: "2026-01-02", bloqueios: {}, plano: "pro",
    status_assinatura: "ativa", cancelar_em: null, renova_em: "2027-02-03T12:00:00Z", ...extra,
  };
}

/**
 * The frame of one company: the list, no invitations, the permissions, the
 * profile, an empty overview and nothing else of the company.
 */
export function regrasDoConsole({ empresas = [EMPRESA], convites = [], permissoes = permissoesDoCargo("dono"), perfil = perfilDaEmpresa(), visao = {} } = {}) {
  const conta = empresas[0]?.id ?? EMPRESA.id;
  return [
    { metodo: "GET", caminho: "/users/@me", corpo: { conta: "1", username: "ana", nome_de_exibicao: "Ana" } },
    { metodo: "GET", caminho: "/business", corpo: empresas },
    { metodo: "GET", caminho: "/business/invites", corpo: convites },
    { metodo: "GET", caminho: `/business/${conta}/permissions/me`, corpo: permissoes },
    { metodo: "GET", caminho: `/business/${conta}`, corpo: perfil },
    { metodo: "GET", caminho: `/business/${conta}/overview`, corpo: visao },
    { metodo: "GET", prefixo: `/business/${conta}/`, status: 404, corpo: { code: "NAO_ENCONTRADO" } },
  ];
}
