import { rotaDoCaminho } from "../layout/rotas";
import { apiNativa, noDesktop } from "./ponte";

export type Permissao = NotificationPermission | "indisponivel";

export function permissaoDeNotificacao(): Permissao {
  if (noDesktop()) return "granted";
  if (typeof Notification === "undefined") return "indisponivel";
  return Notification.permission;
}

/** True when the user is already looking at the notification's route. */
export function jaEstaNaRota(rota: string): boolean {
  if (typeof document === "undefined") return false;
  const visivel = document.visibilityState === "visible" && document.hasFocus();
  // The desktop window shows "/" as "/index.html".
  return visivel && (rotaDoCaminho(location.pathname) + location.search).startsWith(rota);
}

export interface Notificacao {
  titulo: string;
  corpo: string;
  url: string;
  tag?: string;
  icone?: string;
}

let aoClicar: ((rota: string) => void) | null = null;

/** What a click on a notification the page showed itself does with its route. */
export function definirAoClicarNaNotificacao(f: ((rota: string) => void) | null): void {
  aoClicar = f;
}

/**
 * Shows a notification unless it is not allowed or pointless. On the desktop
 * the native side shows it and hands the route back on bring-forward.
 */
export async function mostrarNotificacao(
  n: Notificacao,
  registro?: ServiceWorkerRegistration | null,
): Promise<boolean> {
  if (permissaoDeNotificacao() !== "granted") return false;
  if (jaEstaNaRota(n.url)) return false;
  if (noDesktop()) {
    try {
      await apiNativa.notificar(n.titulo, n.corpo, n.url);
    } catch {
      // best effort
    }
    return true;
  }
  const opcoes: NotificationOptions = {
    body: n.corpo,
    icon: n.icone ?? "/marca/pirela-app-icon-192.png",
    data: { url: n.url },
    ...(n.tag ? { tag: n.tag } : {}),
  };
  try {
    if (registro) await registro.showNotification(n.titulo, opcoes);
    else {
      const aviso = new Notification(n.titulo, opcoes);
      aviso.onclick = () => {
        globalThis.focus?.();
        aoClicar?.(n.url);
        aviso.close();
      };
    }
    return true;
  } catch {
    return false;
  }
}
