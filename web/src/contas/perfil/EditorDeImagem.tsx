"use client";
// The image editor: crop by drag, pinch and keys, zoom, turn, straighten,
// mirror, the presets and adjustments, and the sizes it will be seen at.
// Nothing leaves the device until "Aplicar"/"Concluir".
import { Dialog } from "radix-ui";
import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent, type ReactNode } from "react";
import { Abas } from "@/fundacao/kit";
import { Botao, LinhaDeAlerta } from "../componentes/Pecas";
import { desenharEdicao, falhaAoAplicar, gerarSaida, type ImagemAberta } from "./desenho";
import {
  AJUSTES, AJUSTES_INICIAIS, arrastar, EDICAO_INICIAL, FILTROS_DE_IMAGEM, girar90, LIMITE_DA_POSICAO, LIMITE_DO_ENDIREITAR,
  moverPorTecla, pincar, QUADROS, RECORTE_INICIAL, ZOOM_MAXIMO, ZOOM_MINIMO,
  type Ajuste, type Edicao, type Forma, type Medidas, type Recorte,
} from "./imagem";

export interface PropsDoEditor {
  forma: Forma;
  imagem: ImagemAberta;
  /** A failure to show at once (a refused replacement file). */
  erroDeFora?: string | null;
  estreito: boolean;
  aoTrocar: () => void;
  aoCancelar: () => void;
  /** Sends the output; answers the failure to show, or null when done. */
  aoAplicar: (saida: Blob) => Promise<string | null>;
}

const TAMANHOS_DA_PREVIA: Record<Forma, Medidas[]> = {
  avatar: [{ largura: 96, altura: 96 }, { largura: 40, altura: 40 }, { largura: 24, altura: 24 }],
  capa: [{ largura: 180, altura: 60 }, { largura: 120, altura: 40 }],
};

const MINIATURA: Record<Forma, Medidas> = { avatar: { largura: 64, altura: 64 }, capa: { largura: 96, altura: 32 } };

/** The scale the frame is shown at: the screen width minus 32 px on phones, never above 1. */
function escalaNaTela(forma: Forma, estreito: boolean): number {
  if (!estreito || typeof window === "undefined") return 1;
  return Math.min(1, (window.innerWidth - 32) / QUADROS[forma].largura);
}

function Deslizante({ rotulo, valor, min, max, unidade = "", aoMudar }: {
  rotulo: string; valor: number; min: number; max: number; unidade?: string; aoMudar: (v: number) => void;
}) {
  return (
    <label className="perfil-deslizante">
      <span className="perfil-deslizante__rotulo">{rotulo}</span>
      <input type="range" min={min} max={max} step={1} value={Math.round(valor)} aria-valuetext={`${Math.round(valor)}${unidade}`}
        onChange={(e) => aoMudar(Number(e.target.value))} />
      <span className="perfil-deslizante__valor" aria-hidden="true">{`${Math.round(valor)}${unidade}`}</span>
    </label>
  );
}

function Miniatura({ imagem, forma, filtro }: { imagem: ImagemAberta; forma: Forma; filtro: string }) {
  const tela = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (tela.current) desenharEdicao(tela.current, imagem, forma, { ...EDICAO_INICIAL, filtro }, MINIATURA[forma]);
  }, [imagem, forma, filtro]);
  return <canvas ref={tela} className="perfil-editor__miniatura" aria-hidden="true" />;
}

