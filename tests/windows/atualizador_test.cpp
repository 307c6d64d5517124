// The update install on Windows against the stand-in API the runner started:
// a signed package is downloaded, verified, written out and started with the
// passive argument and the launch arguments; the fixture installer records
// how it was called.
#include "apoio.hpp"
#include "atualizador/atualizador.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace pirela::atualizacao {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string base64(std::string_view bytes) {
  static constexpr char kTabela[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string saida;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                   static_cast<unsigned char>(bytes[i + 2]);
    for (int k = 18; k >= 0; k -= 6) saida += kTabela[(n >> k) & 63];
  }
  if (i < bytes.size()) {
    const bool dois = i + 1 < bytes.size();
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16) |
                   (dois ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0);
    saida += kTabela[(n >> 18) & 63];
    saida += kTabela[(n >> 12) & 63];
    saida += dois ? kTabela[(n >> 6) & 63] : '=';
    saida += '=';
  }
  return saida;
}

class Atualizador : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(api.existe()) << "run through scripts/windows/testar";
    base = api.raiz();
    ca = api.ca();
    registro = pasta.caminho() / "registro.txt";
    SetEnvironmentVariableW(L"PIRELA_TESTE_REGISTRO", registro.c_str());
  }

  void publicar(const std::string& pacote, const std::string& assinado_por) {
    const fs::path p = fs::path(PIRELA_PACOTES_DE_TESTE);
    Json manifesto = {{"version", "9.0.0"},
                      {"platforms",
                       {{"windows-x86_64-nsis",
                         {{"url", base + "/api/v1/pacote"}, {"signature", ler(p / (assinado_por + ".minisig"))}}}}}};
    Json regras = Json::array(
        {{{"metodo", "GET"}, {"caminho", "/atualizacao.json"}, {"status", 200}, {"corpo", manifesto}},
         {{"metodo", "GET"}, {"caminho", "/pacote"}, {"status", 200}, {"corpo_base64", base64(ler(p / pacote))}}});
    api.roteiro(regras);
  }

  AjustesDoAtualizador ajustes() {
    AjustesDoAtualizador a;
    a.enderecos = {base + "/api/v1/atualizacao.json"};
    a.chave_publica = ler(fs::path(PIRELA_PACOTES_DE_TESTE) / "chave.b64");
    a.versao_em_execucao = "0.3.4";
    a.argumentos = {"--oculto", "com espaço"};
    a.ca_extra = ca;
    a.limpar_antes_de_sair = [this] { limpo = true; };
    a.encerrar = [this] { encerrou = true; };
    return a;
  }

  // Checks, then installs what the check found.
  std::optional<Falha> instalar() {
    ServicoDeAtualizacao servico(ajustes());
    auto verificador = servico.fazer_verificador();
    if (!verificador.ok()) return verificador.falha();
    auto achada = verificador.valor().verificar();
    if (!achada.ok()) return achada.falha();
    EXPECT_TRUE(achada.valor().has_value());
    if (!achada.valor()) return Falha::manifesto_invalido;
    return servico.baixar_e_instalar(*achada.valor(), {}, {});
  }

  testes::ApiDeTeste api{"PIRELA_TESTE_API", "PIRELA_TESTE_CA"};
  std::string base, ca;
  testes::PastaTemporaria pasta;
  fs::path registro;
  bool limpo = false;
  bool encerrou = false;
};

struct CasoInstalado {
  const char* nome;
  const char* pacote;
};

class Instalado : public Atualizador, public testing::WithParamInterface<CasoInstalado> {};

TEST_P(Instalado, IniciaOInstaladorPassivoComOsArgumentosEEncerra) {
  publicar(GetParam().pacote, GetParam().pacote);
  ASSERT_EQ(instalar(), std::nullopt);
  EXPECT_TRUE(limpo) << "the shell's clean-up runs before the installer starts";
  EXPECT_TRUE(encerrou);
  auto visto = testes::esperar_arquivo(registro);
  ASSERT_TRUE(visto) << "the installer did not start";
  EXPECT_NE(visto->find("\n/P\n/ARGS\n--oculto\ncom espaço\n"), std::string::npos) << *visto;
}

INSTANTIATE_TEST_SUITE_P(Casos, Instalado,
                         testing::Values(CasoInstalado{"executavel", "instalador.exe"},
                                         CasoInstalado{"dentro_de_um_zip", "instalador.zip"}),
                         [](const auto& info) { return std::string(info.param.nome); });

struct CasoRecusado {
  const char* nome;
  const char* pacote;
  const char* assinado_por;
  Falha falha;
};

class Recusado : public Atualizador, public testing::WithParamInterface<CasoRecusado> {};

// The signature is checked before anything is written or started.
TEST_P(Recusado, NadaIniciaENadaEncerra) {
  publicar(GetParam().pacote, GetParam().assinado_por);
  EXPECT_EQ(instalar(), GetParam().falha);
  EXPECT_FALSE(limpo);
  EXPECT_FALSE(encerrou);
  EXPECT_FALSE(testes::esperar_arquivo(registro, 1000));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Recusado,
    testing::Values(CasoRecusado{"assinatura_de_outro_pacote", "instalador.exe", "instalador.zip",
                                 Falha::assinatura_invalida},
                    CasoRecusado{"assinado_mas_nao_instala", "nao-instalador.bin", "nao-instalador.bin",
                                 Falha::instalador_desconhecido}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Atualizador, SoHttps) {
  auto a = ajustes();
  a.enderecos = {"http" + base.substr(5) + "/api/v1/atualizacao.json"};
  auto verificador = ServicoDeAtualizacao(a).fazer_verificador();
  ASSERT_FALSE(verificador.ok());
  EXPECT_EQ(verificador.falha(), Falha::endereco_inseguro);
  Atualizacao insegura{"9.0.0", std::nullopt, "http" + base.substr(5) + "/api/v1/pacote", "x"};
  EXPECT_EQ(ServicoDeAtualizacao(ajustes()).baixar_e_instalar(insegura, {}, {}), Falha::endereco_inseguro);
}

}  // namespace
}  // namespace pirela::atualizacao
