// What the tests of the editor binary share: a sandbox directory for one run, reading a file
// whole, and the argument and environment vectors of a child process.
#pragma once

#include <gtest/gtest.h>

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

// A fresh directory for one test: `data` for the editor's data directory, and `config` and
// `runtime` (mode 0700) to stand in for the user's configuration and runtime directories.
// Removed with everything in it when the test ends.
class EditorSandbox : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path dir, data;
};
