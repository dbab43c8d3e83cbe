// A text that a node owns, its description: one block with the length and the bytes, cut
// from the node texts' pool (model/node_pool.h), or nothing at all when the text is empty, so
// that a node without a description pays one pointer for it and one with a description two
// bytes besides the text and its closing zero. It reads like a std::string (empty, size, data, c_str, views,
// comparison); it is written by assignment from any text, by setText and by the decoders that fill it in
// place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class NodeText {
  public:
    NodeText() = default;
    NodeText(const NodeText& other) { assign(other.view()); }
    NodeText(NodeText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    NodeText& operator=(const NodeText& other);
    NodeText& operator=(NodeText&& other) noexcept;
    NodeText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    ~NodeText() { clear(); }

    bool empty() const { return block_ == nullptr; }
    std::size_t size() const;
    std::size_t length() const { return size(); }
    // The bytes, zero-terminated; "" when empty.
    const char* data() const { return block_ ? block_ + headerOf(block_) : ""; }
    const char* c_str() const { return data(); }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    char operator[](std::size_t i) const { return data()[i]; }

    std::string_view view() const { return {data(), size()}; }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }

    void clear();
    void assign(std::string_view text);
    // Makes the text `size` bytes long and returns them for the caller to fill (their content
    // is unspecified until then); nullptr for size 0, which leaves the text empty.
    char* resize(std::size_t size);

    friend std::string operator+(std::string a, const NodeText& b) { return a.append(b.view()); }
    friend std::string operator+(const NodeText& a, std::string_view b) { return a.str().append(b); }
    friend bool operator==(const NodeText& a, const NodeText& b) { return a.view() == b.view(); }
    friend bool operator==(const NodeText& a, std::string_view b) { return a.view() == b; }

  private:
    // The length as 16 bits; from kLongText on, kLongText and then the length as 32 bits.
    static constexpr std::uint16_t kLongText = 0xffff;
    static std::size_t headerOf(const char* block) {
        return static_cast<unsigned char>(block[0]) == 0xff && static_cast<unsigned char>(block[1]) == 0xff
                   ? 6
                   : 2;
    }
    char* block_ = nullptr; // the length, then the bytes and a zero
};

std::ostream& operator<<(std::ostream& out, const NodeText& text);

// Sets `target` to `text` cut to `limit` bytes (without splitting a UTF-8 sequence).
void setText(NodeText& target, std::string_view text, std::size_t limit);
