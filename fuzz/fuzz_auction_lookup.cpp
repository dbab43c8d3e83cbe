// Feeds arbitrary auction texts to the host's call lookup and to followAuction over a loaded
// card. Input: one byte of flags (bit 0 show the call, bit 1 Editor mode, bit 2 Constructive,
// bit 3 create in followAuction, bit 4 generic), then the text. The lookup answers exactly
// once, puts weOpen back when it only describes, and leaves the tree whole.
#include "host/call_lookup.h"
#include "host_fuzz_support.h"
#include "model/carding.h"
#include "model/navigation.h"
#include "view/view_state.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CapturePlatform capture;
    static const bool ready = [] {
        resetEditorState();
        resetViewState();
        resetCardingAgreements();
        installPlatform(&capture);
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    loadFuzzCard();
    editor.hostWindow = 1;
    editor.hostMode = 2;
    editor.editorMode = flags & 2 ? 1 : 0;
    editor.constructive = flags & 4 ? 1 : 0;
    editor.weOpen = 1;
    capture.posts.clear();
    capture.pending.clear();

    const bool show = flags & 1;
    lookUpHostCall(text, show);
    checkPosts(capture);
    if (capture.posts.size() != 1 || capture.posts[0].wParam != 2002) __builtin_trap();
    if (show && !capture.posts[0].text.empty()) __builtin_trap();
    if (!show && editor.weOpen != 1) __builtin_trap();
    if (!editor.current) __builtin_trap();
    checkTree(editor.root);

    // The same text straight to followAuction, without the host's characters.
    CallNode* node = followAuction(text, flags & 8, flags & 16);
    if (node && !isInSubtree(node, editor.root)) __builtin_trap();
    checkTree(editor.root);
    return 0;
}
