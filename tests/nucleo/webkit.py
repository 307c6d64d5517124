#!/usr/bin/env python3
"""The client core in the desktop's own engine (WebKitGTK): the ES module and
its .wasm load over loopback, a library failure arrives as a JS Error, and the
BigInt seed works. Run inside scripts/com-servicos (needs a display).
Usage: webkit.py <folder with tuq_client_wasm.js>"""
import functools
import http.server
import os
import sys

# The shared loader, without leaving bytecode in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "apoio"))
from webkit_pagina import carregar, relatar  # noqa: E402

PAGINA = b"""<!doctype html><meta charset=utf-8><script type=module>
import criar from "./tuq_client_wasm.js";
const r = {};
try {
  const m = await criar();
  r.email = m.validar_campo("email", "");
  try { m.validar_campo("idade", "1"); } catch (e) { r.erro = (e instanceof Error) + ":" + e.message; }
  r.prova = m.procurar_prova("a", 256, 7, 1);
  r.vazio = m.procurar_prova("a", 0, 2 ** 64, 5) === undefined;
  const c = new m.cliente(2n ** 64n - 1n);
  r.marcacao = JSON.parse(c.marcacao("**a** \\uD800"));
  // A C++ exception thrown and caught inside the module (the JSON reader's).
  try { c.despachar("{nao"); } catch (e) { r.despachar = (e instanceof Error) && /parse error/.test(e.message); }
  c.delete();
  r.automod = JSON.parse(m.testar_automod("cpf 529.982.247-25", ["dados_pessoais"], [])).texto;
} catch (e) { r.falha = String(e); }
document.title = "R:" + JSON.stringify(r);
</script>"""

ESPERADO = {
    "email": "E-mail vazio.",
    "erro": "true:campo desconhecido: idade",
    "prova": 7,
    "vazio": True,
    "marcacao": [{"tipo": "negrito", "dados": [{"tipo": "texto", "dados": "a"}]}, {"tipo": "texto", "dados": " \ufffd"}],
    "automod": "cpf [dado oculto]",
    "despachar": True,
}


class Servir(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def do_GET(self):
        if self.path == "/teste.html":
            self.send_response(200)
            self.send_header("content-type", "text/html")
            self.send_header("content-length", str(len(PAGINA)))
            self.end_headers()
            self.wfile.write(PAGINA)
            return
        super().do_GET()

    def log_message(self, *args):
        pass


def main():
    pasta = sys.argv[1]
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Servir, directory=pasta))
    resultado = carregar(servidor, "/teste.html")
    return relatar(resultado == ESPERADO, resultado, ESPERADO)


if __name__ == "__main__":
    sys.exit(main())
