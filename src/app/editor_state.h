// The program-wide editing state. There is one instance, `editor`, defined in
// editor_state.cpp; tests return it to its start-up values with resetEditorState().
//
// Texts that the program keeps to a fixed length are std::string here; every writer cuts
// them to the limit named beside them (see platform/text.h), so no text can outgrow it.
#pragma once

#include "model/call_node.h"

#include <cstdint>
#include <ctime>
#include <string>

struct ColorEntry;

// Limits of the state's texts, in bytes.
constexpr int kPathLimit = 255;       // fileName, filePath, fileDir, baseCardName
constexpr int kDataDirLimit = 199;    // dataDir
constexpr int kWindowNameLimit = 99;  // windowName, className
constexpr int kHostTitleLimit = 99;   // hostTitle
constexpr int kSettingValueLimit = 1023; // one value of the settings file, bookmarkAuction

// The offered-calls table holds this many rows.
constexpr int kOfferedRowLimit = 30;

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
    long long mainWindow = 0;  // the main window's handle; 0 before it exists and after it ends
    long long hostWindow = 0;  // the host's message port; 0 when stand-alone
    int hostMode = 0;
    std::string className;
    std::string windowName;
    std::string dataDir;
    int windowLeft = 0;
    int windowTop = 0;
    int quietLoad = 0;

    // Settings.
    int defineDialogLeft = 0;
    int defineDialogTop = 0;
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

    // The view.
    int rootPage = 0;
    int cardView = -1;
    bool scrollBar = false; // whether the scroll bar control exists
    int scrollOffset = 0;
    int pageRows = 0;
    int headerBottom = 0;
    int offeredTop = 0;
    int offeredCount = -1;
    CallNode* offeredNode[kOfferedRowLimit] = {};
    int offeredLevel[kOfferedRowLimit] = {};
    int offeredStrain[kOfferedRowLimit] = {};
    int offeredHover = -1;
    int auctionHover = -1;
    int offeredPressed = -1;
    int auctionPressed = -1;
    int captureCount = 0;

    // Convention cards and carding.
    int cardScreen = 0;
    int cardingPresent = 0;
    int cardingPage = 0;
    int cardOrigin = 0;
    int cardButtonHover = -1;
    int cardButtonPressed = -1;

    // Host link.
    std::time_t lastHeartbeat = 0;
    std::string hostTitle;

    // Define dialog.
    CallNode* defineNode = nullptr;
    bool defineDialog = false;

    // Colours dialog: the entry selected in its list, the colours of its sample box, and the
    // colour chooser's 16 custom colours (black at start-up, kept while the program runs).
    ColorEntry* selectedEntry = nullptr;
    std::uint32_t sampleBackground = 0xFFFFFF;
    std::uint32_t sampleForeground = 0;
    std::uint32_t customColors[16] = {};
};

extern EditorState editor;

bool isHosted();
// Stand-alone, or hosted in mode 2: the setting that keeps the bookmark and the settings.
bool isBookmarkSetting();

// Frees the tree, the include list, the colour table and the carding record, and returns
// every member to its start-up value. For tests and for a second start in one process.
void resetEditorState();
