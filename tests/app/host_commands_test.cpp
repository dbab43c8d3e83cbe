// The host's commands as the dispatcher carries them out, with a recording platform in place
// of the window and the transport.
#include "app/host_commands.h"

#include "app/main_window.h"

#include "files/files_fixture.h"
#include "platform/text.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Posts = std::vector<std::pair<long long, long long>>;

class HostCommands : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        editor.hostWindow = 1;
        editor.hostMode = 2;
    }
    // Runs the record "command byte + argument" and returns what the host was posted.
    Posts run(int command, std::string_view argument = "") {
        fake.hostPosts.clear();
        fake.hostOutput.clear();
        std::string record(1, static_cast<char>(command));
        record += argument;
        runHostCommand(record);
        return fake.hostPosts;
    }
    const std::string kCard = crlf({"*00{Club card}=NYYYYYY", "001C=NYYYYYY238One club"});
};

} // namespace

TEST_F(HostCommands, EveryCommandIsAnsweredOnce) {
    file("card.bss", kCard);
    for (int command : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 200}) {
        const Posts posts = run(command, command == 3 ? (dir / "card.bss").string() : "Y");
        ASSERT_FALSE(posts.empty()) << command;
        EXPECT_EQ(posts.back().first, 2002) << command;
        EXPECT_EQ(std::count_if(posts.begin(), posts.end(), [](auto& p) { return p.first == 2002; }), 1)
            << command;
    }
    EXPECT_FALSE(fake.windowDestroyed);
}

TEST_F(HostCommands, OpenLoadsTheFileAndAnnouncesItBeforeTheAnswer) {
    const std::string path = file("cards/card.bss", kCard);
    const std::string text = path + "\tClub card";
    EXPECT_EQ(run(3, path), (Posts{{2102, static_cast<long long>(text.size())}, {2002, 0}}));
    EXPECT_EQ(fake.hostOutput, text);
    EXPECT_EQ(editor.filePath, path);
    EXPECT_EQ(editor.fileName, "card.bss");
    EXPECT_EQ(editor.fileDir, (dir / "cards").string());
    EXPECT_EQ(editor.cardOrigin, CardOrigin::None);
    EXPECT_EQ(fake.title, "Vantrel - card.bss");
    EXPECT_EQ(newCommands, 1);

    // A path without a '/' is its own directory, and the file name stays.
    ASSERT_EQ(chdir((dir / "cards").c_str()), 0);
    run(3, "card.bss");
    EXPECT_EQ(editor.filePath, "card.bss");
    EXPECT_EQ(editor.fileDir, "card.bss");
    EXPECT_EQ(editor.fileName, "");
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(HostCommands, OpenStopsWhenTheSaveQuestionIsCancelled) {
    // The player keeps his unsaved card: the host's file is not read into it, where a later
    // Save would write both systems over that file.
    const std::string mine = file("mine.bss", kCard);
    run(3, mine);
    nodeAt("1C")->description = "Unsaved";
    editor.clean = 0;
    cancelNew = true;
    const std::string other = file("other.bss", crlf({"*00{Other card}=NYYYYYY", "002C=YYYYYYY608Other"}));
    EXPECT_EQ(run(3, other), (Posts{{2002, 0}}));
    EXPECT_EQ(nodeAt("2C"), nullptr);
    EXPECT_EQ(nodeAt("1C")->description, "Unsaved");
    EXPECT_EQ(editor.filePath, mine);
    EXPECT_EQ(editor.fileName, "mine.bss");
    EXPECT_EQ(editor.clean, 0);
    EXPECT_EQ(fake.title, "Vantrel - mine.bss");
}

TEST_F(HostCommands, OpenOfAFileThatCannotBeTakenLeavesAnEmptySystem) {
    // A path longer than the file names hold is not cut into another file's name.
    const std::string longPath = file(std::string(120, 'd') + "/" + std::string(140, 'f') + ".bss", kCard);
    for (const std::string& path : {longPath, (dir / "missing.bss").string()}) {
        fake.boxAnswers.push_back(kAnswerOk); // "Error opening file." in the Work mode
        EXPECT_EQ(run(3, path), (Posts{{2102, 1}, {2002, 0}})) << path;
        EXPECT_EQ(fake.hostOutput, "\t");
        EXPECT_EQ(editor.filePath, "");
        EXPECT_EQ(editor.root->firstChild, nullptr);
    }
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Error opening file.", "Error opening file."}));
}

TEST_F(HostCommands, CloseSavesTheTemporaryCardOnlyForUnsavedChangesInTheWorkMode) {
    struct Case {
        const char* name;
        int mode;
        int clean;
        std::string defaultCards;
        std::string written; // where the temporary card must be; empty: nowhere
    };
    const std::string cards = (dir / "convcards" / "default convcards").string();
    fs::create_directories(cards);
    const Case cases[] = {
        {"unsaved in the Work mode", 2, 0, cards, (dir / "convcards" / "KVZQZTEMPFILE.bss").string()},
        {"nothing unsaved", 2, 1, cards, ""},
        {"another mode", 1, 0, cards, ""},
        {"no '/' after the first character", 2, 0, "/cards", ""},
        {"no card directory", 2, 0, "", ""},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "convcards" / "KVZQZTEMPFILE.bss");
        fs::remove("/KVZQZTEMPFILE.bss");
        fake.onCommand(kCmdNew);
        ASSERT_TRUE(loadSystemFile(file("card.bss", kCard), false));
        editor.hostMode = c.mode;
        editor.clean = c.clean;
        editor.cardDirectories[0] = c.defaultCards;
        fake.windowDestroyed = false;
        const Posts posts = run(1);
        EXPECT_TRUE(fake.windowDestroyed) << c.name;
        EXPECT_EQ(fake.count("stopWindowTimer 1"), static_cast<int>(&c - cases) + 1) << c.name;
        const long long answer = 2000 + c.mode;
        if (c.written.empty()) {
            EXPECT_EQ(posts, (Posts{{answer, 0}})) << c.name;
            EXPECT_FALSE(fs::exists(dir / "convcards" / "KVZQZTEMPFILE.bss")) << c.name;
            EXPECT_FALSE(fs::exists("/KVZQZTEMPFILE.bss")) << c.name;
            continue;
        }
        // Saved and announced before the final answer.
        const std::string text = c.written + "\tClub card";
        EXPECT_EQ(posts, (Posts{{2102, static_cast<long long>(text.size())}, {answer, 0}})) << c.name;
        EXPECT_EQ(fake.hostOutput, text) << c.name;
        EXPECT_EQ(readBytes(c.written), kCard) << c.name;
        EXPECT_EQ(editor.fileName, "KVZQZTEMPFILE.bss");
    }
}

