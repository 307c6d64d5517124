#!/usr/bin/env python3
"""The libraries' runtime styles (the dialog's scroll lock, the bottom
sheet's own rules) in the desktop's own engine, under the window's content
security policy; and, to show the check sees a refusal, under a policy with a
style nonce, which is what a page that held a style element would get.
Run inside scripts/com-servicos (needs a display).
Usage: estilos_webkit.py <folder of the built bench>"""
import functools
import http.server
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from webkit_pagina import carregar  # noqa: E402

# The window's policy as far as a page's own files go (no network here).
JANELA = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
          "img-src 'self' data: blob:; font-src 'self'; connect-src 'self'")
COM_NONCE = JANELA.replace("style-src 'self' 'unsafe-inline'", "style-src 'self' 'unsafe-inline' 'nonce-teste'")


class Servir(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}
    politica = JANELA

    def end_headers(self):
        self.send_header("content-security-policy", self.politica)
        super().end_headers()

    def log_message(self, *args):
        pass


def rodar(pasta, politica):
    classe = type("Servir", (Servir,), {"politica": politica})
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(classe, directory=pasta))
    try:
        return carregar(servidor, "/?peca=estilos")
    finally:
        servidor.shutdown()
        servidor.server_close()


def main():
    pasta = sys.argv[1]
    falhas = []
    r = rodar(pasta, JANELA)
    if r.get("falha") or r.get("recusas") != [] or r.get("travouARolagem") != "hidden" \
            or r.get("dialogoAberto") is not True or r.get("folha") != "none" or r.get("elementosDeEstilo", 0) < 1:
        falhas.append(f"window policy: {json.dumps(r)}")
    r = rodar(pasta, COM_NONCE)
    if r.get("falha") or not any(x.startswith("style-src") for x in r.get("recusas", [])):
        falhas.append(f"nonce policy should refuse the runtime styles: {json.dumps(r)}")
    for f in falhas:
        print(f)
    print(f"{2 - len(falhas)} passed, {len(falhas)} failed")
    sys.exit(1 if falhas else 0)


if __name__ == "__main__":
    main()
