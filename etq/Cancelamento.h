#pragma once
// A request to stop, shared by whoever asks (a Cancel button, a signal handler) and whoever does
// long work (the print job between rows, a port waiting for the printer to take bytes).
// Asking is async-signal-safe: it only stores to a lock-free atomic.

#include <atomic>
#include <stdexcept>

namespace etq {

class Cancelamento {
public:
  void Pedir() noexcept { pedido_.store(true, std::memory_order_relaxed); }
  void Limpar() noexcept { pedido_.store(false, std::memory_order_relaxed); }
  bool Pedido() const noexcept { return pedido_.load(std::memory_order_relaxed); }

private:
  static_assert(std::atomic<bool>::is_always_lock_free);
  std::atomic<bool> pedido_{false};
};

// Thrown where long work stops because it was asked to; the message is what the clerk reads.
class Cancelado : public std::runtime_error {
public:
  Cancelado() : std::runtime_error("Impressão cancelada") {}
};

}  // namespace etq
