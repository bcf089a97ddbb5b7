#pragma once
// Owners of the client's transaction and statement handles. Whatever way a run on the server
// ends, a handle still held is given back (rolled back, dropped) rather than left open on the
// attachment, where every failed query would otherwise leave one more.

#include <ibase.h>

#include <string>
#include <utility>

namespace data {

class TransacaoFirebird {
public:
  TransacaoFirebird() = default;
  ~TransacaoFirebird() { Desfazer(); }
  TransacaoFirebird(TransacaoFirebird&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  TransacaoFirebird& operator=(TransacaoFirebird&& o) noexcept {
    if (this != &o) {
      Desfazer();
      h_ = std::exchange(o.h_, 0);
    }
    return *this;
  }
  TransacaoFirebird(const TransacaoFirebird&) = delete;
  TransacaoFirebird& operator=(const TransacaoFirebird&) = delete;

  void Iniciar(ISC_STATUS* st, isc_db_handle* db, const std::string& tpb) {
    isc_start_transaction(st, &h_, 1, db, static_cast<unsigned short>(tpb.size()), tpb.data());
  }
  // A failed commit keeps the handle, for the rollback.
  void Confirmar(ISC_STATUS* st) {
    isc_commit_transaction(st, &h_);
    if (st[0] != 1 || st[1] == 0) h_ = 0;
  }
  // The handle is given up even when the server could not be told (a lost link): asking again
  // would only fail again.
  void Desfazer() noexcept {
    if (h_ == 0) return;
    ISC_STATUS_ARRAY lixo;
    isc_rollback_transaction(lixo, &h_);
    h_ = 0;
  }
  isc_tr_handle* Handle() { return &h_; }

private:
  isc_tr_handle h_ = 0;
};

class ComandoFirebird {
public:
  ComandoFirebird() = default;
  ~ComandoFirebird() { Descartar(); }
  ComandoFirebird(ComandoFirebird&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  ComandoFirebird& operator=(ComandoFirebird&& o) noexcept {
    if (this != &o) {
      Descartar();
      h_ = std::exchange(o.h_, 0);
    }
    return *this;
  }
  ComandoFirebird(const ComandoFirebird&) = delete;
  ComandoFirebird& operator=(const ComandoFirebird&) = delete;

  void Alocar(ISC_STATUS* st, isc_db_handle* db) { isc_dsql_allocate_statement(st, db, &h_); }
  // Dropped, its status in `st`; the handle is given up either way, so a drop that failed is
  // not tried again.
  void Liberar(ISC_STATUS* st) {
    isc_dsql_free_statement(st, &h_, DSQL_drop);
    h_ = 0;
  }
  void Descartar() noexcept {
    if (h_ == 0) return;
    ISC_STATUS_ARRAY lixo;
    Liberar(lixo);
  }
  isc_stmt_handle* Handle() { return &h_; }

private:
  isc_stmt_handle h_ = 0;
};

}  // namespace data
