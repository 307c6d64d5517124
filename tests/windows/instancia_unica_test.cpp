// One instance per user: a later launch hands its command line and working
// folder to the first, which hears it on the thread that claimed the guard.
#include "apoio.hpp"
#include "instancia_unica/instancia_unica.hpp"

#include <gtest/gtest.h>

#include <random>

namespace {

using pirela::plataforma::GuardaDeInstancia;
using pirela::plataforma::Papel;

std::string identificador_novo() {
  return "br.com.pirela.teste" + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(std::random_device{}());
}

struct Chegada {
  bool veio = false;
  DWORD linha = 0;
  std::vector<std::string> argumentos;
  std::string pasta;
};

// Runs this thread's messages until the hand-over arrived or the time ran out.
bool esperar_chegada(const Chegada& c, DWORD milissegundos = 20000) {
  const ULONGLONG limite = GetTickCount64() + milissegundos;
  while (!c.veio && GetTickCount64() < limite) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  }
  return c.veio;
}

GuardaDeInstancia primeira(const std::string& id, Chegada& c) {
  return GuardaDeInstancia::reivindicar(id, {"pirela.exe"}, "C:\\", [&c](std::vector<std::string> a, std::string p) {
    c.veio = true;
    c.linha = GetCurrentThreadId();
    c.argumentos = std::move(a);
    c.pasta = std::move(p);
  });
}

TEST(InstanciaUnica, SegundaNoMesmoProcessoEntregaArgumentosEPasta) {
  const std::string id = identificador_novo();
  Chegada chegada;
  auto g1 = primeira(id, chegada);
  ASSERT_EQ(g1.papel(), Papel::primeira);
  const std::vector<std::string> argumentos = {"C:\\Pirela\\pirela.exe", "--oculto", "", "ção 😀", "a\"b"};
  auto g2 = GuardaDeInstancia::reivindicar(id, argumentos, "D:\\Pasta de trabalho", nullptr);
  EXPECT_EQ(g2.papel(), Papel::segunda);
  ASSERT_TRUE(esperar_chegada(chegada));
  EXPECT_EQ(chegada.linha, GetCurrentThreadId()) << "heard on the thread that claimed the guard";
  EXPECT_EQ(chegada.argumentos, argumentos);
  EXPECT_EQ(chegada.pasta, "D:\\Pasta de trabalho");
}

TEST(InstanciaUnica, OutroProcessoEntregaSuaLinhaDeComandoESuaPastaESai0) {
  const std::string id = identificador_novo();
  Chegada chegada;
  auto g1 = primeira(id, chegada);
  ASSERT_EQ(g1.papel(), Papel::primeira);
  pirela::testes::PastaTemporaria pasta;
  SetEnvironmentVariableW(L"PIRELA_TESTE_ID", std::wstring(id.begin(), id.end()).c_str());
  const auto programa = pirela::testes::pasta_dos_programas() / "windows_instancia_ajudante.exe";
  pirela::testes::Filho filho(programa, L"--oculto \"com espaço\"", pasta.caminho());
  ASSERT_TRUE(filho.iniciou());
  ASSERT_TRUE(esperar_chegada(chegada));
  EXPECT_EQ(filho.esperar(), 0u);
  ASSERT_EQ(chegada.argumentos.size(), 3u);
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::u8path(chegada.argumentos[0]), programa));
  EXPECT_EQ(chegada.argumentos[1], "--oculto");
  EXPECT_EQ(chegada.argumentos[2], "com espaço");
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::u8path(chegada.pasta), pasta.caminho())) << chegada.pasta;
}

TEST(InstanciaUnica, SemAPrimeiraAProximaEhPrimeira) {
  const std::string id = identificador_novo();
  Chegada chegada;
  {
    auto g1 = primeira(id, chegada);
    ASSERT_EQ(g1.papel(), Papel::primeira);
  }
  auto de_novo = primeira(id, chegada);
  EXPECT_EQ(de_novo.papel(), Papel::primeira);
  // The ended instance's launch from another process also runs on its own.
  SetEnvironmentVariableW(L"PIRELA_TESTE_ID", L"br.com.pirela.teste-ninguem");
  pirela::testes::Filho filho(pirela::testes::pasta_dos_programas() / "windows_instancia_ajudante.exe");
  EXPECT_EQ(filho.esperar(), 7u);
}

TEST(InstanciaUnica, IdentificadorInutilizavelFicaSemGuarda) {
  for (const char* id : {"", "a\\b", "a\xFF"}) {
    EXPECT_EQ(GuardaDeInstancia::reivindicar(id, {}, "", nullptr).papel(), Papel::sem_guarda) << id;
  }
}

}  // namespace
