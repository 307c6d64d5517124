// A program that records how it was started: its arguments (one a line,
// UTF-8) and its working folder, into the file named by PIRELA_TESTE_REGISTRO.
// The opener, single-instance and update tests start it or have it started.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string utf8(const wchar_t* t) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, t, -1, nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, t, -1, s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

int main() {
  const wchar_t* registro = _wgetenv(L"PIRELA_TESTE_REGISTRO");
  if (!registro) return 3;
  // Written aside and renamed, so a reader never sees half a record.
  const std::wstring provisorio = std::wstring(registro) + L".tmp";
  std::FILE* f = _wfopen(provisorio.c_str(), L"wb");
  if (!f) return 4;
  wchar_t pasta[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, pasta);
  std::fprintf(f, "pasta=%s\n", utf8(pasta).c_str());
  int n = 0;
  LPWSTR* lista = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; i < n; ++i) std::fprintf(f, "%s\n", utf8(lista[i]).c_str());
  LocalFree(lista);
  if (std::fclose(f) != 0) return 5;
  return MoveFileExW(provisorio.c_str(), registro, MOVEFILE_REPLACE_EXISTING) ? 0 : 6;
}
