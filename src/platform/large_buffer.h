// A hint for a large buffer that is about to be written from end to end: the system may back
// it with large pages, so that filling it takes far fewer page faults. Only a hint: the
// buffer works the same without it.
#pragma once

#include <cstddef>

void adviseLargePages(void* data, std::size_t size);
