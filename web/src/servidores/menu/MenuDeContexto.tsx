"use client";
import { DropdownMenu } from "radix-ui";
import { useCallback, useEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type PointerEvent, type ReactNode } from "react";
import { Icone } from "@/fundacao/kit";
import { DeslizanteDoMenu } from "./DeslizanteDoMenu";
import { FolhaDoMenu } from "./FolhaDoMenu";
import {
  LARGURA_DO_MENU, PRESSAO_LONGA_MS, TELA_ESTREITA, posicaoDoMenu, saiuDaPressao, type ItemDoMenu,
} from "./itens";

export interface PropsDoMenuDeContexto {
  /** The menu's name for assistive technology. */
  rotulo: string;
  itens: ItemDoMenu[];
  /** Shown above the items (an avatar and a name, for instance). */
  cabecalho?: ReactNode;
  /** Whether a plain click opens it too. */
  abrirNoClique?: boolean;
  children: ReactNode;
}

type Aberto = { modo: "flutuante"; x: number; y: number; altura: number } | { modo: "folha" };

function estreita(): boolean {
  return typeof window.matchMedia === "function" && window.matchMedia(TELA_ESTREITA).matches;
}

/**
 * Wraps its children and opens a menu on a right click, a long press, the
 * menu key or Shift+F10 (and a click when asked): floating at the pointer on
 * wide screens, a bottom sheet on narrow ones.
 */
export function MenuDeContexto({ rotulo, itens, cabecalho, abrirNoClique, children }: PropsDoMenuDeContexto) {
  const [aberto, setAberto] = useState<Aberto | null>(null);
  const devolverFoco = useRef<HTMLElement | null>(null);
  const pressao = useRef<{ x: number; y: number; relogio: ReturnType<typeof setTimeout> } | null>(null);
  const engolirClique = useRef(false);

  const abrir = useCallback((x: number, y: number) => {
    devolverFoco.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    if (estreita()) {
      setAberto({ modo: "folha" });
      return;
    }
    const p = posicaoDoMenu(x, y, itens.length, { largura: window.innerWidth, altura: window.innerHeight });
    setAberto({ modo: "flutuante", ...p });
  }, [itens.length]);

  const fechar = useCallback(() => setAberto(null), []);

  // A floating menu closes on any scroll and on a resize of the window.
  useEffect(() => {
    if (aberto?.modo !== "flutuante") return;
    const aoRolar = (e: Event) => {
      if (e.target instanceof Node && document.querySelector(".menu-flutuante")?.contains(e.target)) return;
      fechar();
    };
    window.addEventListener("scroll", aoRolar, true);
    window.addEventListener("resize", fechar);
    return () => {
      window.removeEventListener("scroll", aoRolar, true);
      window.removeEventListener("resize", fechar);
    };
  }, [aberto?.modo, fechar]);

  const cancelarPressao = () => {
    if (pressao.current) clearTimeout(pressao.current.relogio);
    pressao.current = null;
  };
  useEffect(() => cancelarPressao, []);

  const eventos = {
    onContextMenu: (e: MouseEvent) => {
      e.preventDefault();
      if (aberto) return;
      abrir(e.clientX, e.clientY);
    },
    onPointerDown: (e: PointerEvent) => {
      if (e.pointerType !== "touch" && e.pointerType !== "pen") return;
      cancelarPressao();
      const { clientX: x, clientY: y } = e;
      pressao.current = {
        x, y,
        relogio: setTimeout(() => {
          pressao.current = null;
          engolirClique.current = true;
          navigator.vibrate?.(12);
          abrir(x, y);
        }, PRESSAO_LONGA_MS),
      };
    },
    onPointerMove: (e: PointerEvent) => {
      const p = pressao.current;
      if (p && saiuDaPressao(p.x, p.y, e.clientX, e.clientY)) cancelarPressao();
    },
    onPointerUp: cancelarPressao,
    onPointerCancel: cancelarPressao,
    onClickCapture: (e: MouseEvent) => {
      // The click that ends a long press is not a click on the item.
      if (engolirClique.current) {
        engolirClique.current = false;
        e.preventDefault();
        e.stopPropagation();
      }
    },
    onClick: (e: MouseEvent) => {
      if (abrirNoClique && !aberto) abrir(e.clientX, e.clientY);
    },
    onKeyDown: (e: KeyboardEvent) => {
      if (e.key === "ContextMenu" || (e.key === "F10" && e.shiftKey)) {
        e.preventDefault();
        const caixa = (e.target as HTMLElement).getBoundingClientRect();
        abrir(caixa.left, caixa.bottom);
      }
    },
  };

  const aoFechar = () => {
    setAberto(null);
    const alvo = devolverFoco.current;
    devolverFoco.current = null;
    if (alvo?.isConnected) requestAnimationFrame(() => alvo.focus());
  };

  return (
    <>
      <div className="menu-alvo" {...eventos}>{children}</div>
      {aberto?.modo === "flutuante" ? (
        <MenuFlutuante rotulo={rotulo} itens={itens} cabecalho={cabecalho} x={aberto.x} y={aberto.y} altura={aberto.altura} aoFechar={aoFechar} />
      ) : null}
      {aberto?.modo === "folha" ? <FolhaDoMenu rotulo={rotulo} itens={itens} cabecalho={cabecalho} aoFechar={aoFechar} /> : null}
    </>
  );
}

