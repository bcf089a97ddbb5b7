#pragma once
// Owners of the client's transaction and statement handles. Whatever way a run on the server
// ends, a handle still held is given back (rolled back, dropped) rather than left open on the
// attachment, where every failed query would otherwise leave one more.

#include <ibase.h>

#include <string>
#include <utility>

namespace data {

// One handle, one owner: `Soltar` gives it back to the server. It is given up even when the
// server could not be told (a lost link): asking again would only fail again.
template <class H, class Soltar>
class DonoDeHandle {
public:
  DonoDeHandle() = default;
  ~DonoDeHandle() { Descartar(); }
  DonoDeHandle(DonoDeHandle&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  DonoDeHandle& operator=(DonoDeHandle&& o) noexcept {
    if (this != &o) {
      Descartar();
      h_ = std::exchange(o.h_, 0);
    }
    return *this;
  }
  DonoDeHandle(const DonoDeHandle&) = delete;
  DonoDeHandle& operator=(const DonoDeHandle&) = delete;

  void Descartar() noexcept {
    if (h_ == 0) return;
    Soltar{}(h_);
    h_ = 0;
  }
  H* Handle() { return &h_; }

protected:
  H h_ = 0;
};

struct Reverter {
  void operator()(isc_tr_handle& h) const noexcept {
    ISC_STATUS_ARRAY lixo;
    isc_rollback_transaction(lixo, &h);
  }
};

struct Largar {
  void operator()(isc_stmt_handle& h) const noexcept {
    ISC_STATUS_ARRAY lixo;
    isc_dsql_free_statement(lixo, &h, DSQL_drop);
  }
};

class TransacaoFirebird : public DonoDeHandle<isc_tr_handle, Reverter> {
public:
  void Iniciar(ISC_STATUS* st, isc_db_handle* db, const std::string& tpb) {
    isc_start_transaction(st, &h_, 1, db, static_cast<unsigned short>(tpb.size()), tpb.data());
  }
  // A failed commit keeps the handle, for the rollback.
  void Confirmar(ISC_STATUS* st) {
    isc_commit_transaction(st, &h_);
    if (st[0] != 1 || st[1] == 0) h_ = 0;
  }
};

class ComandoFirebird : public DonoDeHandle<isc_stmt_handle, Largar> {
public:
  void Alocar(ISC_STATUS* st, isc_db_handle* db) { isc_dsql_allocate_statement(st, db, &h_); }
  // Dropped, its status in `st` for the caller to check; the handle is given up either way, so a
  // drop that failed is not tried again.
  void Liberar(ISC_STATUS* st) {
    isc_dsql_free_statement(st, &h_, DSQL_drop);
    h_ = 0;
  }
};

}  // namespace data