TEST_F(HostCommands, TimeOutKeepsUnsavedWorkAsTheTemporaryCardAsTheCloseDoes) {
    const std::string cards = (dir / "convcards" / "default convcards").string();
    fs::create_directories(cards);
    const std::string temporary = (dir / "convcards" / "KVZQZTEMPFILE.bss").string();
    ASSERT_TRUE(loadSystemFile(file("card.bss", kCard), false));
    editor.cardDirectories[0] = cards;
    editor.clean = 0;

    // A heartbeat half a minute old keeps the editor; one older than a minute ends it.
    editor.lastHeartbeat = std::time(nullptr) - 30;
    onHostTimer();
    EXPECT_FALSE(fake.windowDestroyed);
    EXPECT_FALSE(fs::exists(temporary));

    fake.hostPosts.clear();
    fake.hostOutput.clear();
    editor.lastHeartbeat = std::time(nullptr) - 61;
    onHostTimer();
    EXPECT_TRUE(fake.windowDestroyed);
    EXPECT_EQ(fake.count("stopWindowTimer 1"), 1);
    EXPECT_EQ(readBytes(temporary), kCard);
    // The host, if it still listens, hears of the card as after its close; there is no answer.
    const std::string text = temporary + "\tClub card";
    EXPECT_EQ(fake.hostPosts, (Posts{{2102, static_cast<long long>(text.size())}}));
    EXPECT_EQ(fake.hostOutput, text);
}

TEST_F(HostCommands, TimeOutUnderABoxDismissesItAndEndsOnceTheBoxHasClosed) {
    const std::string cards = (dir / "convcards" / "default convcards").string();
    fs::create_directories(cards);
    const std::string temporary = (dir / "convcards" / "KVZQZTEMPFILE.bss").string();
    ASSERT_TRUE(loadSystemFile(file("card.bss", kCard), false));
    editor.cardDirectories[0] = cards;
    editor.clean = 0;
    editor.lastHeartbeat = std::time(nullptr) - 61;
    fake.modalOpen = true;
    onHostTimer();
    // Nothing is saved or freed under the box: it is dismissed first.
    EXPECT_EQ(fake.modalsDismissed, 1);
    EXPECT_FALSE(fake.windowDestroyed);
    EXPECT_FALSE(fs::exists(temporary));

    fake.modalOpen = false;
    runWaitingHostCommands();
    EXPECT_TRUE(fake.windowDestroyed);
    EXPECT_EQ(readBytes(temporary), kCard);
}

TEST_F(HostCommands, TitleIsCutToItsLimitInTheWorkModeAndTakenAsItIsElsewhere) {
    ASSERT_TRUE(loadSystemFile(file("card.bss", kCard), false));
    const std::string longTitle = "Card of " + std::string(200, 'x');
    run(8, longTitle);
    EXPECT_EQ(editor.hostTitle, longTitle.substr(0, kHostTitleLimit));
    EXPECT_EQ(fake.title, longTitle.substr(0, kHostTitleLimit) + " - Club card");

    editor.hostMode = 0;
    editor.hostTitle.clear();
    run(8, "North-South 50%");
    EXPECT_EQ(fake.title, "North-South 50%");
    EXPECT_EQ(editor.hostTitle, "");
}

TEST_F(HostCommands, CardDirectoriesAreCutAndMakeTheDialogsStartInTheOwnOneWhileNoFileIsOpen) {
    editor.fileDir = "/start";
    run(10, "/cards/default\t/cards/mine\tignored");
    EXPECT_EQ(editor.cardDirectories[0], "/cards/default");
    EXPECT_EQ(editor.cardDirectories[1], "/cards/mine");
    EXPECT_EQ(editor.fileDir, "/cards/mine");

    // With a file open its directory stays.
    const std::string path = file("card.bss", kCard);
    run(3, path);
    run(10, "/a\t/b");
    EXPECT_EQ(editor.fileDir, dir.string());
    EXPECT_EQ(editor.cardDirectories[1], "/b");

    // Without a TAB the own directory is empty; longer ones are cut at 499 bytes.
    run(10, "/" + std::string(600, 'd'));
    EXPECT_EQ(editor.cardDirectories[0], "/" + std::string(498, 'd'));
    EXPECT_EQ(editor.cardDirectories[1], "");
}

TEST_F(HostCommands, NewAndEditorModePostTheirMenuCommand) {
    run(4);
    EXPECT_EQ(fake.count("postCommand " + std::to_string(kCmdNew)), 1);
    editor.editorMode = 0;
    run(5, "N");
    run(5, "Y");
    EXPECT_EQ(fake.count("postCommand " + std::to_string(kCmdEditor)), 1);
}
