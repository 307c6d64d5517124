"use client";
// The voice-channel piece, whose engine arrives with its own area. Mounted
// now so the layout's order holds; it renders nothing until bound here.

export function ChamadaGlobal() {
  return null;
}
