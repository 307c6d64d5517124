// The installer the update tests publish: records how it was started (one
// argument a line) into the file named by PIRELA_TESTE_REGISTRO, and whether
// the clean-up marker PIRELA_TESTE_LIMPEZA existed by then.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* registro = std::getenv("PIRELA_TESTE_REGISTRO");
  if (!registro) return 3;
  // Written aside and renamed, so a reader never sees half a record.
  const std::string provisorio = std::string(registro) + ".tmp";
  std::FILE* f = std::fopen(provisorio.c_str(), "w");
  if (!f) return 4;
  const char* limpeza = std::getenv("PIRELA_TESTE_LIMPEZA");
  std::fprintf(f, "limpo=%d\n", limpeza && access(limpeza, F_OK) == 0 ? 1 : 0);
  std::fprintf(f, "stdin_tty=%d sessao_propria=%d\n", isatty(0), getsid(0) == getpid() ? 1 : 0);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  if (std::fclose(f) != 0) return 5;
  return std::rename(provisorio.c_str(), registro) == 0 ? 0 : 6;
}
