#pragma once
// What the clerk reads of a print job, in the same words whichever face ran it: the question
// before a big job, the progress while it runs, the line after it, and the list of warnings the
// check before printing found. Numbers are written as the shop writes them ("10.000").

#include <cstdint>
#include <string>
#include <vector>

#include "TrabalhoEtiquetas.h"

namespace labels {

// 10000 -> "10.000", as the shop writes numbers.
std::string Milhares(std::int64_t n);
// A count with its noun: "1 carreira", "10.000 carreiras".
std::string Plural(std::int64_t n, const char* um, const char* varios);
// A duration as the clerk reads an estimate: "45 s", "56 min", "9 h 16 min".
std::string Duracao(std::int64_t milissegundos);
// The time a job of `carreiras` rows spends in the pauses after them.
std::int64_t TempoDasPausas(std::int64_t carreiras, int pausaMs);

// "Imprimir 10.000 etiquetas em 3.334 carreiras (cerca de 56 min)?"; no estimate without pause.
std::string PerguntaTrabalhoGrande(const ResumoTrabalho& previsto, int pausaMs);

// "Carreira 1.800 de 3.334 · etiquetas 5.400 de 10.000 · cerca de 26 min restantes".
std::string TextoProgresso(const ResumoTrabalho& ateAgora, const ResumoTrabalho& previsto, int pausaMs);

// The line after a job. `erro` is empty after a job that ran to its end; `previsto` is what the
// job was to do (no rows: not known); `concluidos` the records whose labels all went out before
// a stop. A record left half out is named with how many of its labels went out.
std::string TextoResumo(const ResumoTrabalho& feito, const std::string& erro, const ResumoTrabalho& previsto,
                        int concluidos, bool textoLivre);

// A list of warnings for a message box: the first ones, and how many more there are.
std::string TextoDosAvisos(const std::vector<std::string>& avisos);
// The question before a job with warnings.
std::string PerguntaDosAvisos(const std::vector<std::string>& avisos);

}  // namespace labels
