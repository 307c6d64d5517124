// Windows Credential Manager backend: one generic credential per entry, its
// target name "<user>.<service>", the secret as UTF-16LE code units.
#include "cofre/cofre.hpp"
#include "texto/texto.hpp"

#include <windows.h>
#include <wincred.h>

#include <cstring>
#include <memory>
#include <vector>

namespace pirela::cofre {
namespace {

struct LiberaCredencial {
  void operator()(CREDENTIALW* c) const { CredFree(c); }
};

std::optional<std::wstring> alvo(const Entrada& e) {
  auto usuario = texto::utf16(e.usuario);
  auto servico = texto::utf16(e.servico);
  if (!usuario || !servico) return std::nullopt;
  return *usuario + L"." + *servico;
}

}  // namespace

std::optional<Entrada> abrir_entrada(std::string servico, std::string usuario) {
  // The target name is a NUL-terminated wide string.
  for (const std::string* t : {&servico, &usuario}) {
    if (t->empty() || t->find('\0') != std::string::npos || !texto::utf16(*t)) return std::nullopt;
  }
  return Entrada{std::move(servico), std::move(usuario)};
}

bool guardar(const Entrada& e, std::string_view segredo) {
  const auto nome = alvo(e);
  const auto usuario = texto::utf16(e.usuario);
  const auto unidades = texto::utf16(segredo);
  if (!nome || !usuario || !unidades || unidades->size() > LIMITE_DO_SEGREDO) return false;
  std::vector<BYTE> blob(unidades->size() * 2);
  for (std::size_t i = 0; i < unidades->size(); ++i) {
    const auto u = static_cast<std::uint16_t>((*unidades)[i]);
    blob[2 * i] = static_cast<BYTE>(u & 0xFF);
    blob[2 * i + 1] = static_cast<BYTE>(u >> 8);
  }
  std::wstring comentario = L"pirela cofre " PIRELA_COFRE_VERSAO;
  std::wstring alias;
  CREDENTIALW c{};
  c.Type = CRED_TYPE_GENERIC;
  c.TargetName = const_cast<wchar_t*>(nome->c_str());
  c.Comment = comentario.data();
  c.CredentialBlobSize = static_cast<DWORD>(blob.size());
  c.CredentialBlob = blob.empty() ? nullptr : blob.data();
  c.Persist = CRED_PERSIST_ENTERPRISE;
  c.TargetAlias = alias.data();
  c.UserName = const_cast<wchar_t*>(usuario->c_str());
  const bool ok = CredWriteW(&c, 0) != FALSE;
  SecureZeroMemory(blob.data(), blob.size());
  return ok;
}

std::optional<std::string> ler(const Entrada& e) {
  const auto nome = alvo(e);
  if (!nome) return std::nullopt;
  CREDENTIALW* bruto = nullptr;
  if (!CredReadW(nome->c_str(), CRED_TYPE_GENERIC, 0, &bruto)) return std::nullopt;
  std::unique_ptr<CREDENTIALW, LiberaCredencial> c(bruto);
  if (c->CredentialBlobSize % 2 != 0) return std::nullopt;
  std::wstring unidades(c->CredentialBlobSize / 2, L'\0');
  for (std::size_t i = 0; i < unidades.size(); ++i) {
    unidades[i] = static_cast<wchar_t>(c->CredentialBlob[2 * i] | (c->CredentialBlob[2 * i + 1] << 8));
  }
  return texto::utf8(unidades);
}

bool apagar(const Entrada& e) {
  const auto nome = alvo(e);
  return nome && CredDeleteW(nome->c_str(), CRED_TYPE_GENERIC, 0) != FALSE;
}

}  // namespace pirela::cofre
