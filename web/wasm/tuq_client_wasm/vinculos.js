// Runs inside the glue, on the module the factory answers. Page values are read
// as strings here and a failure the library answers (an Error object) is
// thrown here, so no JavaScript exception ever unwinds through WebAssembly
// frames (the desktop's engine turns that into a stack overflow).
Module["ready"] = Module["ready"].then(function (Module) {
  var texto = function (v) {
    return typeof v === "string" ? v : String(v);
  };
  var textos = function (lista, maximo) {
    return Array.isArray(lista) ? Array.prototype.slice.call(lista, 0, maximo).map(texto) : [];
  };
  var falhou = function (r) {
    if (r instanceof Error) throw r;
    return r;
  };
  var bruto = {
    cliente: Module["cliente"],
    cliente_novo: Module["cliente_novo"],
    cliente_despachar: Module["cliente_despachar"],
    cliente_marcacao: Module["cliente_marcacao"],
    procurar_prova: Module["procurar_prova"],
    testar_automod: Module["testar_automod"],
    validar_campo: Module["validar_campo"],
  };
  var prototipo = bruto.cliente.prototype;
  var despachar = prototipo["despachar"];
  var marcacao = prototipo["marcacao"];
  prototipo["despachar"] = function (entrada) {
    return falhou(despachar.call(this, texto(entrada)));
  };
  prototipo["marcacao"] = function (t) {
    return falhou(marcacao.call(this, texto(t)));
  };
  // A 64-bit seed: any BigInt, taken modulo 2^64.
  var cliente = function cliente(semente) {
    return new bruto.cliente(BigInt.asUintN(64, semente));
  };
  cliente.prototype = prototipo;
  Module["cliente"] = cliente;
  Module["cliente_novo"] = function (semente) {
    return bruto.cliente_novo(BigInt.asUintN(64, semente));
  };
  Module["cliente_despachar"] = function (c, entrada) {
    return falhou(bruto.cliente_despachar(c, texto(entrada)));
  };
  Module["cliente_marcacao"] = function (c, t) {
    return falhou(bruto.cliente_marcacao(c, texto(t)));
  };
  Module["procurar_prova"] = function (desafio, dificuldade, inicio, quantidade) {
    return falhou(bruto.procurar_prova(texto(desafio), dificuldade, inicio, quantidade));
  };
  // Only the first 100 terms count; rule names beyond a thousand are noise.
  Module["testar_automod"] = function (t, regras, termos) {
    return falhou(bruto.testar_automod(texto(t), textos(regras, 1000), textos(termos, 100)));
  };
  Module["validar_campo"] = function (campo, valor) {
    return falhou(bruto.validar_campo(texto(campo), texto(valor)));
  };
  return Module;
});
