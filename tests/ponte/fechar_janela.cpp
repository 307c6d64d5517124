// Asks an X window to close the way a window manager's close button does:
// a WM_DELETE_WINDOW client message.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  Display* tela = XOpenDisplay(nullptr);
  if (!tela) return 1;
  Window janela = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = janela;
  e.xclient.message_type = XInternAtom(tela, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(tela, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(tela, janela, False, NoEventMask, &e);
  XSync(tela, False);
  XCloseDisplay(tela);
  return 0;
}
