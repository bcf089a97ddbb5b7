#include "VigiaServidor.h"

#include <ibase.h>

#include <type_traits>
#include <utility>

#include "etq/Cancelamento.h"

namespace data {

static_assert(std::is_same_v<isc_db_handle, AlcaFirebird>, "the header keeps Firebird's handle in its own type");

VigiaServidor::VigiaServidor() : fio_([this] { Laco(); }) {}

VigiaServidor::~VigiaServidor() {
  {
    std::lock_guard l(m_);
    fim_ = true;
  }
  cv_.notify_all();
  fio_.join();
}

void VigiaServidor::Comecar(AlcaFirebird db, std::chrono::milliseconds espera,
                            const etq::Cancelamento* pedido, RetratoSockets antes, int porta) {
  std::lock_guard l(m_);
  ativo_ = true;
  db_ = db;
  espera_ = espera;
  pedido_ = pedido;
  antes_ = std::move(antes);
  porta_ = porta;
  resultado_ = {};
  visto_ = avancos_.load(std::memory_order_relaxed);
  ultimoAvanco_ = std::chrono::steady_clock::now();
  cv_.notify_all();
}

VigiaServidor::Resultado VigiaServidor::Terminar() {
  std::lock_guard l(m_);
  ativo_ = false;
  return resultado_;
}

void VigiaServidor::Laco() {
  std::unique_lock l(m_);
  while (!fim_) {
    if (!ativo_) {
      cv_.wait(l);
      continue;
    }
    // The stop request is a bare flag: looked at a few times a second.
    cv_.wait_for(l, std::chrono::milliseconds(50));
    try {
      if (!fim_ && ativo_) Olhar();
    } catch (...) {  // nothing leaves this thread; the next look tries again
    }
  }
}

void VigiaServidor::Olhar() {
  const auto agora = std::chrono::steady_clock::now();
  if (const auto n = avancos_.load(std::memory_order_relaxed); n != visto_) {
    visto_ = n;
    ultimoAvanco_ = agora;
  }
  auto& r = resultado_;
  if (r.motivo == Motivo::Nenhum && pedido_ != nullptr && pedido_->Pedido()) {
    r.motivo = Motivo::Cancelado;
    canceladoEm_ = agora;
    // A live server stops the query and keeps the attachment; a silent one is cut below.
    if (db_ != 0) Cancelar(fb_cancel_raise);
    else Cortar();
  } else if (r.motivo == Motivo::Nenhum && agora - ultimoAvanco_ >= espera_) {
    r.motivo = Motivo::Tempo;
    Cortar();
  } else if (r.motivo == Motivo::Cancelado && db_ != 0 && !r.abortado) {
    // The server drops a cancel that comes between two calls: asked again until one lands.
    if (agora - canceladoEm_ < std::chrono::seconds(1)) Cancelar(fb_cancel_raise);
    else Cortar();
  } else if (r.abortado && db_ == 0) {
    Cortar();  // a socket the attach opened since
  }
}

void VigiaServidor::Cancelar(unsigned short como) {
  ISC_STATUS_ARRAY st;
  isc_db_handle db = db_;
  fb_cancel_operation(st, &db, como);
}

void VigiaServidor::Cortar() {
  resultado_.abortado = true;
  if (db_ != 0) {
    Cancelar(fb_cancel_abort);
    return;
  }
  if (porta_ < 0) return;  // a local attach has no link to cut
  CortarSocketsNovos(antes_, porta_);
}

}  // namespace data
