#include "model/node_text.h"

#include "platform/text.h"

#include <cstring>
#include <ostream>

NodeText& NodeText::operator=(const NodeText& other) {
    if (this != &other) assign(other.view());
    return *this;
}

NodeText& NodeText::operator=(NodeText&& other) noexcept {
    if (this != &other) {
        clear();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

std::size_t NodeText::size() const {
    if (!block_) return 0;
    std::uint32_t size;
    std::memcpy(&size, block_, sizeof size);
    return size;
}

void NodeText::clear() {
    delete[] block_;
    block_ = nullptr;
}

// A block for `size` bytes with its length and the closing zero set.
static char* allocateBlock(std::size_t size, std::size_t header) {
    char* block = new char[header + size + 1];
    auto stored = static_cast<std::uint32_t>(size);
    std::memcpy(block, &stored, sizeof stored);
    block[header + size] = 0;
    return block;
}

char* NodeText::resize(std::size_t size) {
    clear();
    if (size == 0) return nullptr;
    block_ = allocateBlock(size, kHeader);
    return block_ + kHeader;
}

void NodeText::assign(std::string_view text) {
    if (text.empty()) {
        clear();
        return;
    }
    // The text may lie inside this one's own block: the old block goes only after the copy.
    char* fresh = allocateBlock(text.size(), kHeader);
    std::memcpy(fresh + kHeader, text.data(), text.size());
    delete[] block_;
    block_ = fresh;
}

std::ostream& operator<<(std::ostream& out, const NodeText& text) {
    return out << text.view();
}

void setText(NodeText& target, std::string_view text, std::size_t limit) {
    target.assign(cutText(text, limit));
}
