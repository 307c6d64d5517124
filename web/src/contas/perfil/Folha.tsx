"use client";
// A phone's bottom sheet with its title.
import type { ReactNode } from "react";
import { Drawer } from "vaul";

export function Folha({ titulo, aoFechar, children }: { titulo: string; aoFechar: () => void; children: ReactNode }) {
  return (
    <Drawer.Root open onOpenChange={(aberta) => { if (!aberta) aoFechar(); }}>
      <Drawer.Portal>
        <Drawer.Overlay className="folha-menu__fundo" />
        <Drawer.Content className="folha-menu perfil-folha" aria-describedby={undefined}>
          <Drawer.Title className="folha-menu__titulo">{titulo}</Drawer.Title>
          {children}
        </Drawer.Content>
      </Drawer.Portal>
    </Drawer.Root>
  );
}
