"use client";
// Global pieces whose engines (voice channels, direct calls) arrive with
// their own areas. Mounted now so the layout's order holds; each
// renders nothing until its engine is bound here.

export function ChamadaGlobal() {
  return null;
}

export function TelaDaLigacao() {
  return null;
}
