// The default window icon read from the test program's own icon resources
// (icones/gerar.py describes their pixels).
#include "icone/icone.hpp"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using pirela::plataforma::Icone;

constexpr int kSemAlfa = 101;
constexpr int kMonocromatico = 102;

HICON carregar(int recurso, int lado) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(recurso), IMAGE_ICON, lado, lado, 0));
}

TEST(Icone, PadraoVemDoGrupo32512NoTamanhoDoSistemaEmRgba) {
  const int lado = GetSystemMetrics(SM_CXICON);
  ASSERT_EQ(lado, 32) << "the pixels below are those of the 32-px image";
  auto icone = pirela::plataforma::ler_icone_do_executavel();
  ASSERT_TRUE(icone) << icone.falha().texto;
  const Icone& i = icone.valor();
  ASSERT_EQ(i.largura, 32);
  ASSERT_EQ(i.altura, 32);
  ASSERT_EQ(i.rgba.size(), 32u * 32 * 4);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t* p = &i.rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
      const std::uint8_t a = (x + y) % 5 == 0 ? 128 : 255;
      // Blue is the image's size: the 32-px image of the group was taken.
      ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{8 * x, 8 * y, 32, a}))
          << "pixel " << x << "," << y;
    }
  }
}

TEST(Icone, SemNenhumAlfaATransparenciaVemDaMascara) {
  HICON h = carregar(kSemAlfa, 32);
  ASSERT_NE(h, nullptr);
  auto icone = pirela::plataforma::ler_icone(h, 32, 32);
  DestroyIcon(h);
  ASSERT_TRUE(icone) << icone.falha().texto;
  const auto& rgba = icone.valor().rgba;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 32 + x) * 4];
      ASSERT_EQ(p[0], 8 * x);
      ASSERT_EQ(p[2], 7);
      ASSERT_EQ(p[3], (x + y) % 2 == 1 ? 0 : 255) << "pixel " << x << "," << y;
    }
  }
}

TEST(Icone, SemIconeUtilNaoHaIconeENadaQuebra) {
  EXPECT_FALSE(pirela::plataforma::ler_icone_do_executavel(999)) << "missing resource";
  EXPECT_FALSE(pirela::plataforma::ler_icone_do_executavel(kMonocromatico));
  EXPECT_FALSE(pirela::plataforma::ler_icone(nullptr, 32, 32));
  // Asking for more rows than the bitmap holds: the rows read fall short.
  HICON h = carregar(pirela::plataforma::RECURSO_DO_ICONE_PADRAO, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(pirela::plataforma::ler_icone(h, 16, 64));
  DestroyIcon(h);
}

TEST(Icone, MonocromaticoFalhaComOTextoDoSistema) {
  HICON h = carregar(kMonocromatico, 32);
  ASSERT_NE(h, nullptr);
  auto icone = pirela::plataforma::ler_icone(h, 32, 32);
  DestroyIcon(h);
  ASSERT_FALSE(icone);
  EXPECT_NE(icone.falha().texto.find("monochrome icons are not supported"), std::string::npos);
}

}  // namespace
