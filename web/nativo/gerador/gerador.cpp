// Build step: turns a web build output folder into the store of embedded
// files, as a blob of brotli streams (pulled into read-only data with
// .incbin), a source file with its tables, and a header naming its function.
//
//   pirela_gerador --entrada <pasta> --saida <pasta> --nome <identificador>
//                  [--qualidade 0..11] [--tarefas N]

#include "context/politica.hpp"
#include "mapa.hpp"
#include "paginas.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace pirela::gerador;

namespace {

constexpr int JANELA_EM_BITS = 22;

struct Arquivo {
  std::string chave;
  std::string conteudo;  // as stored, after the page step
  std::vector<std::string> hashes;
  bool pagina = false;
  std::size_t corrente = 0;  // index of its stream (identical contents share one)
};

struct Opcoes {
  fs::path entrada, saida;
  std::string nome;
  int qualidade = 11;
  unsigned tarefas = 0;
};

bool ler(const fs::path& caminho, std::string& saida) {
  std::ifstream f(caminho, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  saida = std::move(s).str();
  return static_cast<bool>(f) || f.eof();
}

bool gravar(const fs::path& caminho, std::string_view conteudo) {
  fs::path temporario = caminho;
  temporario += ".tmp";
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    if (!f) return false;
  }
  std::error_code erro;
  fs::rename(temporario, caminho, erro);
  return !erro;
}

bool identificador_valido(std::string_view nome) {
  if (nome.empty() || (nome[0] >= '0' && nome[0] <= '9')) return false;
  return std::all_of(nome.begin(), nome.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// A C++ string literal that holds exactly these bytes.
std::string literal(std::string_view bytes) {
  std::string s = "\"";
  for (unsigned char c : bytes) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f && c != '?') {
      s += static_cast<char>(c);
    } else {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      s += octal;
    }
  }
  return s + "\"";
}

std::string visao(std::string_view bytes) {
  return "std::string_view(" + literal(bytes) + ", " + std::to_string(bytes.size()) + ")";
}

std::optional<std::string> comprimir(const std::string& conteudo, int qualidade) {
  std::size_t limite = BrotliEncoderMaxCompressedSize(conteudo.size());
  if (limite == 0) limite = conteudo.size() + 1024;
  std::string saida(limite, '\0');
  std::size_t tamanho = saida.size();
  if (!BrotliEncoderCompress(qualidade, JANELA_EM_BITS, BROTLI_MODE_GENERIC, conteudo.size(),
                             reinterpret_cast<const std::uint8_t*>(conteudo.data()), &tamanho,
                             reinterpret_cast<std::uint8_t*>(saida.data()))) {
    return std::nullopt;
  }
  saida.resize(tamanho);
  return saida;
}

int falhar(const std::string& texto) {
  std::cerr << "pirela_gerador: " << texto << "\n";
  return 1;
}

std::optional<Opcoes> ler_opcoes(int argc, char** argv) {
  Opcoes o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string_view nome = argv[i];
    std::string valor = argv[i + 1];
    if (nome == "--entrada") o.entrada = valor;
    else if (nome == "--saida") o.saida = valor;
    else if (nome == "--nome") o.nome = valor;
    else if (nome == "--qualidade") o.qualidade = std::stoi(valor);
    else if (nome == "--tarefas") o.tarefas = static_cast<unsigned>(std::stoul(valor));
    else return std::nullopt;
  }
  if (argc % 2 == 0 || o.entrada.empty() || o.saida.empty() || !identificador_valido(o.nome)) return std::nullopt;
  if (o.qualidade < 0 || o.qualidade > 11) return std::nullopt;
  return o;
}

}  // namespace

