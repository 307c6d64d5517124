"use client";
// Section "Verificação de idade": the status, the ways to verify, the band
// table and the CPF-and-selfie dialog.
import { useQueryClient } from "@tanstack/react-query";
import Link from "next/link";
import { useEffect, useRef, useState } from "react";
import { enderecoDaSecao } from "@/fundacao/layout";
import { useSessao } from "@/fundacao/sessao";
import { mensagemDoCampo } from "@/nucleo";
import { Botao, Campo, LinhaDeAlerta } from "../componentes/Pecas";
import { useEstreito } from "../ganchos";
import * as api from "./api";
import { chavesDasConfiguracoes, useIdade } from "./consultas";
import { Dialogo, FalhaDaSecao } from "./Pecas";
import { formatarData, lerFaixa, MEIOS_DE_VERIFICACAO, ROTULOS_DA_FAIXA, tabelaDasFaixas, verificarNascimento, type Selo } from "./regras";
import { capturarQuadrado, abrirCameraFrontal } from "./selfie";

const CLASSE_DO_SELO: Record<Selo, string> = {
  Permitido: "config-selo config-selo--sim",
  "Com responsável": "config-selo config-selo--responsavel",
  Oculto: "config-selo config-selo--nao",
};

function TabelaDasFaixas() {
  return (
    <section aria-labelledby="tabela-das-faixas" className="config-cartao">
      <h3 id="tabela-das-faixas">O que cada faixa etária pode fazer</h3>
      <div className="config-tabela-rolagem">
        <table className="config-tabela">
          <thead>
            <tr><th scope="col">Recurso</th><th scope="col">13–15 anos</th><th scope="col">16–17 anos</th><th scope="col">18+ verificado</th></tr>
          </thead>
          <tbody>
            {tabelaDasFaixas().map((linha) => (
              <tr key={linha.recurso}>
                <th scope="row">{linha.recurso}</th>
                {linha.celulas.map((c, i) => (
                  <td key={i}>
                    <span className={CLASSE_DO_SELO[c.selo]}>{c.selo}</span>
                    {c.texto ? <span className="config-tabela__texto">{c.texto}</span> : null}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className="config-nota">{"\"Com responsável\" é o padrão para menores: fica restrito até o responsável vinculado liberar. Menores de 13 anos não podem criar conta."}</p>
    </section>
  );
}

type Passo = "dados" | "selfie";

/**
 * CPF, birth date and selfie live only in this dialog's state: they go in
 * the request body and are gone when it closes.
 */
function DialogoDaSelfie({ aoFechar }: { aoFechar: () => void }) {
  const { acesso } = useSessao();
  const cliente = useQueryClient();
  const estreito = useEstreito();
  const [passo, setPasso] = useState<Passo>("dados");
  const [cpf, setCpf] = useState("");
  const [nascimento, setNascimento] = useState("");
  const [consentimento, setConsentimento] = useState(false);
  const [erros, setErros] = useState<{ cpf?: string; nascimento?: string; consentimento?: string }>({});
  const [foto, setFoto] = useState<string | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const [enviando, setEnviando] = useState(false);
  const [temCamera, setTemCamera] = useState(false);
  const video = useRef<HTMLVideoElement>(null);
  const fluxo = useRef<MediaStream | null>(null);
  // Each open or reset of the dialog is a new generation; a camera that opens
  // for an old one is stopped at once.
  const geracao = useRef(0);

  const pararCamera = () => {
    fluxo.current?.getTracks().forEach((t) => t.stop());
    fluxo.current = null;
    setTemCamera(false);
  };

  useEffect(() => () => {
    geracao.current += 1;
    fluxo.current?.getTracks().forEach((t) => t.stop());
    fluxo.current = null;
  }, []);

  useEffect(() => {
    if (video.current && fluxo.current && video.current.srcObject !== fluxo.current) {
      video.current.srcObject = fluxo.current;
      void video.current.play().catch(() => undefined);
    }
  });

  const ligarCamera = async () => {
    const minha = ++geracao.current;
    setErro(null);
    try {
      const novo = await abrirCameraFrontal();
      if (minha !== geracao.current) {
        novo.getTracks().forEach((t) => t.stop());
        return;
      }
      fluxo.current = novo;
      setTemCamera(true);
      setPasso("selfie");
    } catch {
      if (minha === geracao.current) setErro("Preciso da câmera para a selfie. Libere nas permissões do site.");
    }
  };

  const continuar = async () => {
    const novos: typeof erros = {};
    const doCpf = await mensagemDoCampo("cpf", cpf);
    if (doCpf) novos.cpf = doCpf;
    const data = verificarNascimento(nascimento);
    if (!data.ok) novos.nascimento = data.erro;
    if (!consentimento) novos.consentimento = "É preciso concordar para verificar pela selfie.";
    setErros(novos);
    if (Object.keys(novos).length === 0) await ligarCamera();
  };

  const tirar = () => {
    if (!video.current) return;
    setFoto(capturarQuadrado(video.current));
  };

  const verificar = async () => {
    if (!foto || !acesso) return;
    pararCamera();
    setEnviando(true);
    setErro(null);
    try {
      await api.verificarPorDocumento(acesso, cpf, nascimento, foto);
      await cliente.invalidateQueries({ queryKey: chavesDasConfiguracoes.idade });
      aoFechar();
    } catch (e) {
      setErro(api.mensagemDaApi(e) ?? "Não consegui verificar agora. Tente de novo.");
      setEnviando(false);
    }
  };

  return (
    <Dialogo titulo="Verificar com CPF e selfie" aoFechar={aoFechar} podeFechar={!enviando} telaCheiaNoCelular={estreito}
      descricao="A selfie é comparada com a foto da sua CNH na base oficial (Serpro). Guardamos só a faixa etária e a data — nunca o CPF, a data de nascimento ou a imagem.">
      {passo === "dados" ? (
        <form className="contas-formulario" noValidate onSubmit={(e) => {
          e.preventDefault();
          void continuar();
        }}>
          <Campo rotulo="CPF" inputMode="numeric" autoComplete="off" value={cpf} erro={erros.cpf} onChange={(e) => setCpf(e.target.value)} />
          <Campo rotulo="Data de nascimento" type="date" value={nascimento} erro={erros.nascimento}
            onChange={(e) => setNascimento(e.target.value)} />
          <label className="config-consentimento">
            <input type="checkbox" checked={consentimento} onChange={(e) => setConsentimento(e.target.checked)}
              aria-invalid={erros.consentimento ? true : undefined} />
            <span>Concordo com o uso da minha selfie (dado biométrico) só para conferir minha idade, enviada ao Serpro e descartada em seguida. Posso usar outro meio se preferir — quem tem menos de 18 anos é verificado pelo responsável.</span>
          </label>
          {erros.consentimento ? <p className="contas-campo__erro">{erros.consentimento}</p> : null}
          {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
          <Botao type="submit">Continuar para a selfie</Botao>
        </form>
      ) : (
        <div className="config-selfie">
          {foto ? (
            // eslint-disable-next-line @next/next/no-img-element
            <img className="config-selfie__quadro" src={`data:image/jpeg;base64,${foto}`} alt="Sua selfie" />
          ) : (
            <video ref={video} className="config-selfie__quadro config-selfie__espelho" autoPlay playsInline muted aria-label="Imagem da câmera" />
          )}
          <p>De frente, com boa luz, sem óculos escuros nem boné.</p>
          {erro ? <LinhaDeAlerta>{erro}</LinhaDeAlerta> : null}
          {foto ? (
            <div className="config-acoes">
              <Botao variante="secundario" disabled={enviando} motivo="Verificando…" onClick={() => {
                setFoto(null);
                setErro(null);
                if (!temCamera) void ligarCamera();
              }}>{enviando ? "Verificando…" : "Tirar outra"}</Botao>
              <Botao ocupado={enviando} textoOcupado="Verificando…" onClick={() => void verificar()}>Verificar</Botao>
            </div>
          ) : (
            <Botao disabled={!temCamera} motivo="A câmera ainda não abriu." onClick={tirar}>Tirar selfie</Botao>
          )}
        </div>
      )}
    </Dialogo>
  );
}

export function SecaoIdade({ de }: { de: string | null }) {
  const idade = useIdade();
  const [dialogo, setDialogo] = useState(false);
  const cabecalho = (
    <header className="config-cabecalho">
      <h2>Verificação de idade</h2>
      <p>A idade define quais recursos ficam disponíveis. Guardamos o mínimo: a faixa etária, o meio e a data — nunca o documento ou a imagem.</p>
    </header>
  );
  if (idade.isPending) return <>{cabecalho}<p role="status">Carregando…</p></>;
  if (idade.isError) {
    return <>{cabecalho}<FalhaDaSecao texto="Não consegui carregar sua verificação. Tente de novo em instantes." aoTentar={() => void idade.refetch()} /></>;
  }
  const registro = idade.data;
  const verificada = !registro.precisa_verificar;
  const faixa = lerFaixa(registro.faixa);
  const meio = registro.meio ? (MEIOS_DE_VERIFICACAO[registro.meio] ?? registro.meio) : null;
  const linha = verificada && meio && registro.verificada_em
    ? `Via ${meio} em ${formatarData(registro.verificada_em)}. Guardamos só a faixa etária e a data.`
    : "Enquanto a idade não for verificada, a conta fica no modo protegido: as regras de 13 a 15 anos, sem precisar de responsável." +
      (registro.verificacao_por_cpf ? "" : " A verificação ainda não está disponível neste ambiente.");
  return (
    <>
      {cabecalho}
      <section aria-labelledby="estado-da-idade" className={`config-cartao${verificada ? " config-cartao--ok" : ""}`}>
        <h3 id="estado-da-idade">{verificada ? `Idade verificada · faixa ${ROTULOS_DA_FAIXA[faixa].idade}` : "Idade ainda não verificada"}</h3>
        <p>{linha}</p>
      </section>
      <section aria-labelledby="como-verificar" className="config-cartao">
        <h3 id="como-verificar">Como verificar</h3>
        <div className="config-colunas">
          <div className="config-grupo">
            <h4>CPF e selfie</h4>
            <p>Para quem tem 18 anos ou mais. A selfie é comparada com a foto da CNH na base oficial (Serpro) e descartada; guardamos só a faixa e a data.</p>
            {registro.verificacao_por_cpf
              ? <Botao onClick={() => setDialogo(true)}>Verificar com CPF e selfie</Botao>
              : <p className="config-nota">Ainda não disponível</p>}
          </div>
          <div className="config-grupo">
            <h4>Pelo responsável</h4>
            <p>Para quem tem de 13 a 17 anos, que quase nunca tem CNH: o responsável, com a idade verificada, confirma a sua no vínculo de Supervisão parental.</p>
            <Link href={enderecoDaSecao("supervisao", de)}>Ir para Supervisão parental</Link>
          </div>
        </div>
        <p className="config-nota">Autodeclaração (“tenho 18 anos”) não é aceita, conforme o ECA Digital (Lei 15.211/2025).</p>
      </section>
      <TabelaDasFaixas />
      {dialogo ? <DialogoDaSelfie aoFechar={() => setDialogo(false)} /> : null}
    </>
  );
}
