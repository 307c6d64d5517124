"use client";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect, useRef, useState } from "react";
import { explicarFalha } from "@/fundacao/api";
import { AreaDeTexto, Botao, Icone, Interruptor, type NomeDoIcone } from "@/fundacao/kit";
import { useToast } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { testarAutomod, type RegraDoAutomod, type ResultadoDoAutomod } from "@/nucleo";
import * as api from "../configuracoes/api";
import { CabecalhoDaSecao, Leitura } from "../configuracoes/comum";
import { falhaDosTermos, termosDoTexto } from "../configuracoes/regras";

export const REGRAS_DO_AUTOMOD: readonly { regra: RegraDoAutomod; titulo: string; descricao: string; acoes: string[]; icone: NomeDoIcone }[] = [
  {
    regra: "risco_infantil", titulo: "Risco a crianças e adolescentes", icone: "shield",
    descricao: "Detecta aliciamento, risco de vida e o padrão de adulto procurando vários menores. Escala para a equipe de segurança da plataforma, que revisa com prioridade.",
    acoes: ["Escalar à equipe de segurança", "Preservar evidência"],
  },
  {
    regra: "dados_pessoais", titulo: "Dados pessoais expostos", icone: "id",
    descricao: "Oculta CPF, CNPJ, RG, telefone, cartão e dados bancários publicados nos canais (LGPD).",
    acoes: ["Ocultar o trecho"],
  },
  {
    regra: "links", titulo: "Links encurtados", icone: "link",
    descricao: "Encurtadores escondem o destino, que é o que o golpe quer esconder. O autor é avisado para colar o endereço completo.",
    acoes: ["Recusar envio"],
  },
  {
    regra: "termos", titulo: "Ofensas e discurso de ódio (PT-BR)", icone: "text",
    descricao: "Os termos da moderação abaixo são recusados no envio. O classificador da plataforma analisa todas as mensagens depois, com revisão humana.",
    acoes: ["Recusar envio"],
  },
  {
    regra: "spam_de_mencoes", titulo: "Spam de menções", icone: "megaphone",
    descricao: "Mais de 5 menções (pessoas, cargos ou @everyone) em uma mensagem.",
    acoes: ["Recusar envio"],
  },
  {
    regra: "rajada", titulo: "Proteção contra invasão (raid)", icone: "people",
    descricao: "Quando muitas contas entram em poucos minutos, o servidor passa a exigir verificação por uma hora.",
    acoes: ["Elevar verificação", "Registrar na auditoria"],
  },
];

const OBRIGATORIA = "Obrigatória pela plataforma";

interface Formulario {
  ligadas: Record<string, boolean>;
  termos: string;
}

function formularioDe(c: api.ConfiguracaoDoAutoMod): Formulario {
  const ligadas: Record<string, boolean> = {};
  for (const r of c.regras) ligadas[r.regra] = r.ligada || r.obrigatoria === true;
  return { ligadas, termos: c.termos.join("\n") };
}

function mesmo(a: Formulario, b: Formulario): boolean {
  return REGRAS_DO_AUTOMOD.every((r) => Boolean(a.ligadas[r.regra]) === Boolean(b.ligadas[r.regra]))
    && termosDoTexto(a.termos).join("\n") === termosDoTexto(b.termos).join("\n");
}

