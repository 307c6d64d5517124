import { describe, expect, it } from "vitest";
import { reescreverOpus } from "../sdp";

const sdp = (fim: string) =>
  [
    "v=0",
    "o=- 1 2 IN IP4 127.0.0.1",
    "m=audio 9 UDP/TLS/RTP/SAVPF 111 0",
    "a=mid:0",
    "a=rtpmap:111 opus/48000/2",
    "a=fmtp:111 minptime=10;stereo=0;useinbandfec=1;sprop-stereo=0",
    "a=rtpmap:0 PCMU/8000",
    "m=audio 9 UDP/TLS/RTP/SAVPF 109",
    "a=mid:1",
    "a=rtpmap:109 opus/48000/2",
    "m=video 9 UDP/TLS/RTP/SAVPF 96",
    "a=rtpmap:96 VP8/90000",
    "a=fmtp:96 x=1",
    "m=audio 9 UDP/TLS/RTP/SAVPF 8",
    "a=rtpmap:8 PCMA/8000",
    "",
  ].join(fim);

describe("the Opus rewrite", () => {
  it("sets stereo per audio section, inserts a missing format line and keeps CRLF", () => {
    const saida = reescreverOpus(sdp("\r\n"), (i) => i === 1);
    expect(saida.split("\r\n")).toEqual([
      "v=0",
      "o=- 1 2 IN IP4 127.0.0.1",
      "m=audio 9 UDP/TLS/RTP/SAVPF 111 0",
      "a=mid:0",
      "a=rtpmap:111 opus/48000/2",
      "a=fmtp:111 minptime=10;useinbandfec=1",
      "a=rtpmap:0 PCMU/8000",
      "m=audio 9 UDP/TLS/RTP/SAVPF 109",
      "a=mid:1",
      "a=rtpmap:109 opus/48000/2",
      "a=fmtp:109 stereo=1;sprop-stereo=1",
      "m=video 9 UDP/TLS/RTP/SAVPF 96",
      "a=rtpmap:96 VP8/90000",
      "a=fmtp:96 x=1",
      "m=audio 9 UDP/TLS/RTP/SAVPF 8",
      "a=rtpmap:8 PCMA/8000",
      "",
    ]);
    expect(saida.replace(/\r\n/g, "")).not.toContain("\n");
  });

  it("keeps LF line ends and turns every Opus section stereo when asked", () => {
    const saida = reescreverOpus(sdp("\n"), () => true);
    expect(saida).not.toContain("\r");
    expect(saida).toContain("\na=fmtp:111 minptime=10;useinbandfec=1;stereo=1;sprop-stereo=1\n");
    expect(saida).toContain("\na=rtpmap:109 opus/48000/2\na=fmtp:109 stereo=1;sprop-stereo=1\n");
    expect(reescreverOpus(saida, () => true)).toBe(saida);
  });
});
