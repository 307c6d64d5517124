// The shared asynchronous run time: tasks run on worker threads that start on
// first use. A task is detached: nobody waits for it or cancels it.
#pragma once

#include <functional>

namespace pirela::tarefas {

// Starts `tarefa` on a worker. Any number may be in flight: when every worker
// is busy a new one is started (up to a generous bound), so a slow task does
// not hold up the others.
void iniciar(std::function<void()> tarefa);

}  // namespace pirela::tarefas
