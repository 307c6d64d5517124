"use client";
// The approving device's side of pairing.
import { useMutation, useQuery } from "@tanstack/react-query";
import Link from "next/link";
import { useEffect, useRef, useState } from "react";
import { Icone } from "@/fundacao/kit";
import { useSessao } from "@/fundacao/sessao";
import { aprovarPareamento, lerPedidoDePareamento } from "../api";
import { useFragmento } from "../ganchos";
import { codigoDoTexto } from "../regras";
import { Botao, CartaoCentral, Campo, LinhaDeAlerta } from "./Pecas";

export const TENTATIVAS_DO_LEITOR = 600;
export const INTERVALO_DO_LEITOR_MS = 200;

interface Detector {
  detect(fonte: HTMLVideoElement): Promise<{ rawValue: string }[]>;
}
type ConstrutorDeDetector = new (opcoes: { formats: string[] }) => Detector;

function construtorDeDetector(): ConstrutorDeDetector | null {
  const c = (globalThis as { BarcodeDetector?: ConstrutorDeDetector }).BarcodeDetector;
  return typeof c === "function" ? c : null;
}

const esperar = (ms: number) => new Promise((ok) => setTimeout(ok, ms));

/** Camera reader and pasted link; hands over the first code it can take. */
function Leitor({ aoLer }: { aoLer: (codigo: string) => void }) {
  const [temDetector, setTemDetector] = useState(false);
  const [lendo, setLendo] = useState(false);
  const [falhaDaCamera, setFalhaDaCamera] = useState<string | null>(null);
  const [texto, setTexto] = useState("");
  const [erroDoTexto, setErroDoTexto] = useState<string | null>(null);
  const video = useRef<HTMLVideoElement>(null);
  const ativo = useRef(true);

  useEffect(() => {
    setTemDetector(construtorDeDetector() !== null);
    ativo.current = true;
    return () => {
      ativo.current = false;
    };
  }, []);

  const ler = async () => {
    const Construtor = construtorDeDetector();
    if (!Construtor || lendo) return;
    setFalhaDaCamera(null);
    let fluxo: MediaStream;
    try {
      fluxo = await navigator.mediaDevices.getUserMedia({ video: { facingMode: "environment" } });
    } catch (erro) {
      const mensagem = erro instanceof Error ? erro.message : "";
      setFalhaDaCamera(mensagem || "A câmera não abriu.");
      return;
    }
    setLendo(true);
    let achado: string | null = null;
    try {
      const detector = new Construtor({ formats: ["qr_code"] });
      if (video.current) {
        try {
          video.current.srcObject = fluxo;
          await video.current.play();
        } catch {
          // the detector still reads whatever frames the element shows
        }
      }
      for (let i = 0; i < TENTATIVAS_DO_LEITOR && achado === null && ativo.current; i++) {
        try {
          const lidos = video.current ? await detector.detect(video.current) : [];
          for (const l of lidos) {
            achado = codigoDoTexto(l.rawValue);
            if (achado !== null) break;
          }
        } catch {
          // a frame that could not be read counts as a miss
        }
        if (achado === null) await esperar(INTERVALO_DO_LEITOR_MS);
      }
    } finally {
      for (const trilha of fluxo.getTracks()) trilha.stop();
      if (video.current) video.current.srcObject = null;
      if (ativo.current) setLendo(false);
    }
    if (!ativo.current) return;
    if (achado !== null) aoLer(achado);
    else setFalhaDaCamera("Não achei o código. Aproxime a câmera do QR e tente de novo.");
  };

  return (
    <div className="contas-leitor">
      <p>Para entrar no Pirela num computador, abra lá a tela de entrar e leia o QR daqui.</p>
      {temDetector ? (
        <>
          <video ref={video} className="contas-leitor__video" hidden={!lendo} muted playsInline />
          <Botao ocupado={lendo} onClick={() => void ler()}>Ler o QR code</Botao>
          {falhaDaCamera ? <LinhaDeAlerta>{falhaDaCamera}</LinhaDeAlerta> : null}
        </>
      ) : (
        <p>Use a câmera do celular para ler o QR: ela abre esta página com o código.</p>
      )}
      <form className="contas-formulario" noValidate onSubmit={(e) => {
        e.preventDefault();
        const codigo = codigoDoTexto(texto);
        if (codigo === null) {
          setErroDoTexto("Isso não parece um código do Pirela.");
          return;
        }
        setErroDoTexto(null);
        aoLer(codigo);
      }}>
        <Campo rotulo="Ou cole o link do código" value={texto} erro={erroDoTexto} autoComplete="off"
          onChange={(e) => setTexto(e.target.value)} />
        <Botao type="submit" variante="secundario">Continuar</Botao>
      </form>
    </div>
  );
}

