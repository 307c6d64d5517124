// The stand-in API's account pages that keep state: the educational record
// with its registry and postal lookups, documents and mail server (its test
// goes "pedido" and then "ok" after two reads), server invites and friend
// codes. Reachable as `api.contas`; `limpar()` empties it.
//
// What the tests steer (on the object `criarContasDeTeste` answers):
//   educacional   { situacao, razao_social, motivo, documentos, smtp }
//   cartoes       CNPJ digits -> registry card; others answer 404 with a message
//   ceps          postal-code digits -> address; others answer 404 without one
//   convites      invite code -> { nome, icone, guild }; others answer 404
//   codigos       friend code -> { resultado, nome, conta }; others answer 404

export const VERSAO_DO_TERMO = "2026-03";

export const CARTAO_ATIVO = {
  cnpj: "12345678000195", razao_social: "Escola Horizonte Ltda", nome_fantasia: "Colégio Horizonte", situacao: "ATIVA",
  matriz_ou_filial: "Matriz", data_abertura: "2004-05-06", data_situacao: "2004-05-06", motivo_situacao: "",
  situacao_especial: "", natureza_juridica: "Sociedade Empresária Limitada", porte: "ME", capital_social_centavos: 5,
  optante_simples: true, optante_mei: false, atividade_principal: { codigo: "8513900", descricao: "Ensino fundamental" },
  atividades_secundarias: [{ codigo: "8599604", descricao: "Treinamento em desenvolvimento profissional" }],
  endereco: { logradouro: "Rua das Flores", numero: "100", complemento: "", bairro: "Centro", municipio: "Curitiba", uf: "PR", cep: "80010000" },
  telefones: ["4133334444"], email: "secretaria@horizonte.edu.br", ente_federativo: "", fonte: "Receita Federal",
};

function inicial() {
  return {
    educacional: { situacao: null, razao_social: "", motivo: null, documentos: [], smtp: null, leiturasDoTeste: 0 },
    cartoes: {
      [CARTAO_ATIVO.cnpj]: CARTAO_ATIVO,
      "11222333000181": { ...CARTAO_ATIVO, cnpj: "11222333000181", razao_social: "Cursos Livres Ltda", situacao: "ativa" },
      "99888777000166": { ...CARTAO_ATIVO, cnpj: "99888777000166", razao_social: "Escola Fechada Ltda", situacao: "BAIXADA" },
    },
    ceps: { "01310100": { logradouro: "Avenida Paulista", bairro: "Bela Vista", municipio: "São Paulo", uf: "SP" } },
    convites: {},
    codigos: {},
  };
}

function tipoDosBytes(b) {
  if (b.subarray(0, 4).toString("latin1") === "%PDF") return "application/pdf";
  if (b.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]))) return "image/png";
  if (b[0] === 0xff && b[1] === 0xd8) return "image/jpeg";
  return null;
}

