// The realtime gateway answered by a socket route of a Chromium context: each
// connection gets the hello, heartbeats are acknowledged, every frame is kept
// and `aoIdentificar(socket, frame)` answers the identify.
export async function rotearGateway(ctx, aoIdentificar) {
  const sockets = [];
  await ctx.routeWebSocket(/\/gateway$/, (ws) => {
    const s = { ws, recebidos: [] };
    sockets.push(s);
    ws.onMessage((texto) => {
      const q = JSON.parse(String(texto));
      s.recebidos.push(q);
      if (q.op === "identify") aoIdentificar(s, q);
      if (q.op === "heartbeat") ws.send(JSON.stringify({ op: "heartbeat_ack" }));
    });
    ws.send(JSON.stringify({ op: "hello", intervalo_ms: 30000, sessao: `s${sockets.length}` }));
  });
  return sockets;
}
