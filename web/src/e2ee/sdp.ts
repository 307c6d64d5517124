// The Opus rewrite of a session description: stereo or mono per audio
// section, line ends kept as found.

/** `estereo` says, for each audio section in order (0-based), whether its Opus goes stereo. */
export function reescreverOpus(sdp: string, estereo: (secaoDeAudio: number) => boolean): string {
  const fim = sdp.includes("\r\n") ? "\r\n" : "\n";
  const linhas = sdp.split(fim);
  const saida: string[] = [];
  let secao: string[] | null = null;
  let audio = -1;
  const fechar = () => {
    if (secao) saida.push(...reescreverSecao(secao, estereo(audio)));
    secao = null;
  };
  for (const linha of linhas) {
    if (linha.startsWith("m=")) {
      fechar();
      if (linha.startsWith("m=audio")) {
        audio++;
        secao = [linha];
        continue;
      }
    }
    if (secao) secao.push(linha);
    else saida.push(linha);
  }
  fechar();
  return saida.join(fim);
}

function reescreverSecao(linhas: string[], estereo: boolean): string[] {
  const rtpmap = linhas.findIndex((l) => /^a=rtpmap:\d+ opus\/48000\/2$/i.test(l));
  if (rtpmap < 0) return linhas;
  const pt = /^a=rtpmap:(\d+)/.exec(linhas[rtpmap]!)![1]!;
  const prefixo = `a=fmtp:${pt} `;
  const extra = estereo ? ["stereo=1", "sprop-stereo=1"] : [];
  const fmtp = linhas.findIndex((l) => l.startsWith(prefixo) || l === `a=fmtp:${pt}`);
  if (fmtp < 0) {
    if (!estereo) return linhas;
    return [...linhas.slice(0, rtpmap + 1), prefixo + extra.join(";"), ...linhas.slice(rtpmap + 1)];
  }
  const params = linhas[fmtp]!.slice(prefixo.length)
    .split(";")
    .map((p) => p.trim())
    .filter((p) => p !== "" && !/^(sprop-)?stereo=/i.test(p));
  const novo = [...params, ...extra];
  const copia = linhas.slice();
  copia[fmtp] = prefixo + novo.join(";");
  return copia;
}
