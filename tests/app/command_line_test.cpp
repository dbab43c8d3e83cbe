// Reading the program's arguments: one reader for the command-line modes and the editor.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> words, CommandLine& out, std::string& error) {
    words.insert(words.begin(), "vantrel");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(words.size()), argv.data(), out, error);
}

} // namespace

TEST(CommandLineArguments, WhatTheEditorAndTheHostPass) {
    struct Case {
        std::vector<std::string> words;
        std::string legacy; // what the start-up reads
        std::string dataDir;
    };
    const Case cases[] = {
        {{}, "", ""},
        {{"\"/x/my system.bss\""}, "\"/x/my system.bss\"", ""},
        {{"-B2", "4711"}, "-B2 4711", ""},
        {{"-B24711", "--data-dir", "/d"}, "-B24711", "/d"},
        {{"--data-dir=/d", "--", "-odd.bss"}, "-odd.bss", "/d"},
    };
    for (const Case& c : cases) {
        CommandLine args;
        std::string error;
        ASSERT_TRUE(parse(c.words, args, error)) << error;
        EXPECT_EQ(args.mode, RunMode::Editor);
        EXPECT_EQ(args.legacyCommandLine(), c.legacy);
        EXPECT_EQ(args.dataDir, c.dataDir);
    }
}

TEST(CommandLineArguments, RelativeOutputPathsAreTakenFromTheStartingDirectory) {
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    CommandLine args;
    std::string error;
    ASSERT_TRUE(parse({"--screenshot", "shot.png", "--state-file=/abs/state.txt"}, args, error)) << error;
    EXPECT_EQ(args.screenshot, std::string(cwd) + "/shot.png");
    EXPECT_EQ(args.stateFile, "/abs/state.txt");
}

TEST(CommandLineArguments, ModesAndTheirFiles) {
    CommandLine args;
    std::string error;
    ASSERT_TRUE(parse({"--check", "a.bss", "--data-dir", "d", "b.bss"}, args, error)) << error;
    EXPECT_EQ(args.mode, RunMode::Check);
    EXPECT_EQ(args.files, (std::vector<std::string>{"a.bss", "b.bss"}));
    EXPECT_EQ(args.dataDir, "d");
    for (const std::vector<std::string>& wrong : {std::vector<std::string>{"--check"},
                                                  {"--convert", "a"},
                                                  {"--book", "a", "b", "c"},
                                                  {"a", "b"},
                                                  {"--screenshot"},
                                                  {"--screenshot="},
                                                  {"-x"},
                                                  {"--help", "--version"}}) {
        std::string reason;
        EXPECT_FALSE(parse(wrong, args, reason)) << wrong[0];
        EXPECT_FALSE(reason.empty()) << wrong[0];
        // The reason of an earlier call does not decide the next one.
        EXPECT_TRUE(parse({"a.bss"}, args, reason)) << wrong[0] << ": " << reason;
        EXPECT_TRUE(reason.empty());
    }
}

// Whether the arguments name a command-line mode is decided as the reader reads them: a mode
// word that is the value of an option, or follows "--", names no mode. Otherwise `vantrel`
// would run a mode the reader never saw (and index files that are not there).
TEST(CommandLineArguments, AModeWordIsAModeOnlyWhereTheReaderTakesItAsOne) {
    struct Case {
        std::vector<std::string> words;
        bool mode;
    };
    const Case cases[] = {
        {{"--check", "a.bss"}, true},
        {{"--data-dir", "d", "--help"}, true},
        {{"--data-dir=--check", "a.bss"}, false},
        {{"--data-dir", "--check", "a.bss"}, false},
        {{"--screenshot", "--help"}, false},
        {{"--state-file", "--version"}, false},
        {{"--", "--check"}, false},
        {{"-B2", "4711", "--version"}, true},
        {{"--check", "--verbose", "a.bss"}, true}, // refused with the usage, but by the mode's reader
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "vantrel");
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        EXPECT_EQ(namesCommandLineMode(static_cast<int>(words.size()), argv.data()), c.mode)
            << c.words[0] << " " << c.words[1];
    }
}

// For any arguments the reader takes, they name a command-line mode exactly when the reader
// gives one.
TEST(CommandLineArguments, NamingAModeAgreesWithTheReaderForRandomArguments) {
    const char* vocabulary[] = {"--check",      "--convert",    "--book",     "--lint",
                                "--help",       "--version",    "--data-dir", "--screenshot",
                                "--state-file", "--data-dir=d", "--",         "-B2",
                                "4711",         "a.bss",        "b.bss",      "--unattended"};
    std::mt19937 rng(21);
    int taken = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::string> words{"vantrel"};
        int count = std::uniform_int_distribution<int>(1, 5)(rng);
        for (int i = 0; i < count; ++i)
            words.push_back(
                vocabulary[std::uniform_int_distribution<int>(0, std::size(vocabulary) - 1)(rng)]);
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        CommandLine args;
        std::string error;
        if (!parseCommandLine(static_cast<int>(words.size()), argv.data(), args, error)) continue;
        ++taken;
        std::string shown;
        for (const std::string& w : words)
            shown += w + " ";
        EXPECT_EQ(namesCommandLineMode(static_cast<int>(words.size()), argv.data()),
                  args.mode != RunMode::Editor)
            << shown;
    }
    EXPECT_GT(taken, 1000);
}

// The desktop entry starts the editor with --user-data and the file a user opened; the data
// directory cannot be named twice, and the command-line modes take theirs from --data-dir.
TEST(CommandLineArguments, UserDataIsTheEditorsOwnDataDirectory) {
    CommandLine args;
    std::string error;
    ASSERT_TRUE(parse({"--user-data", "/x/partner's system.bss"}, args, error)) << error;
    EXPECT_TRUE(args.userData);
    EXPECT_EQ(args.legacyCommandLine(), "/x/partner's system.bss");
    ASSERT_TRUE(parse({"a.bss"}, args, error)) << error;
    EXPECT_FALSE(args.userData);
    const struct {
        std::vector<std::string> words;
        const char* reason;
    } refused[] = {
        {{"--user-data", "--data-dir", "/d"}, "--data-dir and --user-data both name the data directory"},
        {{"--check", "--user-data", "a.bss"}, "--user-data is an option of the editor"},
        {{"--user-data=yes"}, "unknown option --user-data=yes"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(parse(c.words, args, error)) << c.words[0];
        EXPECT_EQ(error, c.reason);
    }
}
