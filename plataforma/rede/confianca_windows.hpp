// The extra CA for WinHTTP requests (Windows only), shared by the HTTPS client
// and the update download.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>

namespace pirela::rede {

// The certificates of a PEM bundle in a store of their own (an HCERTSTORE);
// null when the file cannot be read or holds no certificate.
std::shared_ptr<void> ler_pacote_de_cas(const std::string& caminho);

// What the check of one request needs; lives until the request has been sent.
struct VerificacaoExtra {
  void* extra = nullptr;  // the bundle's store
  std::wstring host;
  bool recusada = false;  // the check refused the server and closed the request
};

// Lets the request reach a server whose chain ends at a root of the bundle:
// the system's check is kept for everything else, and the chain is checked
// once the handshake is done, before the request is written.
bool verificar_com_extra(HINTERNET pedido, VerificacaoExtra& verificacao);

}  // namespace pirela::rede
