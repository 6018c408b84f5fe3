#pragma once
// Giving the memory of large bodies back to the system once a burst of large calls is over.
//
// glibc's allocator raises its thresholds each time a large block is freed, so that the next
// block of that size comes from the heap and reuses its warm pages. After a burst of large
// request or answer bodies the heap therefore keeps their memory, tens of MiB, resident for good.
// A second after the last large body, the heap's free pages are given back (malloc_trim); calls
// within a burst still find them warm.
#include <cstddef>

namespace quarnel::platform::gtk {

// Bodies from this size on count as large.
inline constexpr std::size_t kLargeBodyBytes = 512 * 1024;

// Notes that a large body was read or answered: (re)starts the one-second wait before the trim.
// Main thread only.
void note_large_body();

}  // namespace quarnel::platform::gtk
