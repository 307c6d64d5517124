// The navigation rule over URLs parsed the way the web view parses them.
#include "navegacao/navegacao.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using pirela::plataforma::analisar_url;

struct Caso {
  const char* url;
  bool prossegue;
  std::optional<std::string> aberto;  // what the opener received, if anything
};

class RegraDeNavegacao : public testing::TestWithParam<Caso> {};

TEST_P(RegraDeNavegacao, DecideEAbreSoLinksDaWeb) {
  const auto& caso = GetParam();
  auto url = analisar_url(caso.url);
  ASSERT_TRUE(url.has_value()) << caso.url;
  std::vector<std::string> abertos;
  const bool prossegue = pirela::navegacao::decidir(*url, [&](const std::string& t) { abertos.push_back(t); });
  EXPECT_EQ(prossegue, caso.prossegue) << caso.url;
  if (caso.aberto) {
    ASSERT_EQ(abertos.size(), 1u) << caso.url;
    EXPECT_EQ(abertos[0], *caso.aberto);
  } else {
    EXPECT_TRUE(abertos.empty()) << caso.url << " opened " << abertos.front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegraDeNavegacao,
    testing::Values(
        // The embedded origin, in both forms.
        Caso{"tuque://localhost/index.html", true, std::nullopt},
        Caso{"tuque://localhost/mensagens?x=1#y", true, std::nullopt},
        Caso{"http://tuque.localhost:8080/a/b?c=d#e", true, std::nullopt},
        Caso{"https://TUQUE.LOCALHOST/entrar", true, std::nullopt},
        // The private scheme keeps the host's case: only "localhost" is ours.
        Caso{"tuque://LOCALHOST/index.html", false, std::nullopt},
        Caso{"tuque://tuque.localhost/", false, std::nullopt},
        Caso{"tuque://exemplo.com/", false, std::nullopt},
        Caso{"TUQUE://localhost/", true, std::nullopt},
        // Web links leave for the browser with their full normalised text.
        Caso{"http://localhost/", false, "http://localhost/"},
        Caso{"https://localhost:3000/x", false, "https://localhost:3000/x"},
        Caso{"https://exemplo.com.br/caminho?q=1&r=2#parte", false, "https://exemplo.com.br/caminho?q=1&r=2#parte"},
        Caso{"HTTPS://Exemplo.COM/Caminho", false, "https://exemplo.com/Caminho"},
        Caso{"https://usuario:senha@exemplo.com:8443/p", false, "https://usuario:senha@exemplo.com:8443/p"},
        Caso{"https://exemplo.com:443/p", false, "https://exemplo.com/p"},
        Caso{"http://tuque.localhost.exemplo.com/", false, "http://tuque.localhost.exemplo.com/"},
        Caso{"https://xn--exmplo-7ua.com/", false, "https://xn--exmplo-7ua.com/"},
        // Every other scheme goes nowhere.
        Caso{"mailto:alguem@exemplo.com", false, std::nullopt},
        Caso{"tel:+5511999999999", false, std::nullopt},
        Caso{"file:///etc/passwd", false, std::nullopt},
        Caso{"data:text/html,<p>oi</p>", false, std::nullopt},
        Caso{"blob:tuque://localhost/0b7e", false, std::nullopt},
        Caso{"about:blank", false, std::nullopt},
        Caso{"ws://tuque.localhost/", false, std::nullopt},
        Caso{"javascript:alert(1)", false, std::nullopt}));

TEST(AnaliseDeUrl, HostDeEsquemaEspecialViraAsciiMinusculo) {
  auto url = analisar_url("https://Exämple.COM/a");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->esquema, "https");
  EXPECT_EQ(url->host, "xn--exmple-cua.com");
  EXPECT_EQ(url->texto, "https://xn--exmple-cua.com/a");
}

TEST(AnaliseDeUrl, SemHostOuInvalida) {
  for (const char* sem : {"mailto:a@b.c", "file:///etc/passwd", "about:blank"}) {
    auto sem_host = analisar_url(sem);
    ASSERT_TRUE(sem_host) << sem;
    EXPECT_FALSE(sem_host->host.has_value()) << sem;
  }
  auto arquivo = analisar_url("file://servidor/pasta");
  ASSERT_TRUE(arquivo);
  EXPECT_EQ(arquivo->host, "servidor");
  for (const char* invalida : {"", "sem-esquema", "1http://x/", "http://", "://x"}) {
    EXPECT_FALSE(analisar_url(invalida).has_value()) << invalida;
  }
}

}  // namespace
