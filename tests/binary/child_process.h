// What the tests of the editor binary share: reading a file whole, and the argument and
// environment vectors of a child process.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

std::string readBytes(const std::filesystem::path& path);

// This process's environment without the variables named in `dropped`.
std::vector<std::string> environmentWithout(std::initializer_list<const char*> dropped);

// A null-terminated array of pointers into `texts`, for execve and posix_spawn; `texts` must
// outlive it.
std::vector<char*> nullTerminated(std::vector<std::string>& texts);
