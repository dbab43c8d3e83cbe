// The command-line modes of the comparison, each reading its systems apart:
//   vantrel --diff [--with-includes] [--html OUT.html] A.bss B.bss
//   vantrel --textconv FILE
//   vantrel --merge3 BASE OURS THEIRS
// Exit status as diff's: 0 the same (or merged cleanly), 1 different (or a conflict), 2 trouble.
#pragma once

#include <string>

constexpr int kCompareSame = 0;
constexpr int kCompareDifferent = 1;
constexpr int kCompareTrouble = 2;

// Prints the differences from `first` to `second` on standard output, or with `htmlOut`
// writes them as a web page there instead.
int runDiffCommand(const std::string& first, const std::string& second, bool withIncludes,
                   const std::string& htmlOut);
// Prints the system as stable text (compare/system_text.h).
int runTextconvCommand(const std::string& file);
// Merges into OURS (replaced once the merged system was written completely and reads back)
// and prints each conflict as "OURS:LINE: conflict: AUCTION: ours MEANING / theirs MEANING".
int runMerge3Command(const std::string& base, const std::string& ours, const std::string& theirs);