function Quadro({ forma, imagem, edicao, escala, aoMudarRecorte, telaRef }: {
  forma: Forma; imagem: ImagemAberta; edicao: Edicao; escala: number;
  aoMudarRecorte: (r: Partial<Recorte>) => void; telaRef: React.RefObject<HTMLCanvasElement | null>;
}) {
  const ponteiros = useRef(new Map<number, { x: number; y: number }>());
  const inicio = useRef<{ x: number; y: number; px: number; py: number; zoom: number; distancia: number } | null>(null);
  const quadro = QUADROS[forma];
  const naTela = { largura: quadro.largura * escala, altura: quadro.altura * escala };

  useEffect(() => {
    if (telaRef.current) desenharEdicao(telaRef.current, imagem, forma, edicao, quadro);
  }, [imagem, forma, edicao, quadro, telaRef]);

  function recomecar() {
    const pts = [...ponteiros.current.values()];
    if (pts.length === 0) {
      inicio.current = null;
      return;
    }
    const [a, b] = pts;
    inicio.current = {
      x: edicao.recorte.x, y: edicao.recorte.y, px: a!.x, py: a!.y, zoom: edicao.recorte.zoom,
      distancia: b ? Math.hypot(b.x - a!.x, b.y - a!.y) : 0,
    };
  }

  function descer(e: PointerEvent<HTMLDivElement>) {
    e.currentTarget.setPointerCapture?.(e.pointerId);
    ponteiros.current.set(e.pointerId, { x: e.clientX, y: e.clientY });
    recomecar();
  }
  function mover(e: PointerEvent<HTMLDivElement>) {
    if (!ponteiros.current.has(e.pointerId) || !inicio.current) return;
    ponteiros.current.set(e.pointerId, { x: e.clientX, y: e.clientY });
    const pts = [...ponteiros.current.values()];
    if (pts.length >= 2) {
      const d = Math.hypot(pts[1]!.x - pts[0]!.x, pts[1]!.y - pts[0]!.y);
      aoMudarRecorte({ zoom: pincar(inicio.current.zoom, inicio.current.distancia, d) });
    } else {
      aoMudarRecorte(arrastar(inicio.current, pts[0]!.x - inicio.current.px, pts[0]!.y - inicio.current.py, naTela));
    }
  }
  function subir(e: PointerEvent<HTMLDivElement>) {
    ponteiros.current.delete(e.pointerId);
    recomecar();
  }
  function tecla(e: KeyboardEvent<HTMLDivElement>) {
    const novo = moverPorTecla(edicao.recorte, e.key, e.shiftKey);
    if (!novo) return;
    e.preventDefault();
    aoMudarRecorte(novo);
  }

  return (
    <div className={`perfil-editor__quadro perfil-editor__quadro--${forma}`} style={{ width: naTela.largura, height: naTela.altura }}
      role="application" tabIndex={0} aria-label="Quadro de recorte. Arraste a imagem ou use as setas."
      onPointerDown={descer} onPointerMove={mover} onPointerUp={subir} onPointerCancel={subir} onKeyDown={tecla}>
      <canvas ref={telaRef} className="perfil-editor__tela" style={{ width: naTela.largura, height: naTela.altura }} />
      <div className="perfil-editor__grade" aria-hidden="true">
        {Array.from({ length: 9 }, (_, i) => <span key={i} />)}
      </div>
    </div>
  );
}

function ComoVaiAparecer({ forma, fonte, versao }: { forma: Forma; fonte: React.RefObject<HTMLCanvasElement | null>; versao: Edicao }) {
  const telas = useRef<(HTMLCanvasElement | null)[]>([]);
  useEffect(() => {
    const origem = fonte.current;
    if (!origem) return;
    TAMANHOS_DA_PREVIA[forma].forEach((t, i) => {
      const tela = telas.current[i];
      if (!tela) return;
      tela.width = t.largura * 2;
      tela.height = t.altura * 2;
      tela.getContext("2d")?.drawImage(origem, 0, 0, tela.width, tela.height);
    });
  }, [forma, fonte, versao]);
  return (
    <section className="perfil-editor__aparencia" aria-labelledby="perfil-como-vai">
      <h3 id="perfil-como-vai">Como vai aparecer</h3>
      <div className="perfil-editor__tamanhos">
        {TAMANHOS_DA_PREVIA[forma].map((t, i) => (
          <canvas key={i} ref={(el) => { telas.current[i] = el; }} aria-label={`${t.largura}×${t.altura}`} role="img"
            className={forma === "avatar" ? "perfil-editor__redondo" : undefined} style={{ width: t.largura, height: t.altura }} />
        ))}
      </div>
    </section>
  );
}

