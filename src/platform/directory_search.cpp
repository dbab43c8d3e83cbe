#include "platform/directory_search.h"

#include "platform/text.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> findFilesWithExtension(const std::string& dir, std::string_view extension) {
    std::vector<std::string> names;
    if (dir.empty()) return names; // an empty name would search the root of the file system
    std::error_code error;
    std::filesystem::directory_iterator it(dir, error);
    if (error) return names;
    // Advanced with an error code: a directory that fails half-way gives what was read so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // Links to files count as the files they name.
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (endsWithIgnoringCase(name, extension)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}