/** "Testar uma mensagem": runs the client core's test on every change; a blank text shows nothing. */
function TesteDaMensagem({ ligadas, termos }: { ligadas: RegraDoAutomod[]; termos: string[] }) {
  const [texto, setTexto] = useState("");
  const [resultado, setResultado] = useState<ResultadoDoAutomod | null>(null);
  const vez = useRef(0);
  const chave = JSON.stringify([texto, ligadas, termos]);
  useEffect(() => {
    const minha = ++vez.current;
    if (texto.trim() === "") {
      setResultado(null);
      return;
    }
    testarAutomod(texto, ligadas, termos).then(
      (r) => minha === vez.current && setResultado(r),
      () => minha === vez.current && setResultado(null),
    );
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [chave]);
  const estilo = resultado?.nivel === "ok" ? "bem" : resultado?.nivel === "aviso" ? "aviso" : "recusa";
  return (
    <section className="servidor-bloco" aria-labelledby="automod-teste">
      <h3 id="automod-teste">Testar uma mensagem</h3>
      <AreaDeTexto rotulo="Mensagem de teste" dica="Digite um texto para ver como o AutoMod reage. Nada é enviado." rows={2}
        value={texto} onChange={(e) => setTexto(e.target.value)} />
      <div role="status" aria-live="polite" className="automod-resultado">
        {resultado ? (
          <>
            <p className={`automod-resultado__frase automod-resultado__frase--${estilo}`}>{resultado.frase}</p>
            {resultado.texto !== undefined ? <p>{`Ficaria: ${resultado.texto}`}</p> : null}
          </>
        ) : null}
      </div>
    </section>
  );
}

function Formulario({ servidor, configuracao }: { servidor: string; configuracao: api.ConfiguracaoDoAutoMod }) {
  const { acesso } = useSessao();
  const toast = useToast();
  const clienteDeDados = useQueryClient();
  const guardado = formularioDe(configuracao);
  const [form, setForm] = useState<Formulario>(guardado);
  const obrigatorias = new Set(configuracao.regras.filter((r) => r.obrigatoria).map((r) => r.regra));
  const termos = termosDoTexto(form.termos);
  const erroDosTermos = falhaDosTermos(termos);
  const ligadas = REGRAS_DO_AUTOMOD.map((r) => r.regra).filter((r) => form.ligadas[r] || obrigatorias.has(r));
  const salvar = useMutation({
    mutationFn: () => api.salvarAutomod(acesso!, servidor, ligadas, termos),
    onSuccess: (nova) => {
      if (nova) clienteDeDados.setQueryData(["automod", servidor], nova);
      toast("AutoMod salvo.");
    },
    onError: (e) => toast(explicarFalha(e, "salvar o AutoMod")),
  });
  const motivo = mesmo(form, guardado) ? "Nada mudou desde a última vez que salvou." : erroDosTermos;
  return (
    <>
      <ul className="automod-regras">
        {REGRAS_DO_AUTOMOD.map((r) => {
          const travada = obrigatorias.has(r.regra);
          return (
            <li key={r.regra} className="automod-regra">
              <Icone nome={r.icone} tamanho={22} />
              <div className="automod-regra__corpo">
                <Interruptor rotulo={r.titulo} dica={r.descricao} marcado={travada || Boolean(form.ligadas[r.regra])}
                  indisponivel={travada ? OBRIGATORIA : null}
                  aoMudar={(l) => setForm((f) => ({ ...f, ligadas: { ...f.ligadas, [r.regra]: l } }))} />
                <ul className="automod-regra__acoes">
                  {r.acoes.map((a) => <li key={a} className="chip">{a}</li>)}
                  {travada ? <li className="chip">{OBRIGATORIA}</li> : null}
                </ul>
                {r.regra === "termos" ? (
                  <AreaDeTexto rotulo="Termos da moderação" rows={3} value={form.termos} erro={erroDosTermos}
                    dica="Um por linha. Maiúsculas e acentos não importam; vale a palavra inteira."
                    onChange={(e) => {
                      const termos = e.target.value;
                      setForm((f) => ({ ...f, termos }));
                    }} />
                ) : null}
              </div>
            </li>
          );
        })}
      </ul>
      <Botao variante="principal" indisponivel={motivo} ocupado={salvar.isPending} onClick={() => salvar.mutate()}>Salvar</Botao>
      <TesteDaMensagem ligadas={ligadas} termos={termos} />
    </>
  );
}

export function SecaoAutomod({ servidor }: { servidor: string }) {
  const { acesso } = useSessao();
  const configuracao = useQuery({ queryKey: ["automod", servidor], queryFn: () => api.automod(acesso!, servidor), enabled: Boolean(acesso) });
  return (
    <section className="servidor-secao">
      <CabecalhoDaSecao titulo="AutoMod em português"
        texto="Regras automáticas que entendem o português do Brasil. Casos graves sempre vão para revisão humana." />
      <Leitura consultas={[configuracao]} oQue="o AutoMod" verbo="abrir o AutoMod">
        {() => <Formulario key={JSON.stringify(configuracao.data)} servidor={servidor} configuracao={configuracao.data!} />}
      </Leitura>
    </section>
  );
}
