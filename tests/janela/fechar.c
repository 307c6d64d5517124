/* Asks a window to close the way a window manager's close button does:
   a WM_DELETE_WINDOW client message. Usage: janela_fechar <window id> */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "uso: %s <id da janela>\n", argv[0]);
    return 2;
  }
  Display* tela = XOpenDisplay(NULL);
  if (!tela) return 1;
  Window janela = (Window)strtoul(argv[1], NULL, 0);
  XEvent evento = {0};
  evento.xclient.type = ClientMessage;
  evento.xclient.window = janela;
  evento.xclient.message_type = XInternAtom(tela, "WM_PROTOCOLS", False);
  evento.xclient.format = 32;
  evento.xclient.data.l[0] = (long)XInternAtom(tela, "WM_DELETE_WINDOW", False);
  evento.xclient.data.l[1] = CurrentTime;
  XSendEvent(tela, janela, False, NoEventMask, &evento);
  XSync(tela, False);
  XCloseDisplay(tela);
  return 0;
}
