// Whether this engine can make calls at all: the desktop window's web view
// is built without WebRTC.
export const AVISO_SEM_WEBRTC = "Chamadas e salas de voz não funcionam nesta janela: o navegador do sistema não tem WebRTC.";

export const temWebRtc = (): boolean => typeof RTCPeerConnection === "function";
