// What the host link's fuzz targets share: a platform without a window that keeps what the
// host would receive, the checks every answer must pass, and a small card to work on.
#pragma once

#include "files/loader.h"
#include "model/call_node.h"
#include "model/editor_state.h"
#include "platform/quiet_platform.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Answers like the silent platform; keeps the texts written and the messages posted.
class CapturePlatform final : public QuietPlatform {
  public:
    struct Post {
        long long wParam;
        long long lParam;
        std::string text; // what standard output got since the message before
    };
    std::vector<Post> posts;
    std::string pending;

    void postToHost(long long wParam, long long lParam) override {
        posts.push_back({wParam, lParam, pending});
        pending.clear();
    }
    void writeHostOutput(std::string_view text) override { pending += text; }
};

// Every text the host gets is announced with its length, holds no CR LF and fits 9999 bytes.
inline void checkPosts(const CapturePlatform& capture) {
    for (const CapturePlatform::Post& p : capture.posts) {
        if (p.wParam >= 2000 && p.wParam < 3000) {
            if (p.lParam != static_cast<long long>(p.text.size())) __builtin_trap();
            if (p.text.size() > 9999) __builtin_trap();
            if (p.text.find("\r\n") != std::string::npos) __builtin_trap();
        } else if (!p.text.empty()) {
            __builtin_trap(); // text without its announcement
        }
    }
}

// The links of the tree are whole and no node stands for a qualifier without a call.
inline void checkTree(const CallNode* node) {
    const CallNode* previous = nullptr;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling) {
        if (c->parent != node || c->prevSibling != previous) __builtin_trap();
        if (c->level < 0 || c->level > 7 || c->strain < 0 || c->strain > 4) __builtin_trap();
        if (c->level == 0 && (c->strain < 1 || c->strain > 3)) __builtin_trap();
        checkTree(c);
        previous = c;
    }
    if (node->lastChild != previous) __builtin_trap();
}

// A card with both sides, conditions, qualifiers, a generic sequence and a description with a
// line break: enough for the lookups to find something under each rule.
constexpr std::string_view kFuzzCard = "*00{Fuzz card}=NYYYYYYSummary\\\\second line\r\n"
                                       "001N=NYYYYYY2Strong 100%\r\n"
                                       "501N=NYYYYYY4Weak\r\n"
                                       "261N=NYYYYYY3We vul\r\n"
                                       "001N2C{Stayman}=YYYYYYYD08Asks\r\n"
                                       "001NP2C=YYYYYYYC08Relay\r\n"
                                       "001H=NYYYYYY558Hearts\r\n"
                                       "*001C1N=NYYYYYY2Overcall\r\n"
                                       "?001N2D=YYYYYYYA08Transfer anywhere\r\n";

inline void loadFuzzCard() {
    newSystem();
    readSystemText(kFuzzCard, false, "fuzz card");
}
