#include "main/salvar_arquivo.hpp"

#include "nome_do_caso.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

using pirela::teste::nome_do_caso;

namespace fs = std::filesystem;
using pirela::Json;
using pirela::sistema::limpar_nome_de_arquivo;

struct CasoDeNome {
  std::optional<std::string> cabecalho;
  std::string esperado;
};

void PrintTo(const CasoDeNome& c, std::ostream* os) {
  *os << (c.cabecalho ? "'" + nome_do_caso(*c.cabecalho) + "'" : "sem_cabecalho") << "->" << nome_do_caso(c.esperado);
}


class LimparNome : public testing::TestWithParam<CasoDeNome> {};

TEST_P(LimparNome, Tabela) {
  const auto& c = GetParam();
  std::optional<std::string_view> v;
  if (c.cabecalho) v = *c.cabecalho;
  EXPECT_EQ(limpar_nome_de_arquivo(v), c.esperado) << (c.cabecalho ? *c.cabecalho : "<sem cabeçalho>");
}

std::string repetir(std::string_view s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LimparNome,
    testing::Values(
        CasoDeNome{std::nullopt, "arquivo"}, CasoDeNome{"", "arquivo"},
        CasoDeNome{"relat%C3%B3rio%20final.pdf", "relatório final.pdf"},
        CasoDeNome{"a+b.txt", "a+b.txt"},
        CasoDeNome{"caf\xC3\xA9.txt", "arquivo"},  // raw non-ASCII byte
        CasoDeNome{"nome%", "arquivo"}, CasoDeNome{"nome%4", "arquivo"}, CasoDeNome{"nome%zz", "arquivo"},
        CasoDeNome{"%FF.txt", "arquivo"},  // not UTF-8 once decoded
        CasoDeNome{"%C0%AF", "arquivo"},   // overlong "/"
        CasoDeNome{"..%2F..%2Fetc%2Fpasswd", "passwd"}, CasoDeNome{"..%5C..%5Cboot.ini", "boot.ini"},
        CasoDeNome{"pasta%2F", "arquivo"}, CasoDeNome{"..", "arquivo"}, CasoDeNome{"%2E%2E", "arquivo"},
        CasoDeNome{"a%3Ab%3Fc%7Cd%22e%2Af%3Cg%3Eh", "a_b_c_d_e_f_g_h"},
        CasoDeNome{"linha%0Aquebra%09tab%7F%C2%85", "linha_quebra_tab__"},
        CasoDeNome{"nome.txt. . .", "nome.txt"}, CasoDeNome{"%20%C2%A0nome%E3%80%80", "nome"},
        CasoDeNome{" . . ", "arquivo"}, CasoDeNome{"...", "arquivo"}, CasoDeNome{".bashrc", ".bashrc"},
        CasoDeNome{"a.b.c", "a.b.c"}, CasoDeNome{"CON", "_CON"}, CasoDeNome{"con.txt", "_con.txt"},
        CasoDeNome{"Lpt9.tar.gz", "_Lpt9.tar.gz"}, CasoDeNome{"nul", "_nul"}, CasoDeNome{"COM10.txt", "COM10.txt"},
        CasoDeNome{"CONSOLE", "CONSOLE"}, CasoDeNome{"%E2%80%AEcod.exe", "\xE2\x80\xAE" "cod.exe"},
        CasoDeNome{repetir("a", 200), repetir("a", 180)},
        CasoDeNome{repetir("%C3%A9", 181), repetir("\xC3\xA9", 180)},
        CasoDeNome{repetir("a", 179) + "%20b", repetir("a", 179)}));

