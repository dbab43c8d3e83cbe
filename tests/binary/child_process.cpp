/*
 * Prepares what a test needs to run the editor as a child process: a temporary directory tree, an
 * environment without chosen variables, and the pointer array made from such a list of strings.
 */
#include "child_process.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> environmentWithout(std::initializer_list<const char*> dropped) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        bool drop = false;
        // The "=" makes the whole name match: dropping `HOME` leaves `HOMEPAGE=x` in place.
        for (const char* name : dropped)
            if (v.rfind(std::string(name) + "=", 0) == 0) drop = true;
        if (!drop) env.push_back(v);
    }
    return env;
}

// The pointers lead into the strings themselves, so changing or adding to `texts` afterwards can
// leave them dangling.
std::vector<char*> nullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts)
        pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

void EditorSandbox::SetUp() {
    char pattern[] = "/tmp/vantrel-binary-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    data = dir / "data";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "runtime");
    std::filesystem::permissions(dir / "runtime", std::filesystem::perms::owner_all);
}

void EditorSandbox::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
