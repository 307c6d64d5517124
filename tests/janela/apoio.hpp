// Shared by the tests that drive a real web view: one application for the
// process (the private origin serves the fixture store), and waits that
// iterate the main loop until a condition holds.
#pragma once

#include "aplicacao/aplicacao.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace janela_teste {

pirela::plataforma::Aplicacao& aplicacao();

// Runs the main loop until `condicao` holds or `limite` passes.
bool esperar(const std::function<bool()>& condicao, std::chrono::milliseconds limite = std::chrono::seconds(20));

// Evaluates `codigo` in the window and answers its JSON result (nothing on failure).
std::optional<std::string> avaliar(pirela::plataforma::Janela& janela, const std::string& codigo);

// Polls `expressao` until it gives `esperado` (JSON text).
bool esperar_valor(pirela::plataforma::Janela& janela, const std::string& expressao, const std::string& esperado);

}  // namespace janela_teste
