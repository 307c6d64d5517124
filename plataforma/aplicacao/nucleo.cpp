// The shell's operations that are the same on every backend.
#include "aplicacao/nucleo.hpp"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace pirela::plataforma {

namespace {

std::string nome_do_tipo(std::type_index tipo) {
  int estado = 0;
  std::unique_ptr<char, decltype(&std::free)> nome(abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado),
                                                   std::free);
  return estado == 0 && nome ? nome.get() : tipo.name();
}

}  // namespace

[[noreturn]] void falha_fatal(std::string_view texto) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(texto.size()), texto.data());
  std::fflush(nullptr);
  std::_Exit(101);
}

const ConfiguracaoDoApp& Aplicacao::configuracao() const { return nucleo(*impl_).configuracao; }
const std::any& Aplicacao::contexto_bruto() const { return nucleo(*impl_).contexto; }

void* Aplicacao::estado_bruto(std::type_index tipo) const {
  auto& estados = nucleo(*impl_).estados;
  auto it = estados.find(tipo);
  return it == estados.end() ? nullptr : it->second.get();
}

std::vector<Servico*> Aplicacao::servicos() const {
  std::vector<Servico*> lista;
  for (auto& s : nucleo(*impl_).servicos) lista.push_back(s.get());
  return lista;
}

const ManipuladorDeComando& Aplicacao::manipulador_de_comando() const { return nucleo(*impl_).manipulador_de_comando; }

const std::vector<std::string>& Aplicacao::argumentos() const { return nucleo(*impl_).argumentos; }

void Aplicacao::adicionar_script_de_pagina(std::string script) {
  nucleo(*impl_).scripts_de_pagina.push_back(std::move(script));
}

void Aplicacao::encerrar_processo(int codigo) {
  std::fflush(nullptr);
  std::_Exit(codigo);
}

Construtor& Construtor::registrar_guarda_de_instancia(std::unique_ptr<Servico> guarda) {
  auto& n = nucleo(*impl_);
  if (n.tem_guarda) falha_fatal("a guarda de instância única já foi registrada");
  n.servicos.insert(n.servicos.begin(), std::move(guarda));
  n.tem_guarda = true;
  return *this;
}

Construtor& Construtor::registrar(std::unique_ptr<Servico> servico) {
  nucleo(*impl_).servicos.push_back(std::move(servico));
  return *this;
}

void Construtor::gerenciar_bruto(std::type_index tipo, std::shared_ptr<void> valor) {
  if (!nucleo(*impl_).estados.emplace(tipo, std::move(valor)).second)
    falha_fatal("o estado do tipo " + nome_do_tipo(tipo) + " já está sob gestão; use outro tipo");
}

Construtor& Construtor::definir_manipulador_de_comando(ManipuladorDeComando manipulador) {
  nucleo(*impl_).manipulador_de_comando = std::move(manipulador);
  return *this;
}

Construtor& Construtor::definir_preparo(GanchoDePreparo gancho) {
  nucleo(*impl_).preparo = std::move(gancho);
  return *this;
}

Construtor& Construtor::adicionar_manipulador_de_janela(ManipuladorDeEventoDaJanela manipulador) {
  nucleo(*impl_).manipuladores_de_janela.push_back(std::move(manipulador));
  return *this;
}

}  // namespace pirela::plataforma