// No separator, NUL, "." or ".." survives: the destination stays in the folder.
TEST(LimparNome, NuncaSaiDaPastaComEntradaAleatoria) {
  std::mt19937 gerador(20261231);
  const std::string alfabeto = "abc./\\%:?*<>|\" \t0123456789ABCDEFabcdef~-_";
  const char* pedacos[] = {"%2F", "%5C", "%2E", "%00", "%C3%A9", "%E3%80%80", "%C2%A0", "..", "%", "CON", "%F0%9F%98%80"};
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    int partes = static_cast<int>(gerador() % 12);
    for (int k = 0; k < partes; ++k) {
      if (gerador() % 3 == 0)
        s += pedacos[gerador() % std::size(pedacos)];
      else
        s += alfabeto[gerador() % alfabeto.size()];
    }
    auto nome = limpar_nome_de_arquivo(s);
    ASSERT_FALSE(nome.empty()) << s;
    ASSERT_EQ(nome.find_first_of(std::string("/\\\0", 3)), std::string::npos) << s;
    ASSERT_NE(nome, ".");
    ASSERT_NE(nome, "..");
    ASSERT_EQ(fs::path("/base") / nome, fs::path("/base/" + nome)) << s;
    ASSERT_EQ((fs::path("/base") / nome).parent_path(), fs::path("/base")) << s;
  }
}

class Salvar : public testing::Test {
 protected:
  void SetUp() override {
    raiz_ = fs::temp_directory_path() / ("ponte-salvar-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
    downloads_ = raiz_ / "casa" / "Downloads";
  }
  void TearDown() override { fs::remove_all(raiz_); }

  pirela::sistema::PastaDeDownloads pasta() const {
    return [d = downloads_] { return std::optional<fs::path>(d); };
  }
  pirela::Resultado<Json> salvar(std::string_view conteudo, std::optional<std::string> nome) {
    pirela::ipc::Cabecalhos cab;
    if (nome) cab["X-Nome"] = *nome;
    return pirela::sistema::salvar_arquivo(pirela::ipc::Bytes(conteudo.begin(), conteudo.end()), cab, pasta());
  }
  static std::string ler(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

  fs::path raiz_, downloads_;
};

TEST_F(Salvar, CriaAPastaEGravaComNumerosQuandoONomeEstaTomado) {
  struct {
    const char* nome;
    const char* esperado;
  } casos[] = {
      {"foto.png", "foto.png"},       {"foto.png", "foto (1).png"}, {"foto.png", "foto (2).png"},
      {".bashrc", ".bashrc"},         {".bashrc", ".bashrc (1)"},   {"sem%20ponto", "sem ponto"},
      {"sem%20ponto", "sem ponto (1)"}, {"a.tar.gz", "a.tar.gz"},   {"a.tar.gz", "a.tar (1).gz"},
  };
  int i = 0;
  for (auto& c : casos) {
    std::string conteudo = "conteudo " + std::to_string(i++);
    auto r = salvar(conteudo, c.nome);
    ASSERT_TRUE(r.ok()) << c.nome << " " << r.erro().codigo;
    EXPECT_EQ(r.valor(), Json((downloads_ / c.esperado).string()));
    EXPECT_EQ(ler(downloads_ / c.esperado), conteudo);
  }
}

TEST_F(Salvar, CaminhoQueNaoEUtf8VoltaComSubstituto) {
  downloads_ = raiz_ / "baixados-\xFF";
  auto r = salvar("x", "a.txt");
  ASSERT_TRUE(r.ok()) << r.erro().codigo;
  EXPECT_EQ(r.valor(), Json((raiz_ / "baixados-\xEF\xBF\xBD" / "a.txt").string()));
  EXPECT_TRUE(fs::exists(downloads_ / "a.txt"));
}

TEST_F(Salvar, NomeLongoDemaisEmBytesEncolheOTroncoEGuardaAExtensao) {
  std::string nome;
  for (int i = 0; i < 176; ++i) nome += "%C3%A9";  // 176 x "é": 352 bytes
  nome += ".txt";
  for (int vez = 0; vez < 2; ++vez) {
    auto r = salvar("x", nome);
    ASSERT_TRUE(r.ok()) << r.erro().codigo;
    fs::path salvo = r.valor().get<std::string>();
    EXPECT_EQ(salvo.parent_path(), downloads_);
    std::string arquivo = salvo.filename().string();
    EXPECT_LE(arquivo.size(), 255u);
    EXPECT_TRUE(arquivo.starts_with("\xC3\xA9\xC3\xA9"));
    EXPECT_TRUE(arquivo.ends_with(vez == 0 ? "\xC3\xA9.txt" : "\xC3\xA9 (1).txt")) << arquivo;
    EXPECT_TRUE(fs::exists(salvo));
  }
}

TEST_F(Salvar, CorpoVazioESemNome) {
  auto r = salvar("", std::nullopt);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), Json((downloads_ / "arquivo").string()));
  EXPECT_EQ(fs::file_size(downloads_ / "arquivo"), 0u);
}

