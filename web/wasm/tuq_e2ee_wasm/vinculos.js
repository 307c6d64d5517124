// Runs inside the glue, on the module the factory answers: the `aparelho`
// class, the `adicao` and `recebimento` records and the free functions the
// page sees. Page values are read as strings here and a failure the library
// answers (an Error object) is thrown here, so no JavaScript exception ever
// unwinds through WebAssembly frames.
Module["ready"] = Module["ready"].then(function (Module) {
  var bruto = {
    novo: Module["aparelho_novo"],
    importar: Module["aparelho_importar"],
    novaChave: Module["novaChaveDeRecuperacao"],
    selar: Module["selarHistorico"],
    abrir: Module["abrirHistorico"],
  };
  ["aparelho_bruto", "aparelho_novo", "aparelho_importar"].forEach(function (n) {
    delete Module[n];
  });
  var texto = function (v) {
    return typeof v === "string" ? v : String(v);
  };
  // Lists are copied: the page may change its own afterwards.
  var textos = function (lista) {
    return Array.from(lista == null ? [] : lista, texto);
  };
  var falhou = function (r) {
    if (r instanceof Error) throw r;
    return r;
  };
  // The device's state lives inside the module: a device the page forgot to
  // free is freed when it is collected.
  var registro =
    typeof FinalizationRegistry === "function"
      ? new FinalizationRegistry(function (b) {
          if (!b.isDeleted()) b.delete();
        })
      : null;
  var brutos = new WeakMap();
  var vincular = function (obj, b) {
    brutos.set(obj, b);
    if (registro) registro.register(obj, b, obj);
    return obj;
  };
  var de = function (obj) {
    var b = brutos.get(obj);
    if (!b) throw new Error("aparelho já liberado");
    return b;
  };

  class adicao {
    constructor(o) {
      this.commit = o.commit;
      this.welcome = o.welcome;
      this.epoca = o.epoca;
    }
    // Copied out of the module when made: nothing is held inside it.
    free() {}
  }

  class recebimento {
    constructor(o) {
      this.tipo = o.tipo;
      if (o.texto !== undefined) this.texto = o.texto;
      this.entraram = o.entraram;
      this.remetente = o.remetente;
    }
    free() {}
  }

  class aparelho {
    constructor(dispositivo) {
      vincular(this, falhou(bruto.novo(texto(dispositivo))));
    }
    static importar(estado) {
      var bytes = estado instanceof Uint8Array ? estado : new Uint8Array(estado);
      return vincular(Object.create(aparelho.prototype), falhou(bruto.importar(bytes)));
    }
    exportar() {
      return falhou(de(this).exportar());
    }
    pacoteDeChave() {
      return falhou(de(this).pacoteDeChave());
    }
    abrirConversa(grupo, pacotes) {
      return falhou(de(this).abrirConversa(texto(grupo), textos(pacotes)));
    }
    temConversa(grupo) {
      return falhou(de(this).temConversa(texto(grupo)));
    }
    entrar(welcome) {
      return falhou(de(this).entrar(texto(welcome)));
    }
    entrarPorFora(group_info) {
      return falhou(de(this).entrarPorFora(texto(group_info)));
    }
    infoDoGrupo(grupo) {
      return falhou(de(this).infoDoGrupo(texto(grupo)));
    }
    epoca(grupo) {
      return falhou(de(this).epoca(texto(grupo)));
    }
    identidades(grupo) {
      return falhou(de(this).identidades(texto(grupo)));
    }
    adicionar(grupo, pacotes) {
      return new adicao(falhou(de(this).adicionar(texto(grupo), textos(pacotes))));
    }
    remover(grupo, dispositivos) {
      return new adicao(falhou(de(this).remover(texto(grupo), textos(dispositivos))));
    }
    confirmarAdicao(grupo) {
      falhou(de(this).confirmarAdicao(texto(grupo)));
    }
    descartarAdicao(grupo) {
      falhou(de(this).descartarAdicao(texto(grupo)));
    }
    esquecerConversa(grupo) {
      falhou(de(this).esquecerConversa(texto(grupo)));
    }
    cifrar(grupo, t) {
      return falhou(de(this).cifrar(texto(grupo), texto(t)));
    }
    receber(grupo, payload) {
      return new recebimento(falhou(de(this).receber(texto(grupo), texto(payload))));
    }
    decifrar(grupo, payload) {
      return falhou(de(this).decifrar(texto(grupo), texto(payload)));
    }
    codigoDeVerificacao(grupo) {
      return falhou(de(this).codigoDeVerificacao(texto(grupo)));
    }
    // Frees the device's memory inside the module; later calls throw.
    free() {
      var b = brutos.get(this);
      if (!b) return;
      brutos.delete(this);
      if (registro) registro.unregister(this);
      b.delete();
    }
  }

  Module["aparelho"] = aparelho;
  Module["adicao"] = adicao;
  Module["recebimento"] = recebimento;
  Module["novaChaveDeRecuperacao"] = function () {
    return falhou(bruto.novaChave());
  };
  Module["selarHistorico"] = function (chave, t) {
    return falhou(bruto.selar(texto(chave), texto(t)));
  };
  Module["abrirHistorico"] = function (chave, cofre) {
    return falhou(bruto.abrir(texto(chave), texto(cofre)));
  };
  return Module;
});
