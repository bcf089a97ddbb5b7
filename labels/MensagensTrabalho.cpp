/*
 * Turns job counts into the Portuguese lines the clerk reads, built from Milhares, Plural and
 * Duracao. Time estimates cover only the pauses, rows times pause, and are left out when the pause
 * is zero or less. No function keeps state between calls.
 */
#include "MensagensTrabalho.h"

namespace labels {

namespace {

constexpr std::size_t kAvisosNaCaixa = 15;

}  // namespace

// Works on the magnitude's digits and puts a dot before each digit whose remaining digit count,
// itself included, is a multiple of three. For 10000, d is "10000" and the dot goes before index
// 2, where 3 digits remain, giving "10.000".
std::string Milhares(std::int64_t n) {
  const std::string d = std::to_string(n < 0 ? -n : n);
  std::string r = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && (d.size() - i) % 3 == 0) r += '.';
    r += d[i];
  }
  return r;
}

std::string Duracao(std::int64_t ms) {
  // Rounds to the nearest second, and past a minute to the nearest minute. 89500 ms gives 90 s,
  // and (90 + 30) / 60 gives "2 min". 556 min gives "9 h 16 min", and a whole hour drops the
  // minute part.
  const std::int64_t s = (ms + 500) / 1000;
  if (s < 60) return std::to_string(s) + " s";
  const std::int64_t min = (s + 30) / 60;
  if (min < 60) return std::to_string(min) + " min";
  const std::int64_t h = min / 60, resto = min % 60;
  return std::to_string(h) + " h" + (resto ? " " + std::to_string(resto) + " min" : "");
}

std::int64_t TempoDasPausas(std::int64_t carreiras, int pausaMs) { return carreiras * pausaMs; }

std::string Plural(std::int64_t n, const char* um, const char* varios) {
  return Milhares(n) + " " + (n == 1 ? um : varios);
}

std::string PerguntaTrabalhoGrande(const ResumoTrabalho& p, int pausaMs) {
  std::string s = "Imprimir " + Plural(p.etiquetas, "etiqueta", "etiquetas") + " em " +
                  Plural(p.carreiras, "carreira", "carreiras");
  if (pausaMs > 0) s += " (cerca de " + Duracao(TempoDasPausas(p.carreiras, pausaMs)) + ")";
  return s + "?";
}

std::string TextoProgresso(const ResumoTrabalho& r, const ResumoTrabalho& previsto, int pausaMs) {
  // Every row is followed by its pause: the one after the row just sent is still to come.
  const std::int64_t pausas = previsto.carreiras - r.carreiras + (r.carreiras > 0 ? 1 : 0);
  std::string s = "Carreira " + Milhares(r.carreiras) + " de " + Milhares(previsto.carreiras) + " · etiquetas " +
                  Milhares(r.etiquetas) + " de " + Milhares(previsto.etiquetas);
  // With 1.800 of 3.334 rows out, pausas is 3.334 − 1.800 + 1 = 1.535, and the estimate is that
  // count times the pause.
  if (pausaMs > 0) s += " · cerca de " + Duracao(TempoDasPausas(pausas, pausaMs)) + " restantes";
  return s;
}

std::string TextoResumo(const ResumoTrabalho& r, const std::string& erro, const ResumoTrabalho& previsto,
                        int concluidos, bool textoLivre) {
  const std::string impresso = Plural(r.carreiras, "carreira", "carreiras") + " e " +
                               Plural(r.etiquetas, "etiqueta impressa", "etiquetas impressas");
  // A stop before the job was counted knows no total.
  const std::string onde = "na carreira " + Milhares(r.carreiras + 1) +
                           (previsto.carreiras > 0 ? " de " + Milhares(previsto.carreiras) : "");
  // onde points one row past the finished ones, so a stop with 41 rows out reads "na carreira 42".
  std::string s;
  if (erro.empty()) {
    s = "Impressão concluída: " + impresso;
    if (!textoLivre) {
      s += " de " + Plural(r.registros, "registro marcado", "registros marcados");
      std::string ignorados;
      if (r.semCopias)
        ignorados += Plural(r.semCopias, "sem cópias (quantidade 0 ou menos)", "sem cópias (quantidade 0 ou menos)");
      if (r.codigoBarrasInvalido)
        ignorados += (ignorados.empty() ? "" : ", ") +
                     Plural(r.codigoBarrasInvalido, "com código de barras sem 13 ou 8 caracteres",
                            "com código de barras sem 13 ou 8 caracteres");
      if (!ignorados.empty()) s += "; ignorados: " + ignorados;
    }
    return s + ".";
  }
  // One line: the cause in the clerk's words; the error's own text says the rest.
  const std::string causa = erro.substr(0, erro.find('\n'));
  // Only the first line of erro is kept. A cancel takes precedence over the other two cases and
  // leaves the cause out. A stop before any row gives only the cause.
  if (r.cancelado)
    s = "Impressão cancelada " + onde + ": " + impresso;
  else if (r.carreiras == 0)
    s = "Nada impresso: " + causa;
  else
    s = "Erro " + onde + ": " + causa + " — antes dele: " + impresso;
  if (r.parcial) {
    // The record cut in two: what of it is out, and that the next "Imprimir" prints the rest.
    const std::int64_t resto = r.parcial->total - r.parcial->impressas;
    // With 7 of 10 labels of the split record out, resto is 3 and the text ends "continua com as 3
    // restantes". With 9 out, it says "a última".
    s += "; " + r.parcial->nome + ": " + Milhares(r.parcial->impressas) + " de " +
         Plural(r.parcial->total, "etiqueta impressa", "etiquetas impressas") +
         ", \"Imprimir\" continua com " +
         (resto == 1 ? std::string("a última") : "as " + Milhares(resto) + " restantes");
  }
  if (!textoLivre && r.carreiras > 0) {
    // These record counts appear only for a record job that got at least one row out. restantes is
    // every planned record not counted as finished.
    const int restantes = previsto.registros - concluidos;
    // Only what happened: none unticked is not said.
    if (concluidos > 0)
      s += "; " + Plural(concluidos, "registro concluído desmarcado", "registros concluídos desmarcados");
    if (restantes > 0)
      s += (concluidos > 0 ? ", " : "; ") + Plural(restantes, "continua marcado", "continuam marcados");
  }
  // The period is added only if the text does not already end in one, so a cause ending in a
  // period is not doubled.
  if (s.back() != '.') s += ".";
  return s;
}

std::string TextoDosAvisos(const std::vector<std::string>& avisos) {
  std::string texto;
  // With 20 warnings, 15 lines are written and then "… e mais 5 avisos". Every line, the last
  // included, ends in a newline.
  for (std::size_t i = 0; i < avisos.size() && i < kAvisosNaCaixa; ++i) texto += avisos[i] + "\n";
  if (avisos.size() > kAvisosNaCaixa)
    texto += "… e mais " + Plural(static_cast<std::int64_t>(avisos.size() - kAvisosNaCaixa), "aviso", "avisos") + "\n";
  return texto;
}

std::string PerguntaDosAvisos(const std::vector<std::string>& avisos) {
  return "A impressora vai recusar ou cortar o seguinte:\n\n" + TextoDosAvisos(avisos) + "\nImprimir assim mesmo?";
}

}  // namespace labels
