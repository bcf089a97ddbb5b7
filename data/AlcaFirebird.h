#pragma once
// Firebird's attachment handle as ibase.h (kept out of the headers) declares it: a 32-bit integer
// in a 64-bit program, a pointer in a 32-bit one.

#include <cstdint>
#include <type_traits>

namespace data {

using AlcaFirebird = std::conditional_t<sizeof(void*) == 8, std::uint32_t, void*>;

}  // namespace data
