// A loopback media node for the room tests: a Chromium page that answers
// each participant's offer with a real peer connection and forwards tracks,
// each participant's microphone on one voice slot of every other
// participant, and a presenter's screen to whoever watches it.
export async function criarNoDeMidia(navegador) {
  const ctx = await navegador.newContext();
  const pagina = await ctx.newPage();
  await pagina.goto("about:blank");
  await pagina.evaluate(() => {
    // Transceiver order of a participant's offer: the microphone, five voice
    // slots, screen sound, screen video, own camera, 25 camera slots, then
    // the screen senders a share adds.
    const VOZ = 1;
    const SOM_DA_TELA = 6;
    const TELA = 7;
    const CAMERA = 8;
    const ps = new Map();
    let vagas = 0;
    const esperarIce = (pc) =>
      new Promise((pronto) => {
        if (pc.iceGatheringState === "complete") return pronto();
        pc.addEventListener("icegatheringstatechange", () => pc.iceGatheringState === "complete" && pronto());
        setTimeout(pronto, 3000);
      });
    const enviaAoParticipante = (i) => (i >= VOZ && i <= TELA) || (i > CAMERA && i <= CAMERA + 25);
    function encaminhar() {
      const lista = [...ps.values()];
      for (const p of lista) {
        for (const q of lista) {
          if (p !== q && q.mic) void p.pc.getTransceivers()[VOZ + q.slot]?.sender.replaceTrack(q.mic);
        }
        const a = p.assistindo && [...ps.values()].find((x) => x.conta === p.assistindo);
        if (a) {
          void p.pc.getTransceivers()[TELA].sender.replaceTrack(a.tela ?? null);
          void p.pc.getTransceivers()[SOM_DA_TELA].sender.replaceTrack(a.somDaTela ?? null);
        }
      }
    }
    async function responder(p, oferta) {
      await p.pc.setRemoteDescription({ type: "offer", sdp: oferta });
      p.pc.getTransceivers().forEach((t, i) => {
        t.direction = enviaAoParticipante(i) ? "sendonly" : "recvonly";
      });
      await p.pc.setLocalDescription(await p.pc.createAnswer());
      await esperarIce(p.pc);
      encaminhar();
      return p.pc.localDescription.sdp;
    }
    // A received audio track is not sent on by another connection as it
    // is: it goes through the audio graph (and a muted element, so that it
    // flows at all) and the graph's output is forwarded.
    const audio = new AudioContext();
    function reenviavel(trilha) {
      const el = new Audio();
      el.muted = true;
      el.srcObject = new MediaStream([trilha]);
      void el.play().catch(() => {});
      const destino = audio.createMediaStreamDestination();
      audio.createMediaStreamSource(new MediaStream([trilha])).connect(destino);
      return destino.stream.getAudioTracks()[0];
    }
    function novaConexao(p) {
      const pc = new RTCPeerConnection();
      p.pc = pc;
      pc.addEventListener("track", (e) => {
        const i = pc.getTransceivers().indexOf(e.transceiver);
        if (i === 0) p.mic = reenviavel(e.track);
        else if (i > CAMERA + 25) {
          if (e.track.kind === "video") p.tela = e.track;
          else p.somDaTela = reenviavel(e.track);
        }
        encaminhar();
      });
    }
    globalThis.no = {
      async entrar(conta, oferta) {
        const trilha = `trilha-${conta}-${ps.size}`;
        const p = { conta, pc: null, slot: vagas++ % 5, mic: null, tela: null, somDaTela: null, assistindo: null };
        novaConexao(p);
        ps.set(trilha, p);
        const resposta = await responder(p, oferta);
        return { resposta, trilha, pode_falar: true, pode_transmitir: true, pode_ligar_camera: true, sem_camera: null, sem_tela: null };
      },
      async reiniciar(trilha, oferta) {
        const p = ps.get(trilha);
        if (!p) throw new Error("VOICE_SESSION_GONE");
        // A dropped participant comes back on a fresh connection.
        if (p.pc.connectionState === "closed") novaConexao(p);
        return responder(p, oferta);
      },
      assistir(trilha, apresentador) {
        const p = ps.get(trilha);
        const a = [...ps.values()].find((x) => x.conta === apresentador);
        if (!p) return "VOICE_SESSION_GONE";
        if (!a?.tela) return "SCREEN_NOT_LIVE";
        p.assistindo = apresentador;
        encaminhar();
        return "ok";
      },
      /** Drops a participant's connection as a network failure would. */
      derrubar(conta) {
        for (const p of ps.values()) if (p.conta === conta) p.pc.close();
      },
    };
  });
  return {
    entrar: (conta, _canal, oferta) => pagina.evaluate(([c, o]) => globalThis.no.entrar(c, o), [conta, oferta]),
    reiniciar: (_conta, _canal, trilha, oferta) => pagina.evaluate(([t, o]) => globalThis.no.reiniciar(t, o), [trilha, oferta]),
    assistir: (_conta, _canal, trilha, apresentador) => pagina.evaluate(([t, a]) => globalThis.no.assistir(t, a), [trilha, apresentador]),
    derrubar: (conta) => pagina.evaluate((c) => globalThis.no.derrubar(c), conta),
    fechar: () => ctx.close(),
  };
}
