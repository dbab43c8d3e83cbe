// The summary of paired measurements shared by the benchmark programs: each pair is a floor
// and a step run one after the other, the order alternating; the figure is the median of the
// pairs' ratios, with their quartiles and extremes.
#pragma once

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct PairSamples {
    std::vector<double> floor; // seconds
    std::vector<double> step;
};

inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    double at = q * static_cast<double>(v.size() - 1);
    std::size_t lo = static_cast<std::size_t>(at);
    std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

inline void printSummaryHeader() {
    std::printf("\n%-34s %6s %10s %10s %8s %15s %15s\n", "pair (step / floor)", "pairs", "floor ms",
                "step ms", "ratio", "quartiles", "min-max");
}

inline void printSummaryLine(const std::string& name, const PairSamples& s) {
    if (s.step.empty()) return;
    std::vector<double> ratios;
    for (std::size_t i = 0; i < s.step.size(); ++i)
        ratios.push_back(s.step[i] / s.floor[i]);
    char quartiles[32], extremes[32];
    std::snprintf(quartiles, sizeof quartiles, "%.2f-%.2f", quantile(ratios, 0.25), quantile(ratios, 0.75));
    std::snprintf(extremes, sizeof extremes, "%.2f-%.2f", quantile(ratios, 0), quantile(ratios, 1));
    std::printf("%-34s %6zu %10.2f %10.2f %8.2f %15s %15s\n", name.c_str(), ratios.size(),
                1000 * quantile(s.floor, 0.5), 1000 * quantile(s.step, 0.5), quantile(ratios, 0.5), quartiles,
                extremes);
}

// Runs a program to its end with its output thrown away; the wall time of the whole process.
// An exit status above `highestGood` is reported as a failure (a comparison that found
// differences ends with 1).
inline double runProcess(const std::vector<std::string>& words, int highestGood = 0) {
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    auto t1 = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > highestGood)
        std::fprintf(stderr, "%s failed\n", words[0].c_str());
    return std::chrono::duration<double>(t1 - t0).count();
}

// Registers `pairs` repetitions of a pair under `name`: the floor and the step (each returning
// seconds) one after the other, the order alternating, their times kept in `samples`.
template <typename Floor, typename Step>
void registerTimedPair(const std::string& name, int pairs, Floor floor, Step step, PairSamples& samples) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [floor, step, &samples](benchmark::State& state) {
                                     bool floorFirst = true;
                                     for (auto _ : state) {
                                         double f = 0, t = 0;
                                         if (floorFirst) {
                                             f = floor();
                                             t = step();
                                         } else {
                                             t = step();
                                             f = floor();
                                         }
                                         floorFirst = !floorFirst;
                                         samples.floor.push_back(f);
                                         samples.step.push_back(t);
                                         state.SetIterationTime(t);
                                     }
                                 })
        ->Iterations(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}
