"""A page in the desktop's own engine (WebKitGTK through PyGObject), loaded
from a loopback server in an offscreen window. The page reports by setting
its title to "R:" followed by JSON, so nothing but the title crosses from the
page to the test."""
import json
import threading

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def carregar(servidor, caminho, limite_s=60):
    """Serves on servidor while the page at caminho runs; answers the page's report,
    or {"falha": "timed out"} when no report came within limite_s."""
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
    GLib.timeout_add_seconds(limite_s, tempo_esgotado)
    vista.load_uri(f"http://127.0.0.1:{servidor.server_address[1]}{caminho}")
    Gtk.main()
    servidor.shutdown()
    return resultado


def relatar(passou, obtido, esperado):
    """The exit code of the test, with both sides printed when it failed."""
    if not passou:
        print("got     ", json.dumps(obtido, ensure_ascii=False))
        print("expected", json.dumps(esperado, ensure_ascii=False))
        return 1
    print("1 passed, 0 failed")
    return 0
