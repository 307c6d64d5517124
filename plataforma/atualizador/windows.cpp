// Windows backend of the update service.
//
// Installer kinds of this backend: a Windows executable ("MZ" with a "PE"
// header) or a Windows Installer package (an OLE compound file), either of
// them possibly as the one installer inside a zip archive. The program file's
// marker is "nsis", so the manifest entry is looked up under
// "windows-x86_64-nsis", then "windows-x86_64". Install mode "passive" starts
// an executable with "/P" ("quiet": "/S") and a Windows Installer package
// through msiexec with "/passive" ("quiet": "/quiet"); the program's launch
// arguments follow "/ARGS", or go in LAUNCHAPPARGS for msiexec.
#include "atualizador/backend.hpp"
#include "rede/confianca_windows.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <shellapi.h>
#include <winhttp.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace pirela::atualizacao::backend {
namespace {

constexpr std::array<std::string_view, 2> kChaves = {"windows-x86_64-nsis", "windows-x86_64"};

// The stall bounds: the download itself has no time-out, but a connection
// that cannot be made, or that carries nothing for a minute, is given up.
constexpr int kPrazoDeConexaoMs = 30000;
constexpr int kParadoMs = 60000;
constexpr DWORD kRedirecionamentos = 5;

struct FechaInternet {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Internet = std::unique_ptr<void, FechaInternet>;

enum class Tipo { nenhum, executavel, msi };

Tipo tipo_de(std::string_view bytes) {
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    return Tipo::msi;
  if (bytes.size() < 0x40 || bytes.substr(0, 2) != "MZ") return Tipo::nenhum;
  std::uint32_t pe = 0;
  std::memcpy(&pe, bytes.data() + 0x3C, 4);
  if (pe > bytes.size() - 4 || bytes.substr(pe, 4) != std::string_view("PE\0\0", 4)) return Tipo::nenhum;
  return Tipo::executavel;
}

std::uint32_t le32(std::string_view b, std::size_t p) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[p])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
}
std::uint16_t le16(std::string_view b, std::size_t p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[p]) | static_cast<unsigned char>(b[p + 1]) << 8);
}

// The first entry of a zip archive that is an installer, unpacked; empty when
// there is none or the archive cannot be read.
std::string instalador_do_zip(std::string_view zip) {
  constexpr std::size_t kFimMinimo = 22;
  if (zip.size() < kFimMinimo || zip.substr(0, 4) != "PK\x03\x04") return {};
  std::size_t fim = std::string_view::npos;
  for (std::size_t p = zip.size() - kFimMinimo + 1; p-- > 0 && zip.size() - p <= kFimMinimo + 0xFFFF;) {
    if (le32(zip, p) == 0x06054b50) {
      fim = p;
      break;
    }
  }
  if (fim == std::string_view::npos) return {};
  const std::size_t entradas = le16(zip, fim + 10);
  std::size_t p = le32(zip, fim + 16);
  for (std::size_t i = 0; i < entradas; ++i) {
    if (p + 46 > zip.size() || le32(zip, p) != 0x02014b50) return {};
    const std::uint16_t metodo = le16(zip, p + 10);
    const std::uint32_t comprimido = le32(zip, p + 20);
    const std::uint32_t tamanho = le32(zip, p + 24);
    const std::size_t nome = le16(zip, p + 28), extra = le16(zip, p + 30), comentario = le16(zip, p + 32);
    const std::size_t local = le32(zip, p + 42);
    p += 46 + nome + extra + comentario;
    if (local + 30 > zip.size() || le32(zip, local) != 0x04034b50) return {};
    const std::size_t dados = local + 30 + le16(zip, local + 26) + le16(zip, local + 28);
    if (dados > zip.size() || comprimido > zip.size() - dados) return {};
    std::string conteudo;
    if (metodo == 0) {
      conteudo.assign(zip.substr(dados, comprimido));
    } else if (metodo == 8) {
      conteudo.resize(tamanho);
      z_stream z{};
      if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {};
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + dados));
      z.avail_in = comprimido;
      z.next_out = reinterpret_cast<Bytef*>(conteudo.data());
      z.avail_out = tamanho;
      const int r = inflate(&z, Z_FINISH);
      const bool inteiro = r == Z_STREAM_END && z.total_out == tamanho;
      inflateEnd(&z);
      if (!inteiro) continue;
    } else {
      continue;
    }
    if (tipo_de(conteudo) != Tipo::nenhum) return conteudo;
  }
  return {};
}