function TextoIndisponivel({ motivo }: { motivo: string | null | undefined }) {
  return motivo ? <span className="sr-only">{` Indisponível: ${motivo}`}</span> : null;
}

function ItensFlutuantes({ itens }: { itens: ItemDoMenu[] }) {
  return (
    <>
      {itens.map((item, i) => {
        switch (item.tipo) {
          case "separador":
            return item.titulo ? (
              <DropdownMenu.Label key={i} className="menu-titulo">{item.titulo}</DropdownMenu.Label>
            ) : (
              <DropdownMenu.Separator key={i} className="menu-separador" />
            );
          case "nota":
            return (
              <div key={i} className="menu-nota"><Icone nome="shield" tamanho={16} /><span>{item.texto}</span></div>
            );
          case "deslizante":
            return <DeslizanteDoMenu key={i} item={item} />;
          case "submenu":
            return <SubmenuFlutuante key={i} item={item} />;
          default:
            return <AcaoFlutuante key={i} item={item} />;
        }
      })}
    </>
  );
}

function AcaoFlutuante({ item }: { item: Extract<ItemDoMenu, { tipo?: "acao" }> }) {
  const classes = ["menu-item", item.perigosa ? "menu-item--perigosa" : ""].filter(Boolean).join(" ");
  const conteudo = (
    <>
      <span className="menu-item__marca">
        {item.marcada !== undefined ? (
          <DropdownMenu.ItemIndicator><Icone nome="check" tamanho={16} /></DropdownMenu.ItemIndicator>
        ) : item.icone ? <Icone nome={item.icone} tamanho={16} /> : null}
      </span>
      <span className="menu-item__rotulo">{item.rotulo}</span>
      <TextoIndisponivel motivo={item.indisponivel} />
    </>
  );
  if (item.marcada !== undefined) {
    return (
      <DropdownMenu.CheckboxItem className={classes} checked={item.marcada} disabled={Boolean(item.indisponivel)}
        title={item.indisponivel ?? undefined} onSelect={item.fazer}>
        {conteudo}
      </DropdownMenu.CheckboxItem>
    );
  }
  return (
    <DropdownMenu.Item className={classes} disabled={Boolean(item.indisponivel)} title={item.indisponivel ?? undefined}
      onSelect={item.fazer}>
      {conteudo}
    </DropdownMenu.Item>
  );
}

function SubmenuFlutuante({ item }: { item: Extract<ItemDoMenu, { tipo: "submenu" }> }) {
  const [aberto, setAberto] = useState(false);
  const gatilho = useRef<HTMLDivElement>(null);
  return (
    <DropdownMenu.Sub open={aberto} onOpenChange={setAberto}>
      <DropdownMenu.SubTrigger ref={gatilho} className="menu-item"
        onKeyDown={(e) => {
          if (e.key === "Enter") {
            e.preventDefault();
            setAberto(true);
          }
        }}>
        <span className="menu-item__marca">{item.icone ? <Icone nome={item.icone} tamanho={16} /> : null}</span>
        <span className="menu-item__rotulo">{item.rotulo}</span>
        <Icone nome="chevron" tamanho={16} className="menu-item__seta" />
      </DropdownMenu.SubTrigger>
      <DropdownMenu.Portal>
        <DropdownMenu.SubContent className="menu-flutuante" loop collisionPadding={8} sideOffset={2}
          aria-label={item.rotulo}
          onEscapeKeyDown={(e) => {
            // Escape in a submenu goes back to its parent.
            e.preventDefault();
            setAberto(false);
            gatilho.current?.focus();
          }}>
          <ItensFlutuantes itens={item.itens} />
        </DropdownMenu.SubContent>
      </DropdownMenu.Portal>
    </DropdownMenu.Sub>
  );
}

function MenuFlutuante({ rotulo, itens, cabecalho, x, y, altura, aoFechar }: {
  rotulo: string; itens: ItemDoMenu[]; cabecalho?: ReactNode; x: number; y: number; altura: number; aoFechar: () => void;
}) {
  return (
    <DropdownMenu.Root open onOpenChange={(a) => !a && aoFechar()}>
      <DropdownMenu.Trigger asChild>
        <span className="menu-ancora" aria-hidden="true" tabIndex={-1} style={{ left: x, top: y }} />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className="menu-flutuante" aria-label={rotulo} loop side="bottom" align="start"
          sideOffset={0} avoidCollisions={false} style={{ width: LARGURA_DO_MENU, maxHeight: altura }}
          onCloseAutoFocus={(e) => e.preventDefault()}>
          {cabecalho ? <div className="menu-cabecalho">{cabecalho}</div> : null}
          <ItensFlutuantes itens={itens} />
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