function Pedido({ acesso, codigo }: { acesso: string; codigo: string }) {
  const pedido = useQuery({
    queryKey: ["pedido-de-pareamento", codigo],
    queryFn: () => lerPedidoDePareamento(acesso, codigo),
    retry: false,
    staleTime: Infinity,
    refetchOnReconnect: false,
  });
  const aprovacao = useMutation({ mutationFn: () => aprovarPareamento(acesso, codigo) });
  const [recusado, setRecusado] = useState(false);

  if (pedido.isPending) return <p>Conferindo o código…</p>;
  if (pedido.isError) return <LinhaDeAlerta>{pedido.error.message}</LinhaDeAlerta>;
  if (aprovacao.isSuccess) {
    return <p>Pronto. O outro aparelho entrou na sua conta. Você vê e encerra as sessões em Segurança e privacidade › Conta e sessões.</p>;
  }
  if (recusado) return <p>Nada foi liberado. Se você não reconhece esse pedido, ignore o QR.</p>;
  return (
    <div className="contas-pedido">
      <p className="contas-pedido__pergunta">Entrar na sua conta neste aparelho?</p>
      <p className="contas-pedido__aparelho">
        <Icone nome="desktop" tamanho={22} />
        <span>{pedido.data.dispositivo}</span>
        <span className="contas-pedido__plataforma">{`· ${pedido.data.plataforma}`}</span>
      </p>
      <p className="contas-aviso contas-aviso--atencao">Confirme só se foi você que abriu o Pirela nesse aparelho agora.</p>
      <div className="contas-pedido__botoes">
        <Botao ocupado={aprovacao.isPending} onClick={() => aprovacao.mutate()}>Confirmar entrada</Botao>
        <Botao variante="secundario" disabled={aprovacao.isPending} motivo="Em andamento…" onClick={() => setRecusado(true)}>Não fui eu</Botao>
      </div>
      {aprovacao.isError ? <LinhaDeAlerta>{aprovacao.error.message}</LinhaDeAlerta> : null}
    </div>
  );
}

export function PaginaParear() {
  const { situacao, acesso } = useSessao();
  const fragmento = useFragmento();
  const [lido, setLido] = useState<string | null>(null);
  // A code the reader delivered wins over the fragment.
  const codigo = lido ?? (fragmento !== "" ? fragmento : null);

  let corpo;
  if (situacao === "verificando") corpo = <p>Carregando…</p>;
  else if (situacao === "fora" || acesso === null) {
    corpo = (
      <>
        <p>Para liberar outro aparelho, entre na sua conta aqui primeiro.</p>
        <Link href="/entrar" className="contas-botao contas-botao--principal">Entrar</Link>
      </>
    );
  } else if (codigo === null) corpo = <Leitor aoLer={setLido} />;
  else corpo = <Pedido key={codigo} acesso={acesso} codigo={codigo} />;

  return (
    <CartaoCentral titulo="Aparelhos conectados">
      {corpo}
      <p className="contas-rodape"><Link href={situacao === "fora" ? "/entrar" : "/"}>Voltar ao Pirela</Link></p>
    </CartaoCentral>
  );
}