std::wstring pasta_temporaria() {
  std::wstring base(MAX_PATH + 1, L'\0');
  const DWORD n = GetTempPathW(static_cast<DWORD>(base.size()), base.data());
  if (n == 0 || n > base.size()) return {};
  base.resize(n);
  std::random_device aleatorio;
  for (int tentativa = 0; tentativa < 8; ++tentativa) {
    const std::wstring pasta = base + L"pirela-atualizacao-" + std::to_wstring(aleatorio()) + std::to_wstring(aleatorio());
    // A fresh folder: the file run is the file written.
    if (CreateDirectoryW(pasta.c_str(), nullptr)) return pasta;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}


}  // namespace

std::vector<std::string> chaves_da_plataforma() { return {kChaves.begin(), kChaves.end()}; }

bool programa_conhecido() {
  wchar_t caminho[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, caminho, MAX_PATH);
  return n > 0 && n < MAX_PATH;
}

SaidaDoAtualizador<Resposta> obter(const AjustesDoAtualizador& ajustes, const std::string& url, const char* aceitar,
                                   const ServicoDeAtualizacao::Progresso* progresso) {
  const auto largo = texto::utf16(url);
  if (!largo) return Falha::sem_rede;
  URL_COMPONENTS partes{};
  partes.dwStructSize = sizeof partes;
  partes.dwHostNameLength = partes.dwUrlPathLength = partes.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(largo->c_str(), static_cast<DWORD>(largo->size()), 0, &partes) ||
      partes.nScheme != INTERNET_SCHEME_HTTPS || partes.dwHostNameLength == 0)
    return Falha::sem_rede;
  const std::wstring host(partes.lpszHostName, partes.dwHostNameLength);
  std::wstring caminho = std::wstring(partes.lpszUrlPath, partes.dwUrlPathLength) +
                         std::wstring(partes.lpszExtraInfo, partes.dwExtraInfoLength);
  if (auto cerquilha = caminho.find(L'#'); cerquilha != std::wstring::npos) caminho.resize(cerquilha);
  if (caminho.empty()) caminho = L"/";

  std::shared_ptr<void> extra;
  if (!ajustes.ca_extra.empty()) {
    extra = rede::ler_pacote_de_cas(ajustes.ca_extra);
    if (!extra) return Falha::sem_rede;
  }
  const std::wstring agente = L"pirela-atualizador/" + texto::utf16(ajustes.versao_em_execucao).value_or(L"");
  Internet sessao(WinHttpOpen(agente.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                              WINHTTP_NO_PROXY_BYPASS, 0));
  if (!sessao || !WinHttpSetTimeouts(sessao.get(), 0, kPrazoDeConexaoMs, kParadoMs, kParadoMs)) return Falha::sem_rede;
  Internet conexao(WinHttpConnect(sessao.get(), host.c_str(), partes.nPort, 0));
  if (!conexao) return Falha::sem_rede;
  Internet pedido(WinHttpOpenRequest(conexao.get(), L"GET", caminho.c_str(), nullptr, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
  if (!pedido) return Falha::sem_rede;
  // Redirects stay on https.
  DWORD politica = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
  DWORD maximo = kRedirecionamentos;
  DWORD sem = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
  bool ok = WinHttpSetOption(pedido.get(), WINHTTP_OPTION_REDIRECT_POLICY, &politica, sizeof politica) &&
            WinHttpSetOption(pedido.get(), WINHTTP_OPTION_MAX_HTTP_AUTOMATIC_REDIRECTS, &maximo, sizeof maximo) &&
            WinHttpSetOption(pedido.get(), WINHTTP_OPTION_DISABLE_FEATURE, &sem, sizeof sem);
  rede::VerificacaoExtra verificacao{extra.get(), host, false};
  if (ok && extra) ok = rede::verificar_com_extra(pedido.get(), verificacao);
  const std::wstring cabecalho = texto::utf16(aceitar).value_or(L"") + L"\r\n";
  ok = ok && WinHttpAddRequestHeaders(pedido.get(), cabecalho.c_str(), static_cast<DWORD>(cabecalho.size()),
                                      WINHTTP_ADDREQ_FLAG_ADD);
  if (!ok) return Falha::sem_rede;
  const BOOL enviado = WinHttpSendRequest(pedido.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0);
  if (verificacao.recusada) {
    (void)pedido.release();  // the check closed it
    return Falha::sem_rede;
  }
  if (!enviado || !WinHttpReceiveResponse(pedido.get(), nullptr)) return Falha::sem_rede;
  Resposta r;
  DWORD status = 0;
  DWORD tamanho = sizeof status;
  if (!WinHttpQueryHeaders(pedido.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &tamanho, WINHTTP_NO_HEADER_INDEX))
    return Falha::sem_rede;
  r.status = static_cast<long>(status);
  std::optional<std::size_t> total;
  wchar_t anunciado[32] = {};
  DWORD bytes = sizeof anunciado;
  if (WinHttpQueryHeaders(pedido.get(), WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, anunciado, &bytes,
                          WINHTTP_NO_HEADER_INDEX))
    total = static_cast<std::size_t>(std::wcstoull(anunciado, nullptr, 10));
  for (;;) {
    DWORD disponivel = 0;
    if (!WinHttpQueryDataAvailable(pedido.get(), &disponivel)) return Falha::sem_rede;
    if (disponivel == 0) break;
    const std::size_t antes = r.corpo.size();
    r.corpo.resize(antes + disponivel);
    DWORD lidos = 0;
    if (!WinHttpReadData(pedido.get(), r.corpo.data() + antes, disponivel, &lidos)) return Falha::sem_rede;
    r.corpo.resize(antes + lidos);
    if (progresso && *progresso && lidos > 0) (*progresso)(lidos, total);
  }
  // A transfer cut short of its announced length is broken.
  if (total && *total != r.corpo.size()) return Falha::sem_rede;
  return r;
}

SaidaDoAtualizador<Instalador> gravar_instalador(std::string_view pacote) {
  std::string de_dentro;
  std::string_view instalador = pacote;
  if (tipo_de(pacote) == Tipo::nenhum) {
    de_dentro = instalador_do_zip(pacote);
    instalador = de_dentro;
  }
  const Tipo tipo = tipo_de(instalador);
  if (tipo == Tipo::nenhum) return Falha::instalador_desconhecido;
  const std::wstring pasta = pasta_temporaria();
  if (pasta.empty()) return Falha::nao_gravou;
  const std::wstring arquivo = pasta + (tipo == Tipo::msi ? L"\\instalador.msi" : L"\\instalador.exe");
  Instalador i{texto::utf8(pasta).value_or(""), texto::utf8(arquivo).value_or("")};
  HANDLE h = CreateFileW(arquivo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = h != INVALID_HANDLE_VALUE && !i.pasta.empty() && !i.arquivo.empty();
  for (std::size_t feito = 0; ok && feito < instalador.size();) {
    DWORD escritos = 0;
    const DWORD parte = static_cast<DWORD>(std::min<std::size_t>(instalador.size() - feito, 1u << 30));
    ok = WriteFile(h, instalador.data() + feito, parte, &escritos, nullptr) && escritos > 0;
    feito += escritos;
  }
  ok = ok && FlushFileBuffers(h);
  if (h != INVALID_HANDLE_VALUE && !CloseHandle(h)) ok = false;
  if (!ok) {
    apagar(i);
    return Falha::nao_gravou;
  }
  return i;
}

bool iniciar(const Instalador& i, const AjustesDoAtualizador& ajustes) {
  const auto arquivo = texto::utf16(i.arquivo);
  if (!arquivo) return false;
  const bool msi = i.arquivo.ends_with(".msi");
  const std::string& modo = ajustes.modo_de_instalacao;
  std::wstring argumentos;
  for (const auto& a : ajustes.argumentos) {
    auto largo = texto::utf16(a);
    if (!largo) return false;
    argumentos += (argumentos.empty() ? L"" : L" ") + texto::citar_argumento(*largo);
  }
  std::wstring programa;
  std::wstring parametros;
  if (msi) {
    programa = L"msiexec.exe";
    parametros = L"/i " + texto::citar_argumento(*arquivo);
    if (modo == "passive") parametros += L" /passive";
    if (modo == "quiet") parametros += L" /quiet";
    parametros += L" AUTOLAUNCHAPP=True LAUNCHAPPARGS=" + texto::citar_argumento(argumentos);
  } else {
    programa = *arquivo;
    if (modo == "passive") parametros = L"/P";
    if (modo == "quiet") parametros = L"/S";  // "basicUi": the installer's own windows
    parametros += (parametros.empty() ? L"/ARGS" : L" /ARGS") + (argumentos.empty() ? L"" : L" " + argumentos);
  }
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = programa.c_str();
  info.lpParameters = parametros.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return false;
  // Detached: nobody waits for the installer.
  if (info.hProcess) CloseHandle(info.hProcess);
  return true;
}

void apagar(const Instalador& i) {
  std::error_code ec;
  if (auto pasta = texto::utf16(i.pasta)) std::filesystem::remove_all(std::filesystem::path(*pasta), ec);
}

}  // namespace pirela::atualizacao::backend
