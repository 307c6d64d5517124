#!/usr/bin/env bash
# The built program under Xvfb with a throw-away home: the window maps at
# 1200x800 titled "Pirela", "--oculto" keeps it unmapped, the first run
# writes the marker and the autostart entry, and a later run leaves an entry
# the user removed alone.
set -euo pipefail
programa=$1
fechar=$2
# Own bus and runtime folder: other tests may run the program at the same time.
if [ -z "${JANELA_PROGRAMA_ISOLADO:-}" ]; then
  export JANELA_PROGRAMA_ISOLADO=1
  exec dbus-run-session -- "$0" "$@"
fi
raiz=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$raiz"' EXIT
export XDG_RUNTIME_DIR=$raiz/run HOME=$raiz/casa
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"; chmod 700 "$XDG_RUNTIME_DIR"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
marcador=$XDG_DATA_HOME/br.com.pirela.app/abrir-com-o-sistema-padrao
entrada=$XDG_CONFIG_HOME/autostart/br.com.pirela.app.desktop

falhar() { echo "FALHOU: $*" >&2; exit 1; }

# Waits up to 30 s for a condition given as a command.
esperar() { for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done; return 1; }

janela_visivel() { xdotool search --onlyvisible --pid "$pid" --name '^Pirela$' 2>/dev/null | head -1; }
tem_janela_visivel() { [ -n "$(janela_visivel)" ]; }

iniciar() { "$programa" "$@" >"$raiz/saida.log" 2>&1 & pid=$!; }
parar() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=; }

# First run, visible.
iniciar
esperar tem_janela_visivel || { cat "$raiz/saida.log" >&2; falhar "the window never mapped"; }
id=$(janela_visivel)
info=$(xwininfo -id "$id")
grep -q 'Width: 1200' <<<"$info" || falhar "width: $info"
grep -q 'Height: 800' <<<"$info" || falhar "height: $info"
grep -q 'Map State: IsViewable' <<<"$info" || falhar "not viewable: $info"
# Centred on the screen.
tela=$(xwininfo -root)
x=$(( ($(sed -n 's/^ *Width: //p' <<<"$tela") - 1200) / 2 ))
y=$(( ($(sed -n 's/^ *Height: //p' <<<"$tela") - 800) / 2 ))
grep -q "Absolute upper-left X:  $x\$" <<<"$info" || falhar "not centred at $x: $info"
grep -q "Absolute upper-left Y:  $y\$" <<<"$info" || falhar "not centred at $y: $info"
# It cannot be made smaller than 720x520.
xdotool windowsize "$id" 300 200
grande_o_bastante() {
  local i; i=$(xwininfo -id "$id")
  local w h; w=$(sed -n 's/^ *Width: //p' <<<"$i"); h=$(sed -n 's/^ *Height: //p' <<<"$i")
  [ "$w" -ge 720 ] && [ "$h" -ge 520 ] && [ "$w" -lt 1200 ]
}
esperar grande_o_bastante || falhar "minimum size: $(xwininfo -id "$id" | grep -E 'Width|Height')"
esperar test -f "$marcador" || falhar "no first-run marker"
[ "$(od -An -c "$marcador" | tr -d ' ')" = "1" ] || falhar "marker holds: $(od -c "$marcador")"
esperar test -f "$entrada" || falhar "no autostart entry"
grep -q '^Exec=.*"--oculto"$' "$entrada" || falhar "entry: $(cat "$entrada")"

# Closing the window hides it; the process and its tray icon stay.
"$fechar" "$id"
sem_janela_visivel() { ! tem_janela_visivel; }
esperar sem_janela_visivel || falhar "closing did not hide the window"
kill -0 "$pid" || falhar "closing ended the program"
dbus-send --session --print-reply --dest="org.kde.StatusNotifierItem-$pid-1" /MenuBar com.canonical.dbusmenu.Event \
  int32:1 string:clicked variant:int32:0 uint32:0 >/dev/null || falhar "no tray menu after closing"
esperar tem_janela_visivel || falhar "\"Abrir o Pirela\" did not bring the window back"
parar

# The user turned starting with the system off; a second run leaves it off.
rm "$entrada"
iniciar
esperar tem_janela_visivel || falhar "second run: no window"
[ ! -e "$entrada" ] || falhar "the second run wrote the entry again"
parar

# Hidden start, on a clean profile: the window exists but never maps.
rm -rf "$HOME"; mkdir -p "$HOME"
iniciar --oculto
esperar test -f "$marcador" || falhar "hidden start: setup never ran"
esperar xdotool search --pid "$pid" --name '^Pirela$' >/dev/null || falhar "hidden start: no window at all"
sleep 1
! tem_janela_visivel || falhar "hidden start: the window mapped"

# The tray icon is there all the same: a left click shows the window.
icone=org.kde.StatusNotifierItem-$pid-1
dbus-send --session --print-reply --dest="$icone" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
  int32:0 int32:0 >/dev/null || falhar "no tray icon on the bus"
esperar tem_janela_visivel || falhar "a left click on the tray did not show the window"

# A second launch ends with code 0 and opens no window of its own.
"$programa" --oculto >"$raiz/segunda.log" 2>&1 && segunda=0 || segunda=$?
[ "$segunda" = 0 ] || falhar "the second launch ended with $segunda"
kill -0 "$pid" || falhar "the first instance died"

# "Sair" (the menu's second item) ends the program with code 0.
dbus-send --session --print-reply --dest="$icone" /MenuBar com.canonical.dbusmenu.Event \
  int32:2 string:clicked variant:int32:0 uint32:0 >/dev/null || falhar "menu event not delivered"
saida=0; wait "$pid" || saida=$?
pid=
[ "$saida" = 0 ] || falhar "\"Sair\" ended the program with $saida"
echo ok
