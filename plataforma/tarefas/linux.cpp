#include "tarefas/tarefas.hpp"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace pirela::tarefas {
namespace {

// Workers wait this long for work before they end; the pool shrinks back
// after a burst.
constexpr auto kOcioMaximo = std::chrono::seconds(30);
// Past this many threads new tasks wait in the queue for a free worker.
constexpr std::size_t kTrabalhadoresNoMaximo = 256;

class RunTime {
 public:
  void iniciar(std::function<void()> tarefa) {
    bool novo = false;
    {
      std::lock_guard trava(mutex_);
      fila_.push_back(std::move(tarefa));
      if (ociosos_ < fila_.size() && trabalhadores_ < kTrabalhadoresNoMaximo) {
        ++trabalhadores_;
        novo = true;
      }
    }
    if (novo) {
      std::thread([this] { trabalhar(); }).detach();
    } else {
      cv_.notify_one();
    }
  }

 private:
  void trabalhar() {
    std::unique_lock trava(mutex_);
    for (;;) {
      ++ociosos_;
      bool tem = cv_.wait_for(trava, kOcioMaximo, [this] { return !fila_.empty(); });
      --ociosos_;
      if (!tem) {
        --trabalhadores_;
        return;
      }
      auto tarefa = std::move(fila_.front());
      fila_.pop_front();
      trava.unlock();
      tarefa();
      tarefa = nullptr;
      trava.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> fila_;
  std::size_t ociosos_ = 0;
  std::size_t trabalhadores_ = 0;
};

// Never destroyed: detached workers may still be running when the program ends.
RunTime& run_time() {
  static RunTime* r = new RunTime();
  return *r;
}

}  // namespace

void iniciar(std::function<void()> tarefa) { run_time().iniciar(std::move(tarefa)); }

}  // namespace pirela::tarefas
