"use client";
import { useEffect, useState } from "react";
import { noDesktop } from "../ponte/ponte";

/** The browser offers public-key credentials and the page is not on the desktop. */
export function temPasskeyNoNavegador(): boolean {
  return !noDesktop() && typeof window !== "undefined" && typeof window.PublicKeyCredential === "function";
}

/** Hook form; false before the page starts. */
export function passkeyDisponivel(): boolean {
  // eslint-disable-next-line react-hooks/rules-of-hooks
  const [disponivel, setDisponivel] = useState(false);
  // eslint-disable-next-line react-hooks/rules-of-hooks
  useEffect(() => setDisponivel(temPasskeyNoNavegador()), []);
  return disponivel;
}
