#pragma once
// The local calendar time of a moment, safe to call from several threads.

#include <ctime>

namespace platform {

std::tm HoraLocal(std::time_t t);

}  // namespace platform
