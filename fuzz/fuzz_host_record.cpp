// Feeds arbitrary shared blocks and record numbers to runHostRecord over a loaded card, with
// the answers captured instead of sent. Input: one byte for the host mode (0, 1 or 2), eight
// for the record number (little-endian), then the block's bytes, which are also the object's
// size. Every record must be answered at most once, every text announced with its length,
// and no text kept by the editor may outgrow its limit.
//
// Paths in records 3 and 10 that hold a '/' must lie below the fuzz directory: the editor
// would otherwise read or write anywhere on this machine.
#include "app/host_commands.h"
#include "host/transport.h"
#include "host_fuzz_support.h"
#include "model/carding.h"
#include "view/view_state.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kFuzzDir = "/tmp/vantrel-fuzz-host";

// A block mode that no host uses, so that the object is the fuzzer's own.
int blockMode() {
    static const int mode = 900000 + static_cast<int>(getpid() % 90000);
    return mode;
}

// Whether every path argument stays below the fuzz directory.
bool pathsStayInside(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\x01', start + 1);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view record = text.substr(start, end - start);
        const unsigned char command = record.empty() ? 0 : static_cast<unsigned char>(record[0]);
        if (command == 3 || command == 10) {
            const std::string_view argument = record.substr(1);
            if (argument.find("..") != std::string_view::npos) return false;
            std::size_t field = 0;
            while (field <= argument.size()) {
                std::size_t tab = argument.find('\t', field);
                std::string_view path =
                    argument.substr(field, tab == std::string_view::npos ? argument.npos : tab - field);
                if (path.find('/') != std::string_view::npos && path.rfind(kFuzzDir + "/", 0) != 0)
                    return false;
                if (tab == std::string_view::npos) break;
                field = tab + 1;
            }
        }
        start = end + 1;
    }
    return true;
}

void setUp() {
    mkdir(kFuzzDir.c_str(), 0700);
    mkdir((kFuzzDir + "/convcards").c_str(), 0700);
    mkdir((kFuzzDir + "/convcards/default convcards").c_str(), 0700);
    mkdir((kFuzzDir + "/conventions").c_str(), 0700);
    if (FILE* f = std::fopen((kFuzzDir + "/card.bss").c_str(), "wb")) {
        std::fwrite(kFuzzCard.data(), 1, kFuzzCard.size(), f);
        std::fclose(f);
    }
    resetEditorState();
    resetViewState();
    resetCardingAgreements();
    editor.dataDir = kFuzzDir;
    editor.quietLoad = 1;
    std::atexit([] { shm_unlink(sharedBlockName(blockMode()).c_str()); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CapturePlatform capture;
    static const bool ready = [] {
        setUp();
        installPlatform(&capture);
        return true;
    }();
    (void)ready;
    if (size < 9) return 0;
    const int mode = data[0] % 3;
    long long number = 0;
    for (int i = 0; i < 8; ++i)
        number |= static_cast<long long>(data[1 + i]) << (8 * i);
    const std::string_view block(reinterpret_cast<const char*>(data) + 9, size - 9);
    if (!pathsStayInside(block)) return 0;

    // The object as the host left it: these bytes and no more.
    const std::string name = sharedBlockName(blockMode());
    int fd = shm_open(name.c_str(), O_CREAT | O_RDWR, 0600);
    if (fd < 0) return 0;
    if (ftruncate(fd, static_cast<off_t>(block.size())) != 0 ||
        (!block.empty() && pwrite(fd, block.data(), block.size(), 0) != static_cast<ssize_t>(block.size()))) {
        close(fd);
        return 0;
    }
    close(fd);

    loadFuzzCard();
    editor.hostWindow = 1;
    editor.hostMode = blockMode();
    closeHostLink(); // opened again for this block, at its present size
    openHostLink();
    editor.hostMode = mode;
    capture.posts.clear();
    capture.pending.clear();

    runHostRecord(number);

    checkPosts(capture);
    int answers = 0;
    for (const CapturePlatform::Post& p : capture.posts)
        answers += p.wParam == 2000 + mode;
    if (answers > 1) __builtin_trap();
    std::string_view record;
    std::string_view text =
        block.substr(0, block.size() < kSharedTextLimit ? block.size() : kSharedTextLimit);
    text = text.substr(0, text.find('\0'));
    const bool exists = pickHostRecord(text, number, record);
    if (editor.hostBlock.view && exists != (answers == 1)) __builtin_trap();
    if (editor.hostTitle.size() > kHostTitleLimit) __builtin_trap();
    for (const std::string& d : editor.cardDirectories)
        if (d.size() > 499) __builtin_trap();
    if (editor.fileName.size() > kPathLimit || editor.filePath.size() > kPathLimit ||
        editor.fileDir.size() > kPathLimit)
        __builtin_trap();
    if (editor.root) checkTree(editor.root);
    return 0;
}