TEST_F(Salvar, NaoSegueUmLinkQueJaEstaNoLugar) {
  // A dangling link where the name goes: the exclusive create never writes through it.
  fs::create_directories(downloads_);
  fs::create_symlink(raiz_ / "fora.txt", downloads_ / "nota.txt");
  auto r = salvar("dados", "nota.txt");
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.valor(), Json((downloads_ / "nota (1).txt").string()));
  EXPECT_FALSE(fs::exists(raiz_ / "fora.txt"));
}

TEST_F(Salvar, ErrosDaPastaEDoFormato) {
  auto formato = pirela::sistema::salvar_arquivo(Json{{"bytes", "x"}}, {}, pasta());
  ASSERT_FALSE(formato.ok());
  EXPECT_EQ(formato.erro().codigo, "FORMATO");

  auto sem = pirela::sistema::salvar_arquivo(pirela::ipc::Bytes{1}, {}, [] { return std::optional<fs::path>(); });
  ASSERT_FALSE(sem.ok());
  EXPECT_EQ(sem.erro().codigo, "SEM_PASTA");

  std::ofstream(raiz_ / "arquivo-no-lugar") << "x";
  auto bloqueada = pirela::sistema::salvar_arquivo(pirela::ipc::Bytes{1}, {}, [this] {
    return std::optional<fs::path>(raiz_ / "arquivo-no-lugar" / "Downloads");
  });
  ASSERT_FALSE(bloqueada.ok());
  EXPECT_EQ(bloqueada.erro().codigo, "SEM_PASTA");
}

TEST_F(Salvar, TodosOsNumerosTomadosNaoGrava) {
  fs::create_directories(downloads_);
  std::ofstream(downloads_ / "x.bin");
  for (int n = 1; n <= 9999; ++n) std::ofstream(downloads_ / ("x (" + std::to_string(n) + ").bin"));
  auto r = salvar("y", "x.bin");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, "NAO_GRAVOU");
}

// A read-only mapping of zero pages: the size is real, the memory is not.
struct Zeros {
  explicit Zeros(std::size_t n) : tamanho(n) {
    dados = ::mmap(nullptr, n, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~Zeros() {
    if (dados != MAP_FAILED) ::munmap(dados, tamanho);
  }
  std::span<const std::uint8_t> bytes() const { return {static_cast<const std::uint8_t*>(dados), tamanho}; }
  std::size_t tamanho;
  void* dados;
};

TEST_F(Salvar, LimiteDe512MiB) {
  Zeros demais(pirela::sistema::LIMITE_DO_ARQUIVO + 1);
  ASSERT_NE(demais.dados, MAP_FAILED);
  auto r = pirela::sistema::salvar_bytes(demais.bytes(), "grande.bin", pasta());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().codigo, "GRANDE_DEMAIS");
  EXPECT_FALSE(fs::exists(downloads_)) << "nothing is created for a refused body";

  Zeros exato(pirela::sistema::LIMITE_DO_ARQUIVO);
  ASSERT_NE(exato.dados, MAP_FAILED);
  auto ok = pirela::sistema::salvar_bytes(exato.bytes(), "grande.bin", pasta());
  ASSERT_TRUE(ok.ok()) << ok.erro().codigo;
  EXPECT_EQ(fs::file_size(downloads_ / "grande.bin"), pirela::sistema::LIMITE_DO_ARQUIVO);
}

}  // namespace
