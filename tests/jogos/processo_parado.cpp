// Stays alive, doing nothing, until it is ended: a process for the
// process-list tests to find. Its arguments are ignored.
#include <unistd.h>

int main() {
  for (;;) pause();
}
