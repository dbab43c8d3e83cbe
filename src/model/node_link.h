// A link from one node to another (parent, children, siblings), read and written like a
// `CallNode*`: it converts to one, takes one by assignment, and `->` and `*` reach the node.
//
// Where nodes come from the node pool (model/node_pool.h), every node lies in one range of
// address space, so a link holds the node's distance from the range's start in units of 8
// bytes: 32 bits instead of a 64-bit pointer, 0 for no node. Only nodes made with `new` can be
// linked to (a node on the stack can link to pooled nodes but not be linked to). Builds
// without the pool hold the pointer itself.
#pragma once

#include "model/node_pool.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

struct CallNode;

class NodeLink {
  public:
    NodeLink() = default;
    NodeLink(std::nullptr_t) {} // so that `cond ? link : nullptr` reads as with a pointer
    NodeLink(const NodeLink&) = default;
    NodeLink& operator=(const NodeLink&) = default;
    NodeLink& operator=(CallNode* node) {
        value_ = encode(node);
        return *this;
    }
    NodeLink& operator=(std::nullptr_t) {
        value_ = {};
        return *this;
    }

    CallNode* get() const { return decode(value_); }
    // Whether two links name the same node, and whether a link names none, without decoding.
    bool sameNode(const NodeLink& other) const { return value_ == other.value_; }
    bool isNull() const { return value_ == Value{}; }
    operator CallNode*() const { return get(); }
    CallNode* operator->() const { return get(); }
    CallNode& operator*() const { return *get(); }

  private:
#if !VANTREL_POOLED_NODES
    using Value = CallNode*;
    static Value encode(CallNode* node) {
        return node;
    }
    static CallNode* decode(Value value) {
        return value;
    }
#else
    using Value = std::uint32_t;
    static Value encode(CallNode* node) {
        if (!node) return 0;
        const auto offset = static_cast<std::size_t>(reinterpret_cast<char*>(node) - gNodeRangeBase);
        assert(gNodeRangeBase && reinterpret_cast<char*>(node) > gNodeRangeBase && offset % 8 == 0 &&
               offset / 8 <= UINT32_MAX && "a link names a node of the pool");
        return static_cast<Value>(offset / 8);
    }
    static CallNode* decode(Value value) {
        return value ? reinterpret_cast<CallNode*>(gNodeRangeBase + std::size_t{value} * 8) : nullptr;
    }
#endif
    Value value_{};
};
