#include "validadores.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Caso {
  const char* campo;
  std::string valor;
  const char* mensagem;  // nullptr: acceptable
};

class ValidarCampo : public testing::TestWithParam<Caso> {};

TEST_P(ValidarCampo, DaAMensagemFinal) {
  const auto& c = GetParam();
  const auto r = tuq::validar_campo(c.campo, c.valor);
  ASSERT_TRUE(r.campo_conhecido);
  if (c.mensagem) {
    EXPECT_EQ(r.mensagem.value_or("(aceito)"), c.mensagem) << c.campo << ": " << c.valor;
  } else {
    EXPECT_FALSE(r.mensagem) << c.campo << ": " << c.valor << " -> " << *r.mensagem;
  }
}

const std::string zwsp = "\u200B";

INSTANTIATE_TEST_SUITE_P(
    Nomes, ValidarCampo,
    testing::Values(
        Caso{"nome_de_exibicao", "a\tb", nullptr},
        Caso{"nome_de_exibicao", zwsp + zwsp + "\u2060", "O nome fica vazio sem os caracteres invisíveis."},
        Caso{"nome_de_exibicao", std::string(33, 'x'), "O nome passa de 32 caracteres."},
        Caso{"nome_de_exibicao", "  " + std::string(32, 'x') + "   ", nullptr},
        Caso{"nome_do_servidor", "a", "O nome precisa de pelo menos 2 caracteres visíveis."},
        Caso{"nome_do_servidor", "a" + zwsp + " ", "O nome precisa de pelo menos 2 caracteres visíveis."},
        Caso{"nome_do_canal", std::string(101, 'c'), "O nome passa de 100 caracteres."},
        Caso{"apelido", "ok", nullptr},
        Caso{"titulo_da_postagem", zwsp, "O título precisa de 1 a 100 caracteres."},
        Caso{"titulo_da_postagem", std::string(101, 't'), "O título precisa de 1 a 100 caracteres."},
        Caso{"pronomes", std::string(25, 'p'), "Os pronomes passam de 24 caracteres."},
        Caso{"pronomes", std::string(24, 'p'), nullptr},
        Caso{"status_texto", std::string(61, 's'), "O status passa de 60 caracteres."},
        Caso{"status_texto", zwsp, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Email, ValidarCampo,
    testing::Values(Caso{"email", "  eu@exemplo.com.br ", nullptr}, Caso{"email", "   ", "E-mail vazio."},
                    Caso{"email", std::string(243, 'a') + "@exemplo.com", "E-mail excede 254 caracteres."},
                    Caso{"email", "eu.exemplo.com", "E-mail sem @ ou com mais de um."},
                    Caso{"email", "a@b@c.com", "E-mail sem @ ou com mais de um."},
                    Caso{"email", "@exemplo.com", "Parte local vazia."},
                    Caso{"email", "eu@exemplo", "Domínio inválido."},
                    Caso{"email", "eu@exemplo..com", "Domínio inválido."},
                    Caso{"email", "eu@exem plo.com", "Domínio inválido."}));

INSTANTIATE_TEST_SUITE_P(
    Usuario, ValidarCampo,
    testing::Values(Caso{"username", "Maria_Silva", nullptr},
                    Caso{"username", "joão", "Nome de usuário aceita apenas letras, números, ponto e sublinhado."},
                    Caso{"username", "ab", "Nome de usuário precisa de 3 a 20 caracteres."},
                    Caso{"username", std::string(21, 'a'), "Nome de usuário precisa de 3 a 20 caracteres."},
                    Caso{"username", "_maria",
                         "Nome de usuário não pode começar nem terminar com ponto ou sublinhado."},
                    Caso{"username", "maria.", "Nome de usuário não pode começar nem terminar com ponto ou sublinhado."},
                    Caso{"username", "ana12345678", "Nome de usuário não pode ter 8 números seguidos."},
                    Caso{"username", "ana1234567", nullptr},
                    Caso{"username", " ADMIN ", "Nome de usuário reservado."}));

INSTANTIATE_TEST_SUITE_P(
    Senha, ValidarCampo,
    testing::Values(Caso{"senha", "curta", "A senha precisa de pelo menos 12 caracteres."},
                    Caso{"senha", std::string(257, 'a') + "b", "A senha passa do tamanho máximo."},
                    Caso{"senha", "abcabcabcabc",
                         "Essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência."},
                    Caso{"senha", "qwertyuiop12",
                         "Essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência."},
                    Caso{"senha", "1234Flamengo!!",
                         "Essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência."},
                    Caso{"senha", "!!p@ssw0rd!!",
                         "Essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência."},
                    Caso{"senha", "90abcdefgh12",
                         "Essa senha é fácil de adivinhar: aparece em vazamentos ou segue uma sequência."},
                    Caso{"senha", "cavalo correto bateria", nullptr},
                    Caso{"senha", "           x", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    TelefoneECpf, ValidarCampo,
    testing::Values(Caso{"telefone", "(11) 98765-4321", nullptr}, Caso{"telefone", "11987654321", nullptr},
                    Caso{"telefone", " +55 11 98765-4321", nullptr},
                    Caso{"telefone", "+11987654321", "Informe o celular com DDD."},
                    Caso{"telefone", "98765-4321", "Informe o celular com DDD."},
                    Caso{"telefone", "(01) 98765-4321", "DDD inválido."},
                    Caso{"telefone", "(11) 38765-4321", "O número precisa ser de celular."},
                    Caso{"cpf", "529.982.247-25", nullptr}, Caso{"cpf", "52998224725", nullptr},
                    Caso{"cpf", "529.982.247-26", "Confira o CPF: os números não fecham."},
                    Caso{"cpf", "111.111.111-11", "Confira o CPF: os números não fecham."},
                    Caso{"cpf", "529 982 247 25", "Confira o CPF: os números não fecham."}));

INSTANTIATE_TEST_SUITE_P(
    Perfil, ValidarCampo,
    testing::Values(Caso{"sobre_mim", std::string(191, 's'), "O \"sobre mim\" passa de 190 caracteres."},
                    Caso{"sobre_mim", "a\r\nb\r\n\r\n\r\nc\nd\ne\nf", "O \"sobre mim\" passa de 6 linhas."},
                    Caso{"sobre_mim", "a\r\nb\r\n\r\n\r\nc\nd\ne", nullptr},
                    Caso{"sobre_mim", "a\nb\nc\nd\ne\nf\ng", "O \"sobre mim\" passa de 6 linhas."},
                    Caso{"sobre_mim", "\n\na\n\n\n\nb\n\n", nullptr},
                    Caso{"status_emoji", "", nullptr}, Caso{"status_emoji", " 😀 ", nullptr},
                    Caso{"status_emoji", "👨‍👩‍👧", nullptr},
                    Caso{"status_emoji", "🇧🇷", nullptr},
                    Caso{"status_emoji", "😀😀", "O status aceita um emoji só."},
                    Caso{"status_emoji", "1", "O status aceita um emoji só."},
                    Caso{"status_emoji", "a", "O status aceita um emoji só."}));

TEST(ValidarCampoDesconhecido, NaoEhCampo) {
  EXPECT_FALSE(tuq::validar_campo("idade", "3").campo_conhecido);
  EXPECT_FALSE(tuq::validar_campo("", "").campo_conhecido);
}

TEST(ValidarCampoMensagem, MaiusculaPlenaDaPrimeiraLetra) {
  // Names only carry ASCII-led messages; check the mapping on the helper path
  // through a message that starts with "e" and one that already ends with ".".
  EXPECT_EQ(tuq::validar_campo("email", "").mensagem.value(), "E-mail vazio.");
  EXPECT_EQ(tuq::validar_campo("cpf", "x").mensagem.value(), "Confira o CPF: os números não fecham.");
}

struct Limpeza {
  const char* nome;
  std::u32string entrada;
  std::u32string saida;
};

class LimparTexto : public testing::TestWithParam<Limpeza> {};

TEST_P(LimparTexto, Limpa) { EXPECT_TRUE(tuq::limpar_texto(GetParam().entrada) == GetParam().saida); }

INSTANTIATE_TEST_SUITE_P(
    Casos, LimparTexto,
    testing::Values(Limpeza{"tabulacao", U"a\tb", U"ab"}, Limpeza{"espacos", U"  a   b  ", U"a b"},
                    Limpeza{"familia", U"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                            U"\U0001F468\u200D\U0001F469\u200D\U0001F467"},
                    Limpeza{"zwj_entre_letras", U"a\u200Db", U"ab"},
                    Limpeza{"seletor_depois_de_emoji", U"\u2764\uFE0F", U"\u2764\uFE0F"},
                    Limpeza{"seletor_depois_de_letra", U"a\uFE0F", U"a"},
                    Limpeza{"seletor_depois_de_espaco", U"\u2764 \uFE0F", U"\u2764"},
                    Limpeza{"invisivel_nao_muda_o_anterior", U"\u2764\u200B\uFE0F", U"\u2764\uFE0F"},
                    Limpeza{"bandeira_com_etiquetas",
                            U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
                            U"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
                    Limpeza{"bandeira_sem_fim", U"\U0001F3F4\U000E0067\U000E0062x", U"\U0001F3F4x"},
                    Limpeza{"hangul_invisivel", U"a\u3164b\u2800", U"ab"}),
    [](const testing::TestParamInfo<Limpeza>& i) { return std::string(i.param.nome); });

TEST(CortarEmGrafemas, NaoPartePorDentroDeUmGrafema) {
  const std::u32string familia = U"\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 5 characters, 1 grapheme
  EXPECT_TRUE(tuq::cortar_em_grafemas(U"ab" + familia, 6) == U"ab");
  EXPECT_TRUE(tuq::cortar_em_grafemas(U"ab" + familia, 7) == U"ab" + familia);
  EXPECT_TRUE(tuq::cortar_em_grafemas(U"  abc  ", 2) == U"ab");
}

}  // namespace