export function EditorDeImagem({ forma, imagem, erroDeFora, estreito, aoTrocar, aoCancelar, aoAplicar }: PropsDoEditor) {
  const [edicao, setEdicao] = useState<Edicao>(EDICAO_INICIAL);
  const [erro, setErro] = useState<string | null>(null);
  const [aplicando, setAplicando] = useState(false);
  const [ferramenta, setFerramenta] = useState(estreito ? "recortar" : "filtros");
  const tela = useRef<HTMLCanvasElement>(null);
  const escala = escalaNaTela(forma, estreito);
  const titulo = forma === "avatar" ? "Editar foto de perfil" : "Editar capa";

  // A new file starts a new crop.
  const [imagemVista, setImagemVista] = useState(imagem);
  if (imagemVista !== imagem) {
    setImagemVista(imagem);
    setEdicao((e) => ({ ...e, recorte: RECORTE_INICIAL }));
  }

  const mudarRecorte = (r: Partial<Recorte>) => setEdicao((e) => ({ ...e, recorte: { ...e.recorte, ...r } }));
  const mudarAjuste = (id: Ajuste, v: number) => setEdicao((e) => ({ ...e, ajustes: { ...e.ajustes, [id]: v } }));

  async function aplicar() {
    if (aplicando) return;
    setAplicando(true);
    setErro(null);
    try {
      const saida = await gerarSaida(imagem, forma, edicao);
      const falha = await aoAplicar(saida);
      if (falha) setErro(falha);
    } catch (e) {
      setErro(falhaAoAplicar(e));
    } finally {
      setAplicando(false);
    }
  }

  const recortar: ReactNode = (
    <div className="perfil-editor__ferramentas">
      <Deslizante rotulo="Zoom" valor={edicao.recorte.zoom} min={ZOOM_MINIMO} max={ZOOM_MAXIMO} unidade="%" aoMudar={(zoom) => mudarRecorte({ zoom })} />
      <Deslizante rotulo="Endireitar" valor={edicao.recorte.endireitar} min={-LIMITE_DO_ENDIREITAR} max={LIMITE_DO_ENDIREITAR} unidade="°"
        aoMudar={(endireitar) => mudarRecorte({ endireitar })} />
      <p className="perfil-nota">Posição — ou arraste a imagem:</p>
      <Deslizante rotulo="Horizontal" valor={edicao.recorte.x} min={-LIMITE_DA_POSICAO} max={LIMITE_DA_POSICAO} aoMudar={(x) => mudarRecorte({ x })} />
      <Deslizante rotulo="Vertical" valor={edicao.recorte.y} min={-LIMITE_DA_POSICAO} max={LIMITE_DA_POSICAO} aoMudar={(y) => mudarRecorte({ y })} />
      <div className="perfil-editor__botoes">
        <Botao variante="secundario" onClick={() => mudarRecorte({ giro: girar90(edicao.recorte.giro) })}>Girar 90°</Botao>
        <Botao variante="secundario" aria-pressed={edicao.recorte.espelhar} onClick={() => mudarRecorte({ espelhar: !edicao.recorte.espelhar })}>Espelhar</Botao>
        <Botao variante="secundario" onClick={() => mudarRecorte({ x: 0, y: 0 })}>Centralizar</Botao>
        <Botao variante="secundario" onClick={() => setEdicao(EDICAO_INICIAL)}>Desfazer tudo</Botao>
      </div>
    </div>
  );

  const filtros: ReactNode = (
    <div className="perfil-editor__ferramentas">
      <div className="perfil-editor__filtros" role="group" aria-label="Filtros">
        {FILTROS_DE_IMAGEM.map((f) => (
          <button key={f.id} type="button" className="perfil-editor__filtro" aria-pressed={edicao.filtro === f.id}
            onClick={() => setEdicao((e) => ({ ...e, filtro: f.id }))}>
            <Miniatura imagem={imagem} forma={forma} filtro={f.id} />
            <span>{f.nome}</span>
          </button>
        ))}
      </div>
      <Deslizante rotulo="Intensidade" valor={edicao.intensidade} min={0} max={100} unidade="%"
        aoMudar={(intensidade) => setEdicao((e) => ({ ...e, intensidade }))} />
    </div>
  );

  const ajustes: ReactNode = (
    <div className="perfil-editor__ferramentas">
      {AJUSTES.map((a) => (
        <Deslizante key={a.id} rotulo={a.nome} valor={edicao.ajustes[a.id]} min={a.min} max={a.max} aoMudar={(v) => mudarAjuste(a.id, v)} />
      ))}
      <Botao variante="secundario" onClick={() => setEdicao((e) => ({ ...e, ajustes: AJUSTES_INICIAIS }))}>Redefinir ajustes</Botao>
    </div>
  );

  const quadro = <Quadro forma={forma} imagem={imagem} edicao={edicao} escala={escala} aoMudarRecorte={mudarRecorte} telaRef={tela} />;
  const falha = erro ?? erroDeFora ?? null;

  if (estreito) {
    return (
      <Dialog.Root open onOpenChange={(aberto) => { if (!aberto && !aplicando) aoCancelar(); }}>
        <Dialog.Portal>
          <Dialog.Content className="perfil-editor perfil-editor--cheio" aria-describedby={undefined}>
            <header className="perfil-editor__topo">
              <Botao variante="link" onClick={aoCancelar} disabled={aplicando}>Cancelar</Botao>
              <Dialog.Title className="perfil-editor__titulo">{titulo}</Dialog.Title>
              <Botao variante="principal" ocupado={aplicando} textoOcupado="Salvando…" onClick={() => void aplicar()}>Concluir</Botao>
            </header>
            {quadro}
            {falha ? <LinhaDeAlerta>{falha}</LinhaDeAlerta> : null}
            <Abas rotulo="Ferramentas" valor={ferramenta} aoMudar={setFerramenta} abas={[
              { valor: "recortar", rotulo: "Recortar", conteudo: recortar },
              { valor: "filtros", rotulo: "Filtros", conteudo: filtros },
              { valor: "ajustes", rotulo: "Ajustes", conteudo: ajustes },
            ]} />
          </Dialog.Content>
        </Dialog.Portal>
      </Dialog.Root>
    );
  }

  return (
    <Dialog.Root open onOpenChange={(aberto) => { if (!aberto && !aplicando) aoCancelar(); }}>
      <Dialog.Portal>
        <Dialog.Overlay className="dialogo__fundo" />
        <Dialog.Content className="dialogo perfil-editor" aria-describedby={undefined}>
          <header className="dialogo__topo">
            <Dialog.Title className="dialogo__titulo">{titulo}</Dialog.Title>
            <Dialog.Close className="dialogo__fechar" aria-label="Fechar">×</Dialog.Close>
          </header>
          <div className="perfil-editor__corpo">
            <div className="perfil-editor__esquerda">
              {quadro}
              {recortar}
            </div>
            <div className="perfil-editor__direita">
              <Abas rotulo="Ferramentas" valor={ferramenta} aoMudar={setFerramenta} abas={[
                { valor: "filtros", rotulo: "Filtros", conteudo: filtros },
                { valor: "ajustes", rotulo: "Ajustes", conteudo: ajustes },
              ]} />
              <ComoVaiAparecer forma={forma} fonte={tela} versao={edicao} />
            </div>
          </div>
          {falha ? <LinhaDeAlerta>{falha}</LinhaDeAlerta> : null}
          <footer className="dialogo__rodape">
            <Botao variante="secundario" onClick={aoTrocar} disabled={aplicando}>Trocar imagem</Botao>
            <Botao variante="secundario" onClick={aoCancelar} disabled={aplicando}>Cancelar</Botao>
            <Botao variante="principal" ocupado={aplicando} textoOcupado="Salvando…" onClick={() => void aplicar()}>Aplicar</Botao>
          </footer>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
