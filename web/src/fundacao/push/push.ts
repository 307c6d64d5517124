import { chamarApi } from "../api/cliente";
import { noDesktop } from "../ponte/ponte";
import { deBase64Url } from "../sessao/passkey";

export type DesfechoDaInscricao = "sem-suporte" | "sem-permissao" | "sem-chave" | "inscrito" | "falhou";

let registro: ServiceWorkerRegistration | null = null;

export function suportaPush(): boolean {
  return (
    typeof navigator !== "undefined" &&
    "serviceWorker" in navigator &&
    typeof window !== "undefined" &&
    "PushManager" in window &&
    "Notification" in window
  );
}

/** Registers "/sw.js" once; never on the desktop. */
export async function registrarTrabalhador(): Promise<ServiceWorkerRegistration | null> {
  if (noDesktop() || typeof navigator === "undefined" || !("serviceWorker" in navigator)) return null;
  try {
    registro = await navigator.serviceWorker.register("/sw.js", { scope: "/" });
    return registro;
  } catch {
    return null;
  }
}

export function registroDoTrabalhador(): ServiceWorkerRegistration | null {
  return registro;
}

export async function inscreverPush(acesso: string): Promise<DesfechoDaInscricao> {
  if (!suportaPush()) return "sem-suporte";
  if (Notification.permission !== "granted") return "sem-permissao";
  let chave: string;
  try {
    const resposta = await chamarApi<{ chave_publica?: unknown }>("/push/vapid", acesso, { method: "GET" });
    if (typeof resposta?.chave_publica !== "string") return "sem-chave";
    chave = resposta.chave_publica;
  } catch {
    return "sem-chave";
  }
  try {
    const reg = registro ?? (await registrarTrabalhador());
    if (!reg) return "sem-suporte";
    const inscricao =
      (await reg.pushManager.getSubscription()) ??
      (await reg.pushManager.subscribe({ userVisibleOnly: true, applicationServerKey: deBase64Url(chave) }));
    await chamarApi("/users/@me/devices/push", acesso, {
      method: "POST",
      headers: { "content-type": "application/json" },
      body: JSON.stringify({ token: JSON.stringify(inscricao), plataforma: "web" }),
    });
    return "inscrito";
  } catch {
    return "falhou";
  }
}

/** Removes this browser's subscription; every failure is swallowed. */
export async function desinscreverPush(acesso: string): Promise<void> {
  if (!suportaPush()) return;
  try {
    const reg = registro ?? (await navigator.serviceWorker.getRegistration("/")) ?? null;
    const inscricao = reg ? await reg.pushManager.getSubscription() : null;
    if (!inscricao) return;
    try {
      await chamarApi("/users/@me/devices/push", acesso, {
        method: "DELETE",
        headers: { "content-type": "application/json" },
        body: JSON.stringify({ token: JSON.stringify(inscricao) }),
      });
    } catch {
      // the server may already have dropped it
    }
    await inscricao.unsubscribe();
  } catch {
    // nothing to report
  }
}
