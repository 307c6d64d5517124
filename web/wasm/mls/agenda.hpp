// Key schedule, pre-shared-key secret, transcript hashes and the secret tree.
#pragma once

#include <map>
#include <optional>

#include "mensagens.hpp"
#include "suite.hpp"

namespace mls {

struct SegredosDaEpoca {
  Bytes entrada;       // joiner_secret
  Bytes boas_vindas;   // welcome_secret
  Bytes epoca;         // epoch_secret
  Bytes remetente;     // sender_data_secret
  Bytes cifra;         // encryption_secret
  Bytes exportador;    // exporter_secret
  Bytes externo;       // external_secret
  Bytes confirmacao;   // confirmation_key
  Bytes membro;        // membership_key
  Bytes retomada;      // resumption_psk
  Bytes autenticador;  // epoch_authenticator
  Bytes inicio;        // init_secret of the next epoch
};

Bytes segredo_de_entrada(const Suite& s, Vista inicio_anterior, Vista segredo_do_commit, const ContextoDoGrupo& ctx);
// Everything of an epoch from its joiner secret, psk secret and group context.
SegredosDaEpoca agendar(const Suite& s, Vista entrada, Vista segredo_de_psk, const ContextoDoGrupo& ctx);
Bytes segredo_de_boas_vindas(const Suite& s, Vista entrada, Vista segredo_de_psk);
Bytes segredo_de_psk(const Suite& s, const std::vector<std::pair<IdDePsk, Bytes>>& psks);
Bytes exportar_segredo(const Suite& s, Vista exportador, Vista rotulo, Vista contexto, std::size_t n);

Bytes hash_confirmado(const Suite& s, Vista interino_anterior, const ConteudoAutenticado& commit);
Bytes hash_interino(const Suite& s, Vista confirmado, Vista etiqueta);

struct ChaveENonce {
  Bytes chave, nonce;
  std::uint32_t geracao = 0;
};

// One hash ratchet of a leaf (handshake or application), keeping a few skipped keys.
class Catraca {
 public:
  Catraca() = default;
  Catraca(Bytes segredo) : segredo_(std::move(segredo)) {}
  // The next key for sending; the ratchet moves past it.
  ChaveENonce proxima(const Suite& s);
  // The key of a received generation, used once: within `tolerancia` behind the newest, or at
  // most `distancia` ahead.
  ChaveENonce para(const Suite& s, std::uint32_t geracao, std::uint32_t tolerancia, std::uint32_t distancia);
  void escrever(Escritor& e) const;
  static Catraca ler(Leitor& l);

 private:
  ChaveENonce derivar(const Suite& s) const;
  void avancar(const Suite& s);
  Bytes segredo_;
  std::uint32_t geracao_ = 0;
  std::map<std::uint32_t, ChaveENonce> guardadas_;
};

enum class TipoDeCatraca { handshake, application };

class ArvoreDeSegredos {
 public:
  ArvoreDeSegredos() = default;
  ArvoreDeSegredos(Bytes segredo_de_cifra, std::uint32_t folhas);
  Catraca& catraca(const Suite& s, std::uint32_t folha, TipoDeCatraca tipo);
  void escrever(Escritor& e) const;
  static ArvoreDeSegredos ler(Leitor& l);
  std::uint32_t folhas() const { return folhas_; }

 private:
  void descer(const Suite& s, std::uint32_t folha);
  std::uint32_t folhas_ = 0;
  std::map<std::uint32_t, Bytes> nos_;  // secrets not yet consumed, by node index
  std::map<std::uint32_t, std::pair<Catraca, Catraca>> catracas_;
};

// Sender-data key and nonce from the start of the content ciphertext.
ChaveENonce chave_dos_dados_do_remetente(const Suite& s, Vista segredo, Vista cifrado);

}  // namespace mls
