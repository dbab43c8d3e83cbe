#include "platform/edit_text.h"

#include "platform/text.h"

#include <algorithm>
#include <vector>

namespace {

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Stored size of the text made of `head`, the first `n` bytes of `middle` and `tail`.
std::size_t storedSize(std::string_view head, std::string_view middle, std::size_t n, std::string_view tail,
                       bool multiLine) {
    std::string joined;
    joined.reserve(head.size() + n + tail.size());
    joined.append(head).append(middle.substr(0, n)).append(tail);
    return storedEditText(joined, multiLine).size();
}

} // namespace

std::string storedEditText(std::string_view display, bool multiLine) {
    std::string bytes = fromDisplayText(display);
    if (!multiLine) return bytes;
    std::string lines;
    lines.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '\n') lines += '\r';
        lines += c;
    }
    return lines;
}

std::string displayEditText(std::string_view bytes, bool multiLine) {
    std::string shown = toDisplayText(bytes);
    if (!multiLine) return shown;
    // CR LF (and a lone CR) end a line; on screen only LF does.
    std::string lines;
    lines.reserve(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\r') {
            lines += '\n';
            if (i + 1 < shown.size() && shown[i + 1] == '\n') ++i;
        } else {
            lines += shown[i];
        }
    }
    return lines;
}

std::size_t fittingInsertion(std::string_view start, std::string_view inserted, std::string_view end,
                             std::size_t limit, bool multiLine) {
    if (storedSize(start, inserted, inserted.size(), end, multiLine) <= limit) return inserted.size();
    // Every character takes at least one stored byte: more than `limit` characters never fit.
    std::vector<std::size_t> boundaries{0};
    for (std::size_t i = 1; i < inserted.size() && boundaries.size() <= limit + 1; ++i)
        if (!isContinuationByte(inserted[i])) boundaries.push_back(i);
    // The stored size grows with every character kept (a character outside Windows-1252 only
    // makes the whole text longer), so the longest beginning that fits is found by halving
    // over the character boundaries.
    std::size_t low = 0, high = boundaries.size(); // boundaries[low] fits; the end of `high` does not
    while (high - low > 1) {
        const std::size_t mid = (low + high) / 2;
        if (storedSize(start, inserted, boundaries[mid], end, multiLine) <= limit)
            low = mid;
        else
            high = mid;
    }
    return boundaries[low];
}

std::string fitEditedText(std::string_view before, std::string_view after, std::size_t limit, bool multiLine,
                          std::size_t* cursor) {
    // The shared start and end, never inside a UTF-8 sequence.
    std::size_t head = 0;
    const std::size_t most = std::min(before.size(), after.size());
    while (head < most && before[head] == after[head])
        ++head;
    while (head > 0 && head < after.size() && isContinuationByte(after[head]))
        --head;
    std::size_t tail = 0;
    while (tail < most - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    while (tail > 0 && isContinuationByte(after[after.size() - tail]))
        --tail;

    const std::string_view start = after.substr(0, head);
    const std::string_view inserted = after.substr(head, after.size() - head - tail);
    const std::string_view end = after.substr(after.size() - tail);

    const std::size_t keep = fittingInsertion(start, inserted, end, limit, multiLine);
    if (cursor) *cursor = head + keep;
    std::string result;
    result.reserve(head + keep + tail);
    result.append(start).append(inserted.substr(0, keep)).append(end);
    return result;
}
