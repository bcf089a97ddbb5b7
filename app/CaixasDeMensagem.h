#pragma once
// The boxes through which actions talk to the user, behind an interface so that tests record
// them instead of blocking on a modal box.

#include <exception>
#include <memory>
#include <string>

class QMessageBox;
class QWidget;

namespace app {

enum class Resposta { Sim, Nao, Cancelar };

class CaixasDeMensagem {
public:
  virtual ~CaixasDeMensagem() = default;
  virtual void Erro(const std::string& texto) = 0;       // the standard error box
  virtual void Mensagem(const std::string& texto) = 0;   // a message with an OK button
  virtual bool Confirmar(const std::string& texto) = 0;  // a question: true for yes
  // A question with a way back: Sim, Não or Cancelar (the default, and what Esc answers), for
  // when both answers act and the clerk may want neither.
  virtual Resposta SimNaoCancelar(const std::string& texto) = 0;
};

// Modal message boxes over the active window.
class AvisosCaixa final : public CaixasDeMensagem {
public:
  void Erro(const std::string& texto) override;
  void Mensagem(const std::string& texto) override;
  bool Confirmar(const std::string& texto) override;
  Resposta SimNaoCancelar(const std::string& texto) override;
};

// The error box for `texto`: its first line (what happened, in Portuguese, and what to do) is
// the message; the lines after it, the system's or the database client's own words, wait behind
// "Detalhes" for whoever helps the clerk. Not shown yet.
std::unique_ptr<QMessageBox> CaixaDeErro(const std::string& texto, QWidget* pai);

// Runs one user action. An exception stops it where it arose and its text reaches the error box;
// nothing escapes into the event loop, so the window stays usable.
template <class Acao>
void Executar(CaixasDeMensagem& avisos, Acao&& acao) noexcept {
  try {
    acao();
  } catch (const std::exception& e) {
    avisos.Erro(e.what());
  } catch (...) {
    avisos.Erro("Erro desconhecido");
  }
}

}  // namespace app
