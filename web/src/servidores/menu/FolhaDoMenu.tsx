"use client";
import { useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { Drawer } from "vaul";
import { Icone } from "@/fundacao/kit";
import { DeslizanteDoMenu } from "./DeslizanteDoMenu";
import type { ItemDoMenu } from "./itens";

const ACIONAVEL = "[data-acionavel]:not([aria-disabled='true'])";

/** Arrows move over the actionable items, wrapping; the rest is the caller's. */
function moverFoco(e: KeyboardEvent<HTMLElement>): boolean {
  if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return false;
  e.preventDefault();
  const itens = [...e.currentTarget.querySelectorAll<HTMLElement>(ACIONAVEL)];
  if (itens.length === 0) return true;
  const atual = itens.indexOf(document.activeElement as HTMLElement);
  const passo = e.key === "ArrowDown" ? 1 : -1;
  const proximo = atual < 0 ? (passo > 0 ? 0 : itens.length - 1) : (atual + passo + itens.length) % itens.length;
  itens[proximo]!.focus();
  return true;
}

function Lista({ itens, aoFechar, aoAbrirSubmenu }: {
  itens: ItemDoMenu[]; aoFechar: () => void; aoAbrirSubmenu: (item: Extract<ItemDoMenu, { tipo: "submenu" }>) => void;
}) {
  return (
    <div role="menu" className="folha-menu__lista"
      onKeyDown={(e) => {
        if (moverFoco(e)) return;
        const alvo = document.activeElement as HTMLElement | null;
        if ((e.key === "ArrowRight" || e.key === "Enter") && alvo?.dataset.submenu !== undefined) {
          e.preventDefault();
          alvo.click();
        }
      }}>
      {itens.map((item, i) => {
        switch (item.tipo) {
          case "separador":
            return item.titulo
              ? <div key={i} role="presentation" className="menu-titulo">{item.titulo}</div>
              : <div key={i} role="separator" className="menu-separador" />;
          case "nota":
            return <div key={i} className="menu-nota"><Icone nome="shield" tamanho={16} /><span>{item.texto}</span></div>;
          case "deslizante":
            return <DeslizanteDoMenu key={i} item={item} />;
          case "submenu":
            return (
              <button key={i} type="button" role="menuitem" aria-haspopup="menu" className="menu-item" data-acionavel data-submenu=""
                onClick={() => aoAbrirSubmenu(item)}>
                <span className="menu-item__marca">{item.icone ? <Icone nome={item.icone} tamanho={18} /> : null}</span>
                <span className="menu-item__rotulo">{item.rotulo}</span>
                <Icone nome="chevron" tamanho={16} className="menu-item__seta" />
              </button>
            );
          default: {
            const motivo = item.indisponivel || null;
            return (
              <button key={i} type="button" data-acionavel
                role={item.marcada !== undefined ? "menuitemcheckbox" : "menuitem"}
                aria-checked={item.marcada !== undefined ? item.marcada : undefined}
                aria-disabled={motivo ? true : undefined} title={motivo ?? undefined}
                className={["menu-item", item.perigosa ? "menu-item--perigosa" : ""].filter(Boolean).join(" ")}
                onClick={() => {
                  if (motivo) return;
                  aoFechar();
                  item.fazer();
                }}>
                <span className="menu-item__marca">
                  {item.marcada ? <Icone nome="check" tamanho={18} /> : item.marcada === undefined && item.icone ? <Icone nome={item.icone} tamanho={18} /> : null}
                </span>
                <span className="menu-item__rotulo">{item.rotulo}</span>
                {motivo ? <span className="sr-only">{` Indisponível: ${motivo}`}</span> : null}
              </button>
            );
          }
        }
      })}
    </div>
  );
}

function focarPrimeiro(raiz: HTMLElement | null) {
  raiz?.querySelector<HTMLElement>(ACIONAVEL)?.focus();
}

/** The narrow-screen form of a context menu: a bottom sheet; a submenu opens a second sheet with "Voltar". */
export function FolhaDoMenu({ rotulo, itens, cabecalho, aoFechar }: {
  rotulo: string; itens: ItemDoMenu[]; cabecalho?: ReactNode; aoFechar: () => void;
}) {
  const [aberta, setAberta] = useState(true);
  // The submenu sheet keeps its items while it slides away.
  const [submenu, setSubmenu] = useState<Extract<ItemDoMenu, { tipo: "submenu" }> | null>(null);
  const [subAberto, setSubAberto] = useState(false);
  const principal = useRef<HTMLDivElement>(null);
  const segunda = useRef<HTMLDivElement>(null);
  const fechar = () => {
    setSubAberto(false);
    setAberta(false);
  };
  const abrirSubmenu = (item: Extract<ItemDoMenu, { tipo: "submenu" }>) => {
    setSubmenu(item);
    setSubAberto(true);
  };
  const voltar = () => {
    setSubAberto(false);
    setTimeout(() => focarPrimeiro(principal.current), 0);
  };
  return (
    <Drawer.Root open={aberta} onOpenChange={(a) => { if (!a) fechar(); }}
      onAnimationEnd={(a) => { if (!a) aoFechar(); }}>
      <Drawer.Portal>
        <Drawer.Overlay className="folha-menu__fundo" />
        <Drawer.Content ref={principal} className="folha-menu" aria-describedby={undefined}
          onOpenAutoFocus={(e) => { e.preventDefault(); focarPrimeiro(principal.current); }}>
          <Drawer.Title className="sr-only">{rotulo}</Drawer.Title>
          <div className="folha-menu__puxador" aria-hidden="true" />
          {cabecalho ? <div className="menu-cabecalho">{cabecalho}</div> : null}
          <Lista itens={itens} aoFechar={fechar} aoAbrirSubmenu={abrirSubmenu} />
          <Drawer.Root open={subAberto} onOpenChange={(a) => { if (!a) voltar(); }}>
            <Drawer.Portal>
              <Drawer.Overlay className="folha-menu__fundo" />
              <Drawer.Content ref={segunda} className="folha-menu folha-menu--submenu" aria-describedby={undefined}
                onOpenAutoFocus={(e) => { e.preventDefault(); focarPrimeiro(segunda.current); }}
                onEscapeKeyDown={(e) => { e.preventDefault(); voltar(); }}
                onKeyDown={(e) => { if (e.key === "ArrowLeft") { e.preventDefault(); voltar(); } }}>
                <div className="folha-menu__topo">
                  <button type="button" className="menu-item folha-menu__voltar" data-acionavel onClick={voltar}>
                    <span className="menu-item__rotulo">Voltar</span>
                  </button>
                  <Drawer.Title className="folha-menu__titulo">{submenu?.rotulo ?? ""}</Drawer.Title>
                </div>
                {submenu ? <Lista itens={submenu.itens} aoFechar={fechar} aoAbrirSubmenu={abrirSubmenu} /> : null}
              </Drawer.Content>
            </Drawer.Portal>
          </Drawer.Root>
        </Drawer.Content>
      </Drawer.Portal>
    </Drawer.Root>
  );
}
