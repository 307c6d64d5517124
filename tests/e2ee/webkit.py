#!/usr/bin/env python3
"""The library in the desktop's own engine (WebKitGTK): the same page as the
Chromium test, served over loopback under a policy without unsafe-eval; two
devices exchange a message and a refusal arrives as a JS Error. Run inside
scripts/com-servicos (needs a display).
Usage: webkit.py <folder with tuq_e2ee_wasm.js>"""
import http.server
import json
import os
import sys
import threading

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

AQUI = os.path.dirname(os.path.abspath(__file__))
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
    servidor = servidor_para(sys.argv[1])
    threading.Thread(target=servidor.serve_forever, daemon=True).start()

    resultado = {}
    janela = Gtk.OffscreenWindow()
    vista = WebKit2.WebView()
    janela.add(vista)
    janela.show_all()

    def titulo(*_):
        t = vista.get_title() or ""
        if t.startswith("R:"):
            resultado.update(json.loads(t[2:]))
            Gtk.main_quit()

    def tempo_esgotado():
        resultado["falha"] = "timed out"
        Gtk.main_quit()
        return False

    vista.connect("notify::title", titulo)
    GLib.timeout_add_seconds(60, tempo_esgotado)
    vista.load_uri(f"http://127.0.0.1:{servidor.server_address[1]}/")
    Gtk.main()
    servidor.shutdown()

    codigos = resultado.get("codigos") or ["", "?"]
    obtido = {k: resultado.get(k) for k in ("falha", "violacoes", "tipo", "texto", "remetente", "erro", "cofre", "importado")}
    esperado = {"falha": None, "violacoes": [], "tipo": "texto", "texto": "olá do navegador", "remetente": "a1",
                "erro": "bytes MLS malformados", "cofre": "histórico", "importado": ["a1", "b1"]}
    if obtido != esperado or codigos[0] != codigos[1] or len(codigos[0]) != 35:
        print("got     ", json.dumps(resultado, ensure_ascii=False))
        print("expected", json.dumps(esperado, ensure_ascii=False))
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
