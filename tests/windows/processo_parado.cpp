// Stays alive, doing nothing, until it is ended: a process for the
// process-list and single-instance tests to find.
#include <windows.h>

int main() {
  for (;;) Sleep(INFINITE);
}
