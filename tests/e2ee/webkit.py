#!/usr/bin/env python3
"""The library in the desktop's own engine (WebKitGTK): the same page as the
Chromium test, served over loopback under a policy without unsafe-eval; two
devices exchange a message and a refusal arrives as a JS Error. Run inside
scripts/com-servicos (needs a display).
Usage: webkit.py <folder with tuq_e2ee_wasm.js>"""
import http.server
import os
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
# The shared loader, without leaving bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(AQUI, "..", "apoio"))
from webkit_pagina import carregar, relatar  # noqa: E402

POLITICA = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'"
TIPOS = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm"}


def servidor_para(gerado):
    class Servir(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            caminho = self.path.split("?")[0]
            nome = os.path.basename(caminho) or "index.html"
            arquivo = os.path.join(gerado if caminho.startswith("/gerado/") else os.path.join(AQUI, "pagina"), nome)
            if not os.path.isfile(arquivo):
                self.send_response(404)
                self.end_headers()
                return
            with open(arquivo, "rb") as f:
                corpo = f.read()
            self.send_response(200)
            self.send_header("content-type", TIPOS.get(os.path.splitext(arquivo)[1], "application/octet-stream"))
            self.send_header("content-security-policy", POLITICA)
            self.send_header("content-length", str(len(corpo)))
            self.end_headers()
            self.wfile.write(corpo)

        def log_message(self, *args):
            pass

    return http.server.ThreadingHTTPServer(("127.0.0.1", 0), Servir)


def main():
    resultado = carregar(servidor_para(sys.argv[1]), "/")

    codigos = resultado.get("codigos") or ["", "?"]
    obtido = {k: resultado.get(k) for k in ("falha", "violacoes", "tipo", "texto", "remetente", "erro", "cofre", "importado")}
    esperado = {"falha": None, "violacoes": [], "tipo": "texto", "texto": "olá do navegador", "remetente": "a1",
                "erro": "bytes MLS malformados", "cofre": "histórico", "importado": ["a1", "b1"]}
    return relatar(obtido == esperado and codigos[0] == codigos[1] and len(codigos[0]) == 35, resultado, esperado)


if __name__ == "__main__":
    sys.exit(main())
