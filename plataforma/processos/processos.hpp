// The process-list reader: the image name of every running process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pirela::processos {

struct Processo {
  std::uint32_t numero;
  std::string nome;  // the program's file name, without its folder (UTF-8 bytes as the system gives them)
};

// A fresh snapshot of all running processes; empty when the list cannot be read.
std::vector<Processo> instantaneo();

}  // namespace pirela::processos
