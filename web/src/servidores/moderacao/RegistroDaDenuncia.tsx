"use client";
import { useEffect, useState } from "react";
import { definirDenuncia } from "../canais/sala";
import { DialogoDeDenuncia, type AlvoDaDenuncia } from "./DialogoDeDenuncia";

/**
 * Makes the servers' "Denunciar …" items open the report dialog while it is
 * mounted: the page that shows those items mounts it once.
 */
export function RegistroDaDenuncia() {
  const [alvo, setAlvo] = useState<AlvoDaDenuncia | null>(null);
  useEffect(() => definirDenuncia(setAlvo), []);
  return alvo ? <DialogoDeDenuncia alvo={alvo} aoFechar={() => setAlvo(null)} /> : null;
}
