// Reading an icon resource into RGBA through GDI. Every handle obtained is
// released on every path.
#include "icone/icone.hpp"

#include <windows.h>

#include <cstring>

namespace pirela::plataforma {
namespace {

struct Gdi {
  HGDIOBJ h = nullptr;
  ~Gdi() {
    if (h) DeleteObject(h);
  }
};

struct Icon {
  HICON h = nullptr;
  ~Icon() {
    if (h) DestroyIcon(h);
  }
};

struct Dc {
  HDC h = nullptr;
  ~Dc() {
    if (h) DeleteDC(h);
  }
};

Falha falha(const char* texto, DWORD codigo) { return Falha{std::string(texto) + " (erro " + std::to_string(codigo) + ")"}; }

// largura × altura pixels of 32 bits, rows from the top (a negative height).
Talvez<std::vector<std::uint8_t>> ler_bits(HDC dc, HBITMAP bitmap, int largura, int altura) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = largura;
  info.bmiHeader.biHeight = -altura;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(largura) * static_cast<std::size_t>(altura) * 4);
  const int linhas = GetDIBits(dc, bitmap, 0, static_cast<UINT>(altura), bits.data(), &info, DIB_RGB_COLORS);
  if (linhas != altura) return Falha{"não foi possível ler as linhas do ícone"};
  return bits;
}

}  // namespace

Talvez<Icone> ler_icone(void* icone, int largura, int altura) {
  if (!icone || largura <= 0 || altura <= 0) return Falha{"ícone inválido"};
  ICONINFO partes{};
  if (!GetIconInfo(static_cast<HICON>(icone), &partes)) return falha("sem informação do ícone", GetLastError());
  // Deleted in this order: the colour bitmap, then the mask.
  Gdi mascara{partes.hbmMask};
  Gdi cor{partes.hbmColor};
  if (!partes.hbmColor) return falha("monochrome icons are not supported", ERROR_NOT_SUPPORTED);
  Dc dc{CreateCompatibleDC(nullptr)};
  if (!dc.h) return falha("sem contexto de desenho", GetLastError());
  auto pixels = ler_bits(dc.h, partes.hbmColor, largura, altura);
  if (!pixels) return pixels.falha();
  auto& rgba = pixels.valor();
  bool sem_alfa = true;
  for (std::size_t i = 3; i < rgba.size() && sem_alfa; i += 4) sem_alfa = rgba[i] == 0;
  if (sem_alfa) {
    // No alpha at all: the mask says what is transparent.
    auto bits_da_mascara = ler_bits(dc.h, partes.hbmMask, largura, altura);
    if (!bits_da_mascara) return bits_da_mascara.falha();
    const auto& m = bits_da_mascara.valor();
    for (std::size_t i = 0; i + 3 < rgba.size() && i < m.size(); i += 4) rgba[i + 3] = m[i] == 0 ? 255 : 0;
  }
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  return Icone{largura, altura, std::move(rgba)};
}

Talvez<Icone> ler_icone_do_executavel(int recurso) {
  int largura = GetSystemMetrics(SM_CXICON);
  int altura = GetSystemMetrics(SM_CYICON);
  if (largura <= 0) largura = 32;
  if (altura <= 0) altura = 32;
  HMODULE modulo = GetModuleHandleW(nullptr);
  if (!modulo) return falha("sem módulo do programa", GetLastError());
  Icon icone{static_cast<HICON>(LoadImageW(modulo, MAKEINTRESOURCEW(recurso), IMAGE_ICON, largura, altura, 0))};
  if (!icone.h) return falha("sem o recurso de ícone", GetLastError());
  return ler_icone(icone.h, largura, altura);
}

}  // namespace pirela::plataforma
