// Shared by the card tests: a fresh editor state with the carding record, a recording platform
// that carries out sent commands with the real command table, and a scratch data directory
// with a default cards directory, an own cards directory and the conventions directory.
#pragma once

#include "app/commands.h"
#include "cards/card_lists.h"
#include "files/loader.h"
#include "model/call_node.h"
#include "model/carding.h"
#include "model/editor_state.h"
#include "platform/command_ids.h"
#include "support/fake_dialog_window.h"
#include "view/layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;

class CardsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEditorState();
        resetCardingAgreements();
        newSystem();
        freeCardLists();
        editor.editorMode = 0; // the card screens belong to the viewer
        char pattern[] = "/tmp/vantrel-cards-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir / "conventions");
        fs::create_directories(defaults());
        fs::create_directories(own());
        editor.dataDir = dir.string();
        editor.cardDirectories[0] = defaults().string();
        editor.cardDirectories[1] = own().string();
        fake.client = {0, 0, 394, 450};
        fake.onCommand = [](int command) { onCommand(command, 0, 0); };
        fake.onRefreshView = [] { refreshView(); };
    }

    void TearDown() override {
        freeCardLists();
        editor.cardDirectories[0].clear();
        editor.cardDirectories[1].clear();
        editor.dataDir.clear();
        resetEditorState();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    fs::path defaults() const { return dir / "convcards" / "default convcards"; }
    fs::path own() const { return dir / "own"; }

    // Writes `bytes` to `path` (made absolute under the scratch directory when relative).
    std::string write(const fs::path& path, std::string_view bytes) {
        const fs::path full = path.is_absolute() ? path : dir / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full.string();
    }
    // A card or convention whose root line names the system `name`, with `more` lines after.
    std::string card(const fs::path& path, std::string_view name, std::string_view more = "") {
        return write(path, "*00{" + std::string(name) + "}=NYYYYYY\r\n" + std::string(more));
    }
    static std::string read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void hostedIn(int mode) {
        editor.hostWindow = 4711;
        editor.hostMode = mode;
        editor.editorMode = 0;
    }

    const FakePlatform::ListBox& box(int control) { return fake.listBoxes.at(control); }

    DialogPlatform fake;
    fs::path dir;
};
