/*
 * Keeps a node's text in one pooled block and replaces that block whole when the text changes.
 * allocateBlock lays out a new block behind a 2- or 6-byte header, resize and assign store it in
 * block_, and size reads the header back. An empty text is a null block_, so no block is made for
 * length zero.
 */
#include "model/node_text.h"

#include "model/node_pool.h"
#include "platform/text.h"

#include <cstring>
#include <new>
#include <ostream>

NodeText& NodeText::operator=(const NodeText& other) {
    if (this != &other) assign(other.view());
    return *this;
}

NodeText& NodeText::operator=(NodeText&& other) noexcept {
    // Without this test, moving a text onto itself would release its block and leave it empty.
    if (this != &other) {
        clear();
        block_ = other.block_;
        other.block_ = nullptr;
    }
    return *this;
}

std::size_t NodeText::size() const {
    if (!block_) return 0;
    std::uint16_t shortSize;
    std::memcpy(&shortSize, block_, sizeof shortSize);
    if (shortSize != kLongText) return shortSize;
    std::uint32_t size;
    std::memcpy(&size, block_ + sizeof shortSize, sizeof size);
    return size;
}

void NodeText::clear() {
    releaseNodeText(block_);
    block_ = nullptr;
}

// A block for `size` bytes (less than 4 GB) with its length and the closing zero set.
static char* allocateBlock(std::size_t size) {
    // 65535 marks a long text, so 65534 is the largest length held in two bytes; a text of 65535
    // takes 6 + 65535 + 1 = 65542 bytes.
    const std::size_t header = size < 0xffff ? 2 : 6;
    char* block = allocateNodeText(header + size + 1);
    if (!block) throw std::bad_alloc();
    if (header == 2) {
        auto stored = static_cast<std::uint16_t>(size);
        std::memcpy(block, &stored, sizeof stored);
    } else {
        block[0] = block[1] = static_cast<char>(0xff);
        auto stored = static_cast<std::uint32_t>(size);
        std::memcpy(block + 2, &stored, sizeof stored);
    }
    block[header + size] = 0;
    return block;
}

char* NodeText::resize(std::size_t size) {
    // The old text is gone before the new block is requested, so a failed allocation leaves this
    // text empty, whereas assign would keep the old one.
    clear();
    if (size == 0) return nullptr;
    block_ = allocateBlock(size);
    return block_ + headerOf(block_);
}

void NodeText::assign(std::string_view text) {
    if (text.empty()) {
        clear();
        return;
    }
    // The text may lie inside this one's own block: the old block goes only after the copy.
    char* fresh = allocateBlock(text.size());
    std::memcpy(fresh + headerOf(fresh), text.data(), text.size());
    releaseNodeText(block_);
    block_ = fresh;
}

std::ostream& operator<<(std::ostream& out, const NodeText& text) {
    return out << text.view();
}

void setText(NodeText& target, std::string_view text, std::size_t limit) {
    target.assign(cutText(text, limit));
}
