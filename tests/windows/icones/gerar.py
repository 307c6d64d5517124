#!/usr/bin/env python3
"""Writes the icon fixtures of the Windows icon test, in the plain BMP form of
the ICO format, with pixels the test knows:
  colorido.ico  16, 32 and 48 px, 32-bit; pixel (x, y) of the n-px image is
                R = 8x, G = 8y, B = n, A = 255, or A = 128 where x + y is a
                multiple of 5.
  sem_alfa.ico  32 px, 32-bit, every alpha 0; colour R = 8x, G = 8y, B = 7;
                the mask is set (transparent) where x + y is odd.
  mono.ico      32 px, 1 bit per pixel.
Usage: gerar.py <folder>"""
import os
import struct
import sys


def linhas_da_mascara(n, transparente):
    # 1 bit a pixel, rows from the bottom, each padded to 4 bytes.
    largura_da_linha = ((n + 31) // 32) * 4
    saida = b""
    for y in reversed(range(n)):
        linha = bytearray(largura_da_linha)
        for x in range(n):
            if transparente(x, y):
                linha[x // 8] |= 0x80 >> (x % 8)
        saida += bytes(linha)
    return saida


def imagem_32(n, pixel, transparente):
    cabecalho = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    cores = b""
    for y in reversed(range(n)):
        for x in range(n):
            r, g, b, a = pixel(n, x, y)
            cores += bytes((b, g, r, a))
    return cabecalho + cores + linhas_da_mascara(n, transparente)


def imagem_mono(n):
    cabecalho = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 1, 0, 0, 0, 0, 2, 0)
    paleta = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    return cabecalho + paleta + linhas_da_mascara(n, lambda x, y: (x // 4) % 2 == 0) + linhas_da_mascara(
        n, lambda x, y: False)


def icone(imagens):
    # imagens: (size, bits per pixel, bytes)
    saida = struct.pack("<HHH", 0, 1, len(imagens))
    deslocamento = 6 + 16 * len(imagens)
    for n, bits, dados in imagens:
        saida += struct.pack("<BBBBHHII", n % 256, n % 256, 2 if bits == 1 else 0, 0, 1, bits, len(dados), deslocamento)
        deslocamento += len(dados)
    for _, _, dados in imagens:
        saida += dados
    return saida


def colorido(n, x, y):
    return (8 * x % 256, 8 * y % 256, n, 128 if (x + y) % 5 == 0 else 255)


def main():
    pasta = sys.argv[1]
    os.makedirs(pasta, exist_ok=True)
    arquivos = {
        "colorido.ico": icone([(n, 32, imagem_32(n, colorido, lambda x, y: False)) for n in (16, 32, 48)]),
        "sem_alfa.ico": icone([(32, 32, imagem_32(32, lambda n, x, y: (8 * x, 8 * y, 7, 0),
                                                  lambda x, y: (x + y) % 2 == 1))]),
        "mono.ico": icone([(32, 1, imagem_mono(32))]),
    }
    for nome, dados in arquivos.items():
        with open(os.path.join(pasta, nome), "wb") as f:
            f.write(dados)


if __name__ == "__main__":
    main()
