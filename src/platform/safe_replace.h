// Replacing a file so that a failure never damages it.
#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` by `bytes` without ever damaging it: the bytes go to a new file
// beside it, which is renamed over it only once everything was written and flushed. False,
// with the system's reason in `error`, when that failed; the old file is then untouched.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error);
