#!/usr/bin/env python3
"""Loads the image editor's bench in the desktop's own engine and prints
its report as one line "webkit {json}".
Usage: codificacao_webkit.py <folder of the built bench>"""
import functools
import http.server
import json
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from webkit_pagina import carregar  # noqa: E402


class Servir(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def main():
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Servir, directory=sys.argv[1]))
    try:
        resultado = carregar(servidor, "/index.html", limite_s=90)
    finally:
        servidor.server_close()
    print("webkit " + json.dumps(resultado, ensure_ascii=False))


if __name__ == "__main__":
    main()
