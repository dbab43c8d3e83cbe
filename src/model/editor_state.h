// The program-wide editing state. There is one instance, `editor`, defined in
// editor_state.cpp; tests return it to its start-up values with resetEditorState().
//
// Texts that the program keeps to a fixed length are std::string here; every writer cuts
// them to the limit named beside them (see platform/text.h), so no text can outgrow it.
#pragma once

#include "model/call_node.h"
#include "model/carding.h"
#include "model/colors.h"
#include "platform/file_access.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

// Why the last failed load failed: the file (as named to the loader; empty when `reason`
// names it itself), the 1-based line of the rejected line (0 when no line was at fault),
// and the reason in plain words. Cleared at the start of every top-level load.
struct LoadFailure {
    std::string file;
    int line = 0;
    std::string reason;
};

// The host's shared block as the link holds it: the object's descriptor and what is mapped.
struct SharedBlock {
    int fd = -1;
    void* view = nullptr;
    std::size_t mapped = 0; // bytes mapped at view
};

// Limits of the state's texts, in bytes.
constexpr int kPathLimit = 255;          // fileName, filePath, fileDir, baseCardName
constexpr int kDataDirLimit = 199;       // dataDir
constexpr int kWindowNameLimit = 99;     // windowName, className
constexpr int kHostTitleLimit = 99;      // hostTitle
constexpr int kSettingValueLimit = 1023; // one value of the settings file, bookmarkAuction

// What the viewer shows at the root (rootPage). The numbers are the ones a state file writes.
enum class RootPage {
    Bidding = 0,     // the continuations
    CardSummary = 1, // the convention card summary with the card panel
    Carding = 2,     // the defensive carding pages
};

// The card page last chosen on the card summary (cardView).
enum class CardView {
    None = -1,
    Carding = 0,
    DefensiveBidding = 1,
    OffensiveBidding = 2,
};

// The card screen shown over the view (cardScreen).
enum class CardScreen {
    None = 0,
    Chooser = 1,
    Conventions = 2, // the conventions manager
};

// Where the open card came from (cardOrigin): the card chooser's list it was taken from, or
// neither (a card the host opened, or no card).
enum class CardOrigin {
    None = 0,
    DefaultCards = 1, // the default convention cards
    OwnCards = 2,     // the player's own cards, where a card saved as the player's goes
};

struct EditorState {
    // The tree and the position in it.
    CallNode* root = nullptr;
    CallNode* current = nullptr;
    CallNode* copySource = nullptr; // node whose continuations Paste copies; never dangling

    // Modes.
    int editorMode = 1;
    int weOpen = 1;
    int constructive = 1;
    int savedConstructive = 1;
    int tooltips = 1;

    // Filters: the selected items of the dealer and vulnerability boxes.
    int dealerFilter = 0;
    int vulFilter = 0;

    // Start-up, windows and host.
    long long mainWindow = 0; // the main window's handle; 0 before it exists and after it ends
    long long hostWindow = 0; // the host's message port; 0 when stand-alone
    int hostMode = 0;
    std::string className;
    std::string windowName;
    std::string dataDir;
    int windowLeft = 0;
    int windowTop = 0;
    int quietLoad = 0;

    // Settings.
    std::string bookmarkAuction;
    ColorEntry* colorList = nullptr;

    // The open file.
    std::string fileName;
    std::string filePath;
    std::string fileDir;
    int clean = 1;
    std::string baseCardName;
    IncludeEntry* includeList = nullptr;
    IncludeEntry* loadingInclude = nullptr;
    // The file at `diskStampPath` as it was when it was read or last written: Save asks before
    // it replaces one that has changed since.
    FileStamp diskStamp;
    std::string diskStampPath;

    // What the view shows (its pointer, scroll and hit state is the view's own: view/view_state.h).
    RootPage rootPage = RootPage::Bidding;
    CardView cardView = CardView::None;

    // Convention cards and carding.
    CardScreen cardScreen = CardScreen::None;
    int cardingPresent = 0;
    int cardingPage = 0;
    CardOrigin cardOrigin = CardOrigin::None;
    RootPage savedRootPage =
        RootPage::Bidding; // rootPage when the card chooser opened; its Cancel goes back there

    // Host link.
    std::time_t lastHeartbeat = 0;
    std::string hostTitle;
    // The card directories the host names: 0 the default convention cards, 1 the player's own
    // cards; at most kCardDirectoryLimit bytes each, empty until the host names them.
    std::string cardDirectories[2];

    // The call the open Define dialog defines: the view highlights it, and a node that goes
    // stops being it, so that it never dangles.
    CallNode* defineNode = nullptr;

    // The loader: the first failure of the current load, and whether a Merge is loading.
    LoadFailure loadFailure;
    bool merging = false;
    long long nodesLoaded = 0; // nodes the current top-level load and its includes made

    // The host link's shared block; `hostBlockOpen` once the object is open (its view may
    // still be missing).
    SharedBlock hostBlock;
    bool hostBlockOpen = false;

    // 0 normally; -1 while File > Open runs for the card chooser's "Look for Other Convention
    // Cards", which makes Open show the file dialog even in the host's Work mode. Open then
    // stores its result here (1 when a file was loaded, 0 when not).
    int lookForOtherResult = 0;

    // Start-up: the data directory was chosen on the command line (the working directory is
    // then already it), and the directory the program was started in.
    bool dataDirectoryChosen = false;
    std::string startDirectory;
};

extern EditorState editor;
// The display colours (the colour table's entries point into it) and the defensive carding
// record, which live from start-up to shutdown.
extern ColorPair colorValues[kColorCount];
extern CardingAgreements* carding;

bool isHosted();
// Stand-alone, or hosted in mode 2: the setting that keeps the bookmark and the settings.
bool isBookmarkSetting();

// Frees the tree, the include list, the colour table and the carding record, and returns
// every member, the colours and the carding record to their start-up values. For tests and
// for a second start in one process. The shared block is not closed: the host link does that.
void resetEditorState();
