// Shared by the file tests: a fresh editor state with the carding record, a recording
// platform whose File > New does what the shell's does, and a scratch data directory.
#pragma once

#include "files/call_path.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

// The lines joined, each ended by CR LF.
inline std::string crlf(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

inline void writeBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first node, depth first, whose call path is `path` ("" is the root), of the side
// `weOpen` when that is not negative.
inline CallNode* nodeAt(std::string_view path, int weOpen = -1, CallNode* from = nullptr) {
    if (!from) from = editor.root;
    if (!from) return nullptr;
    if (callPath(from) == path && (weOpen < 0 || from->weOpen == weOpen)) return from;
    for (CallNode* c = from->firstChild; c; c = c->nextSibling)
        if (CallNode* found = nodeAt(path, weOpen, c)) return found;
    return nullptr;
}

inline int countNodes(const CallNode* node) {
    int n = 0;
    for (const CallNode* c = node->firstChild; c; c = c->nextSibling)
        n += 1 + countNodes(c);
    return n;
}

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetCardingAgreements();
        newSystem();
        char pattern[] = "/tmp/vantrel-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        editor.dataDir = dir.string();
        fake.onCommand = [this](int command) {
            if (command != kCmdNew) return;
            ++newCommands;
            if (!editor.clean && cancelNew) return; // the save question answered Cancel
            editor.fileName.clear();
            editor.filePath.clear();
            editor.baseCardName.clear();
            newSystem();
            editor.clean = 1;
        };
    }

    void TearDown() override {
        editor.dataDir.clear();
        resetEditorState();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Writes a file under the scratch directory and returns its path.
    std::string file(const std::string& relative, std::string_view bytes) {
        writeBytes(dir / relative, bytes);
        return (dir / relative).string();
    }

    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const ShownBox& b : fake.boxes)
            texts.push_back(b.text);
        return texts;
    }

    FakePlatform fake;
    fs::path dir;
    int newCommands = 0;
    bool cancelNew = false;
};
