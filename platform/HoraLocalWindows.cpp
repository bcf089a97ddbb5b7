/*
 * Fills a local calendar time with localtime_s, which writes into the caller's own struct.
 */
#include "platform/HoraLocal.h"

#include <time.h>

namespace platform {

std::tm HoraLocal(std::time_t t) {
  std::tm tm{};
  ::localtime_s(&tm, &t);
  return tm;
}

}  // namespace platform