int main(int argc, char** argv) try {
  auto opcoes = ler_opcoes(argc, argv);
  if (!opcoes) {
    return falhar("uso: --entrada <pasta> --saida <pasta> --nome <identificador> [--qualidade 0..11] [--tarefas N]");
  }
  const Opcoes& o = *opcoes;
  if (!fs::is_directory(o.entrada)) return falhar("pasta de entrada ausente: " + o.entrada.string());

  // 1. Every file of the folder, keyed by its relative path.
  std::vector<Arquivo> arquivos;
  for (auto it = fs::recursive_directory_iterator(o.entrada); it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file()) continue;
    Arquivo a;
    a.chave.assign(1, '/');
    a.chave += fs::relative(it->path(), o.entrada).generic_string();
    if (!ler(it->path(), a.conteudo)) return falhar("não leu " + it->path().string());
    arquivos.push_back(std::move(a));
  }
  std::sort(arquivos.begin(), arquivos.end(), [](const Arquivo& a, const Arquivo& b) { return a.chave < b.chave; });
  if (std::none_of(arquivos.begin(), arquivos.end(), [](const Arquivo& a) { return a.chave == "/index.html"; })) {
    return falhar("a pasta não tem index.html, a página de entrada: " + o.entrada.string());
  }

  // 2. Pages: the style-nonce placeholder, and their script hashes.
  for (Arquivo& a : arquivos) {
    if (a.chave.size() < 5 || a.chave.compare(a.chave.size() - 5, 5, ".html") != 0) continue;
    PaginaPreparada p = preparar_pagina(a.conteudo, pirela::contexto::MARCADOR_DE_NONCE_DE_ESTILO);
    a.conteudo = std::move(p.texto);
    a.hashes = std::move(p.hashes);
    a.pagina = true;
  }

  // 3. One brotli stream per distinct content.
  std::map<std::string_view, std::size_t> por_conteudo;
  std::vector<const std::string*> distintos;
  for (Arquivo& a : arquivos) {
    auto [it, novo] = por_conteudo.emplace(a.conteudo, distintos.size());
    if (novo) distintos.push_back(&a.conteudo);
    a.corrente = it->second;
  }
  std::vector<std::optional<std::string>> correntes(distintos.size());
  std::atomic<std::size_t> proximo{0};
  unsigned tarefas = o.tarefas ? o.tarefas : std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  {
    std::vector<std::jthread> trabalhadores;
    for (unsigned t = 0; t < tarefas; ++t) {
      trabalhadores.emplace_back([&] {
        for (std::size_t i = proximo++; i < distintos.size(); i = proximo++) {
          correntes[i] = comprimir(*distintos[i], o.qualidade);
        }
      });
    }
  }
  std::string blob;
  std::vector<std::size_t> inicio_da_corrente;
  for (const auto& c : correntes) {
    if (!c) return falhar("a compressão falhou");
    inicio_da_corrente.push_back(blob.size());
    blob += *c;
  }

  // 4. The maps.
  std::vector<std::string> chaves;
  std::vector<std::size_t> indices_das_paginas;
  for (std::size_t i = 0; i < arquivos.size(); ++i) {
    chaves.push_back(arquivos[i].chave);
    if (arquivos[i].pagina) indices_das_paginas.push_back(i);
  }
  std::vector<std::string> chaves_das_paginas;
  for (std::size_t i : indices_das_paginas) chaves_das_paginas.push_back(arquivos[i].chave);
  auto mapa = construir_mapa(chaves);
  auto mapa_de_paginas = construir_mapa(chaves_das_paginas);
  if (!mapa || !mapa_de_paginas) return falhar("nenhum mapa sem colisões foi achado");

  // 5. The outputs.
  std::error_code erro;
  fs::create_directories(o.saida / "armazem", erro);
  if (erro) return falhar("não criou " + (o.saida / "armazem").string());
  const fs::path caminho_do_blob = fs::absolute(o.saida / (o.nome + ".bin"));
  const std::string simbolo = "pirela_armazem_" + o.nome + "_dados";
  const std::size_t tamanho_do_simbolo = blob.size() + 1;  // never an empty array

  std::ostringstream cpp;
  cpp << "// Generated by pirela_gerador from " << fs::absolute(o.entrada).generic_string() << "; do not edit.\n"
      << "#include \"armazem/" << o.nome << ".hpp\"\n\n"
      << "#include <cstdint>\n#include <span>\n#include <string_view>\n\n";
  std::string incbin = caminho_do_blob.generic_string();
  std::string incbin_escapado;
  for (char c : incbin) {
    if (c == '"' || c == '\\') incbin_escapado += '\\';
    incbin_escapado += c;
  }
  cpp << "extern \"C\" const unsigned char " << simbolo << "[" << tamanho_do_simbolo << "];\n"
      << "asm(" << literal(".section .rodata\n.balign 16\n.globl " + simbolo + "\n.hidden " + simbolo + "\n.type " +
                           simbolo + ", @object\n" + simbolo + ":\n.incbin \"" + incbin_escapado +
                           "\"\n.byte 0\n.size " + simbolo + ", " + std::to_string(tamanho_do_simbolo) +
                           "\n.previous\n")
      << ");\n\nnamespace pirela::armazem {\nnamespace {\n\n";

  cpp << "constexpr ArquivoGuardado arquivos[] = {\n";
  for (std::size_t slot = 0; slot < arquivos.size(); ++slot) {
    const Arquivo& a = arquivos[mapa->ocupante[slot]];
    cpp << "    {" << visao(a.chave) << ", {" << simbolo << " + " << inicio_da_corrente[a.corrente] << ", "
        << correntes[a.corrente]->size() << "u}, " << a.conteudo.size() << "u},\n";
  }
  cpp << "};\n";
  auto escrever_pares = [&](const std::string& nome, const std::vector<std::uint32_t>& pares) {
    cpp << "constexpr std::uint32_t " << nome << "[] = {";
    for (std::size_t i = 0; i < pares.size(); ++i) cpp << (i ? ", " : "") << pares[i] << "u";
    cpp << "};\n";
  };
  escrever_pares("pares_dos_arquivos", mapa->pares);
  escrever_pares("pares_das_paginas", mapa_de_paginas->pares);
  for (std::size_t p = 0; p < indices_das_paginas.size(); ++p) {
    const Arquivo& a = arquivos[indices_das_paginas[p]];
    if (a.hashes.empty()) continue;
    cpp << "constexpr std::string_view hashes_" << p << "[] = {";
    for (std::size_t h = 0; h < a.hashes.size(); ++h) cpp << (h ? ", " : "") << visao(a.hashes[h]);
    cpp << "};\n";
  }
  cpp << "constexpr PaginaGuardada paginas[] = {\n";
  for (std::size_t slot = 0; slot < indices_das_paginas.size(); ++slot) {
    std::size_t p = mapa_de_paginas->ocupante[slot];
    const Arquivo& a = arquivos[indices_das_paginas[p]];
    cpp << "    {" << visao(a.chave) << ", "
        << (a.hashes.empty() ? std::string("{}") : "hashes_" + std::to_string(p)) << "},\n";
  }
  cpp << "};\n\n"
      << "// No global hash list: the pages work by 'self' and their own hashes.\n"
      << "constexpr TabelasDoArmazem tabelas{\n"
      << "    {arquivos, pares_dos_arquivos, " << mapa->semente << "ull},\n"
      << "    {paginas, pares_das_paginas, " << mapa_de_paginas->semente << "ull},\n"
      << "    {},\n};\n\n}  // namespace\n\n"
      << "ArquivosEmbutidos " << o.nome << "() { return ArquivosEmbutidos(tabelas); }\n\n"
      << "}  // namespace pirela::armazem\n";

  std::ostringstream hpp;
  hpp << "// Generated by pirela_gerador; do not edit.\n#pragma once\n\n#include \"armazem/armazem.hpp\"\n\n"
      << "namespace pirela::armazem {\n\n"
      << "// The store built from " << fs::absolute(o.entrada).generic_string() << " (" << arquivos.size()
      << " files).\nArquivosEmbutidos " << o.nome << "();\n\n}  // namespace pirela::armazem\n";

  if (!gravar(caminho_do_blob, blob) || !gravar(o.saida / (o.nome + ".cpp"), cpp.str()) ||
      !gravar(o.saida / "armazem" / (o.nome + ".hpp"), hpp.str())) {
    return falhar("não gravou as saídas em " + o.saida.string());
  }
  std::size_t bruto = 0;
  for (const Arquivo& a : arquivos) bruto += a.conteudo.size();
  std::cout << "pirela_gerador: " << arquivos.size() << " arquivos, " << indices_das_paginas.size() << " páginas, "
            << bruto << " bytes -> " << blob.size() << " bytes (" << distintos.size() << " conteúdos distintos)\n";
  return 0;
} catch (const std::exception& e) {
  return falhar(e.what());
}
