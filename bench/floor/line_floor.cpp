// The floor of the whole-process figures: a plain C++ program that reads a file's lines into
// memory with std::getline and says how many there were; without a file it only starts and ends.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 0;
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    std::printf("%zu lines\n", lines.size());
    return 0;
}
