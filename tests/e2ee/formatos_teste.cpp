// Base64, the exported state, the recovery key and the history vault.
#include <nettle/gcm.h>

#include <set>

#include "apoio.hpp"
#include "estado.hpp"
#include "recuperacao.hpp"

namespace e2ee {
namespace {

using teste::erro;
using teste::valor;

// ---- base64

TEST(Base64, IdaEVoltaEmTodosOsRestos) {
  for (std::size_t n = 0; n < 40; ++n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 250);
    const auto t = para_base64(b);
    EXPECT_EQ(t.size() % 4, 0u);
    EXPECT_EQ(de_base64(t), b) << t;
  }
  EXPECT_EQ(para_base64(vista_de("\xfb\xff")), "+/8=");
}

TEST(Base64, RecusaFormasQueNaoSaoAsCanonicas) {
  for (const char* t : {"A", "AB=", "AA=A", "A===", "AB==", "AAB=", "AA==AA==", "AA AA", "-_8=", "AAA\n", "====", "AA==="}) {
    EXPECT_EQ(de_base64(t), std::nullopt) << t;
  }
  EXPECT_EQ(de_base64(""), Bytes{});
  EXPECT_EQ(de_base64("AA=="), Bytes{0});
}

// ---- exported state

Bytes u64(std::uint64_t v) {
  Bytes b;
  for (int i = 7; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return b;
}
Bytes junto(std::initializer_list<Bytes> partes) {
  Bytes r;
  for (const auto& p : partes) r.insert(r.end(), p.begin(), p.end());
  return r;
}

TEST(Estado, LeOQueEscreve) {
  EstadoDoAparelho e{{'d', '1'}, Bytes(32, 7), {{{'k'}, {}}, {{}, {'v', 'v'}}, {{1, 2, 3}, Bytes(300, 9)}}};
  const auto b = escrever_estado(e);
  EXPECT_EQ(b.size(), 1 + 8 + 2 + 8 + 32 + 8 + 3 * 16 + 1 + 2 + 3 + 300);
  EXPECT_EQ(b[0], 1);
  const auto lido = ler_estado(b);
  ASSERT_TRUE(lido);
  EXPECT_EQ(lido->identidade, e.identidade);
  EXPECT_EQ(lido->chave_publica, e.chave_publica);
  EXPECT_EQ(lido->entradas, e.entradas);
}

struct CasoDeEstado {
  const char* nome;
  Bytes bytes;
};

class EstadoRecusado : public testing::TestWithParam<CasoDeEstado> {};

TEST_P(EstadoRecusado, NaoLe) { EXPECT_EQ(ler_estado(GetParam().bytes), std::nullopt); }

const Bytes id = {'d'};
const Bytes chave(32, 5);
const Bytes uma_entrada = junto({u64(1), {'k'}, u64(1), {'v'}});

INSTANTIATE_TEST_SUITE_P(
    Casos, EstadoRecusado,
    testing::Values(
        CasoDeEstado{"vazio", {}},
        CasoDeEstado{"versao0", junto({{0}, u64(1), id, u64(32), chave, u64(0)})},
        CasoDeEstado{"versao2", junto({{2}, u64(1), id, u64(32), chave, u64(0)})},
        // 2^32 bytes announced, and that many really are not needed to see it.
        CasoDeEstado{"identidade2a32", junto({{1}, u64(std::uint64_t{1} << 32), id})},
        CasoDeEstado{"chave2a32", junto({{1}, u64(1), id, u64(std::uint64_t{1} << 32), chave})},
        CasoDeEstado{"valor2a32", junto({{1}, u64(1), id, u64(32), chave, u64(1), u64(1), {'k'}, u64(~std::uint64_t{0})})},
        CasoDeEstado{"contagem2a32", junto({{1}, u64(1), id, u64(32), chave, u64(std::uint64_t{1} << 32), uma_entrada})},
        CasoDeEstado{"entradaTruncada", junto({{1}, u64(1), id, u64(32), chave, u64(1), u64(1), {'k'}, u64(2), {'v'}})},
        CasoDeEstado{"entradaQueFalta", junto({{1}, u64(1), id, u64(32), chave, u64(2), uma_entrada})},
        CasoDeEstado{"umByteAMais", junto({{1}, u64(1), id, u64(32), chave, u64(1), uma_entrada, {0}})},
        CasoDeEstado{"semContagem", junto({{1}, u64(1), id, u64(32), chave})}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- recovery key

TEST(ChaveDeRecuperacao, NovaTemTrezeGruposDoAlfabeto) {
  const std::string alfabeto = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  auto na_forma = [&](const std::string& k) {
    for (std::size_t i = 0; i < k.size(); ++i)
      if ((i % 5 == 4) != (k[i] == '-') || (k[i] != '-' && alfabeto.find(k[i]) == std::string::npos)) return false;
    // The last letter holds one bit and four zero bits.
    return k.back() == 'A' || k.back() == 'S';
  };
  std::set<std::string> vistas;
  for (int i = 0; i < 20; ++i) {
    const auto k = valor(nova_chave_de_recuperacao());
    EXPECT_EQ(k.size(), 64u);
    EXPECT_TRUE(na_forma(k)) << k;
    EXPECT_TRUE(ler_chave_de_recuperacao(k));
    vistas.insert(k);
  }
  EXPECT_EQ(vistas.size(), 20u);
}

TEST(ChaveDeRecuperacao, BitsDoMaisSignificativoAoMenos) {
  ChaveDeRecuperacao zeros{}, uns, um_bit{};
  uns.fill(0xFF);
  um_bit[31] = 1;  // the very last bit: the final letter's top bit
  EXPECT_EQ(escrever_chave_de_recuperacao(zeros), "AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA");
  EXPECT_EQ(escrever_chave_de_recuperacao(uns), "9999-9999-9999-9999-9999-9999-9999-9999-9999-9999-9999-9999-999S");
  EXPECT_EQ(escrever_chave_de_recuperacao(um_bit), "AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAA-AAAS");
  for (const auto& k : {zeros, uns, um_bit}) EXPECT_EQ(ler_chave_de_recuperacao(escrever_chave_de_recuperacao(k)), k);
}

struct CasoDeChave {
  const char* nome;
  std::string texto;
  bool valida;
};

class LeituraDaChave : public testing::TestWithParam<CasoDeChave> {};

const std::string chave_escrita = "ABCD-EFGH-JKLM-NPQR-STUV-WXYZ-2345-6789-ABCD-EFGH-JKLM-NPQR-STUA";

TEST_P(LeituraDaChave, AceitaOuRecusa) {
  const auto lida = ler_chave_de_recuperacao(GetParam().texto);
  if (GetParam().valida) {
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida, ler_chave_de_recuperacao(chave_escrita));
  } else {
    EXPECT_EQ(lida, std::nullopt);
  }
}

std::string trocar(std::string s, char de, char para) {
  std::replace(s.begin(), s.end(), de, para);
  return s;
}
std::string minusculas(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraDaChave,
    testing::Values(CasoDeChave{"escrita", chave_escrita, true},
                    CasoDeChave{"minusculas", minusculas(chave_escrita), true},
                    CasoDeChave{"espacos", trocar(chave_escrita, '-', ' '), true},
                    CasoDeChave{"semTracos", "ABCDEFGHJKLMNPQRSTUVWXYZ23456789ABCDEFGHJKLMNPQRSTUA", true},
                    CasoDeChave{"linhasETabulacoes", "\tABCD EFGH JKLM NPQR\nSTUV WXYZ 2345 6789\r\nABCD EFGH JKLM NPQR STUA ", true},
                    CasoDeChave{"espacoUnicode", "ABCD\u00a0EFGH\u3000JKLM-NPQR-STUV-WXYZ-2345-6789-ABCD-EFGH-JKLM-NPQR-STUA", true},
                    CasoDeChave{"zero", trocar(chave_escrita, '2', '0'), false},
                    CasoDeChave{"um", trocar(chave_escrita, '2', '1'), false},
                    CasoDeChave{"I", trocar(chave_escrita, 'J', 'I'), false},
                    CasoDeChave{"O", trocar(chave_escrita, 'P', 'O'), false},
                    CasoDeChave{"umGrupoAMenos", chave_escrita.substr(5), false},
                    CasoDeChave{"umaLetraAMenos", chave_escrita.substr(1), false},
                    CasoDeChave{"umGrupoAMais", chave_escrita + "-AAAA", false},
                    CasoDeChave{"sublinhado", trocar(chave_escrita, '-', '_'), false},
                    CasoDeChave{"vazia", "", false}),
    [](const auto& i) { return std::string(i.param.nome); });

// ---- vault

TEST(Cofre, AbreOQueSelouComAMesmaChaveEmQualquerEscrita) {
  const auto k = valor(nova_chave_de_recuperacao());
  for (const std::string& texto : std::vector<std::string>{"", "histórico 🐙", std::string(100000, 'x')}) {
    const auto cofre = valor(selar_historico(k, texto));
    const auto b = de_base64(cofre);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->size(), 1 + 12 + texto.size() + 16);
    EXPECT_EQ((*b)[0], 1);
    EXPECT_EQ(valor(abrir_historico(minusculas(trocar(k, '-', ' ')), cofre)), texto);
  }
  // A fresh nonce each time.
  EXPECT_NE(valor(selar_historico(k, "a")), valor(selar_historico(k, "a")));
}

// A vault of `n` bytes: version 1 followed by zeros.
std::string cofre_de(std::size_t n, std::uint8_t versao = 1) {
  Bytes b(n);
  if (n) b[0] = versao;
  return para_base64(b);
}

// A well-formed vault of arbitrary plaintext bytes.
std::string cofre_cru(const ChaveDeRecuperacao& k, Vista claro) {
  Bytes b(1 + 12 + claro.size() + 16);
  b[0] = 1;
  gcm_aes256_ctx ctx;
  gcm_aes256_set_key(&ctx, k.data());
  gcm_aes256_set_iv(&ctx, 12, b.data() + 1);
  gcm_aes256_encrypt(&ctx, claro.size(), b.data() + 13, claro.data());
  gcm_aes256_digest(&ctx, 16, b.data() + 13 + claro.size());
  return para_base64(b);
}

TEST(Cofre, FalhasComSeusTextos) {
  const auto k = valor(nova_chave_de_recuperacao());
  const auto outra = valor(nova_chave_de_recuperacao());
  const auto cofre = valor(selar_historico(k, "segredo"));
  auto adulterado = *de_base64(cofre);
  adulterado.back() ^= 1;
  const auto bytes_de_k = *ler_chave_de_recuperacao(k);
  const Bytes latin1 = {'c', 0xE3, 'o'};
  struct {
    std::string chave, cofre, esperado;
  } casos[] = {
      {outra, cofre, "a chave de recuperação não confere"},
      {k, para_base64(adulterado), "a chave de recuperação não confere"},
      {k, cofre_de(12), "bytes MLS malformados"},
      {k, cofre_de(0), "bytes MLS malformados"},
      // Version and nonce but no room for the tag: no key opens it.
      {k, cofre_de(13), "a chave de recuperação não confere"},
      {k, cofre_de(29, 2), "bytes MLS malformados"},
      {k, cofre.substr(1), "base64 inválido"},
      {k, "não é base64", "base64 inválido"},
      {k.substr(5), cofre, "bytes MLS malformados"},
      {k, cofre_cru(bytes_de_k, latin1), "cofre não é texto"},
  };
  for (const auto& c : casos) EXPECT_EQ(erro(abrir_historico(c.chave, c.cofre)), c.esperado) << c.cofre;
}

TEST(Cofre, SelarRecusaChaveOuTextoRuins) {
  const auto k = valor(nova_chave_de_recuperacao());
  EXPECT_EQ(erro(selar_historico(k + "-0000", "x")), "bytes MLS malformados");
  EXPECT_EQ(erro(selar_historico(k, "\xff")), "mensagem não é texto");
}

}  // namespace
}  // namespace e2ee
