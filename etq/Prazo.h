#pragma once
// The bounds every port keeps on its waits, whatever the system: a wait ends at a point in time,
// looks at the cancel request at least every slice, and each piece of progress earns the whole
// limit again.

#include <chrono>

namespace etq {

using Relogio = std::chrono::steady_clock;

// The longest a wait goes without looking at the cancel request.
constexpr int kFatiaMs = 100;

// How long a network printer that has taken the row is given to close its side before ours
// closes: a close that found its reply unread would reset the line, and some printers drop what
// they hold on a reset.
constexpr int kEsperaFechamentoMs = 250;

inline Relogio::time_point Daqui(int ms) { return Relogio::now() + std::chrono::milliseconds(ms); }

// Milliseconds left until `fim`, 0 once it has passed.
inline int Restante(Relogio::time_point fim) {
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(fim - Relogio::now()).count();
  return ms > 0 ? static_cast<int>(ms) : 0;
}

}  // namespace etq