export function criarContasDeTeste() {
  const s = {
    ...inicial(),
    limpar() {
      Object.assign(s, inicial());
    },
    atender,
  };
  let documentos = 0;

  function atender(req, res, caminho, corpoBruto, json) {
    const m = req.method;
    const partes = caminho.split("/").filter(Boolean);
    const temToken = /^Bearer \S/.test(req.headers.authorization ?? "");
    const falha = (status, code, message) => (json(res, status, message ? { code, message } : { code }), true);
    const ok = (valor) => (json(res, 200, valor), true);
    const lerCorpo = () => {
      try {
        return JSON.parse(corpoBruto.toString("utf8") || "{}");
      } catch {
        return null;
      }
    };

    if (partes[0] === "invites" && partes.length >= 2) {
      const codigo = decodeURIComponent(partes[1]);
      const convite = s.convites[codigo];
      if (partes[2] === "preview" && m === "GET") {
        return convite ? ok({ nome: convite.nome, icone: convite.icone ?? null }) : falha(404, "UNKNOWN_INVITE");
      }
      if (partes.length === 2 && m === "POST") {
        if (!temToken) return falha(401, "UNAUTHORIZED");
        return convite ? ok({ guild: convite.guild }) : falha(404, "UNKNOWN_INVITE");
      }
      return false;
    }

    if (partes[0] === "friend-code" && partes.length === 2 && m === "POST") {
      if (!temToken) return falha(401, "UNAUTHORIZED");
      const r = s.codigos[decodeURIComponent(partes[1])];
      return r ? ok(r) : falha(404, "UNKNOWN_CODE", "Esse código venceu ou já foi usado.");
    }

    if (partes[0] === "cnpj" && partes.length === 2 && m === "GET") {
      if (!temToken) return falha(401, "UNAUTHORIZED");
      const c = s.cartoes[partes[1]];
      return c ? ok(c) : falha(404, "NAO_ENCONTRADO", "CNPJ não encontrado na Receita.");
    }
    if (partes[0] === "cep" && partes.length === 2 && m === "GET") {
      if (!temToken) return falha(401, "UNAUTHORIZED");
      const c = s.ceps[partes[1]];
      return c ? ok(c) : falha(404, "NAO_ENCONTRADO");
    }

    if (caminho === "/users/@me/educational" || caminho.startsWith("/users/@me/educational/")) {
      if (!temToken) return falha(401, "UNAUTHORIZED");
      const e = s.educacional;
      const resto = caminho.slice("/users/@me/educational".length);
      if (resto === "" && m === "GET") {
        return ok({ situacao: e.situacao, razao_social: e.razao_social, motivo: e.motivo, versao_do_termo: VERSAO_DO_TERMO, documentos: e.documentos });
      }
      if (resto === "" && m === "POST") {
        const p = lerCorpo();
        const cartao = p && s.cartoes[p.cnpj];
        if (!cartao || p.aceito !== true || p.versao_do_termo !== VERSAO_DO_TERMO || !Array.isArray(p.contatos) || p.contatos.length === 0) {
          return falha(400, "INVALID_PAYLOAD");
        }
        Object.assign(e, { situacao: "em_analise", razao_social: cartao.razao_social, motivo: null, documentos: [] });
        return ok({ situacao: e.situacao });
      }
      if (resto === "/documents" && m === "POST") {
        if (corpoBruto.length > 5 * 1024 * 1024) return falha(413, "PAYLOAD_TOO_LARGE");
        const tipo = tipoDosBytes(corpoBruto);
        if (!tipo || e.documentos.length >= 5) return falha(400, "INVALID_PAYLOAD");
        const doc = { id: `doc-${++documentos}`, tipo, tamanho: corpoBruto.length };
        e.documentos.push(doc);
        return ok(doc);
      }
      if (resto === "/smtp" && m === "GET") {
        if (e.smtp?.teste === "pedido" && ++e.leiturasDoTeste >= 2) e.smtp.teste = "ok";
        return ok(e.smtp && { ...e.smtp, senha: undefined });
      }
      if (resto === "/smtp" && m === "PUT") {
        const p = lerCorpo();
        if (!p || typeof p.host !== "string" || /^\d+(\.\d+){3}$/.test(p.host) || ![25, 465, 587, 2525].includes(p.porta)) {
          return falha(400, "INVALID_PAYLOAD");
        }
        const senha = p.senha ?? e.smtp?.senha ?? null;
        e.smtp = { host: p.host, porta: p.porta, seguranca: p.seguranca, usuario: p.usuario ?? "", senha, tem_senha: senha !== null,
          remetente: p.remetente, teste: null, motivo_do_teste: null };
        return ok({ ...e.smtp, senha: undefined });
      }
      if (resto === "/smtp/test" && m === "POST") {
        if (!e.smtp) return falha(400, "INVALID_PAYLOAD");
        e.smtp.teste = "pedido";
        e.leiturasDoTeste = 0;
        return res.writeHead(204).end(), true;
      }
    }
    return false;
  }

  return s;
}
