// Command numbers of the main window: menu items, buttons (whose control numbers are the
// command numbers), keys and accelerators all send these.
#pragma once

constexpr int kCmdHelp = 9;
constexpr int kCmdAbout = 104;
constexpr int kCmdExit = 105;
constexpr int kCmdCardList1 = 1124;
constexpr int kCmdCardList2 = 1125;
constexpr int kCmdUseCard = 2024;
constexpr int kCmdCopy = 32779;
constexpr int kCmdPaste = 32780;
constexpr int kCmdUp = 32782;
constexpr int kCmdDown = 32784;
constexpr int kCmdDefine = 32786;
constexpr int kCmdConstructive = 32787;
constexpr int kCmdWeOpen = 32788;
constexpr int kCmdTop = 32790;
constexpr int kCmdNew = 32791;
constexpr int kCmdOpen = 32792;
constexpr int kCmdSave = 32793;
constexpr int kCmdSaveAs = 32794;
constexpr int kCmdMerge = 32795;
constexpr int kCmdBottom = 32796;
constexpr int kCmdTooltips = 32798;
constexpr int kCmdColors = 32800;
constexpr int kCmdEditor = 32804;
constexpr int kCmdDelete = 32806;
constexpr int kCmdExportBook = 32820;   // File > Export system book...
constexpr int kCmdCheckSystem = 32821;  // Actions > Check system...
constexpr int kCmdCompareWith = 32830;  // File > Compare with...
constexpr int kCmdUndo = 32840;         // Edit > Undo
constexpr int kCmdRedo = 32841;         // Edit > Redo
constexpr int kCmdFind = 32850;         // Edit > Find...
constexpr int kCmdFindNext = 32851;     // Edit > Find next
constexpr int kCmdFindPrevious = 32852; // Edit > Find previous
constexpr int kCmdPasteShifted = 32853; // Edit > Paste shifted...
constexpr int kCmdGoToAuction = 32854;  // Actions > Go to auction...
// File > the recent files: the first (Ctrl+1) to the eighth (Ctrl+8).
constexpr int kCmdRecentFile1 = 32900;
constexpr int kRecentFileCount = 8;
constexpr int kCmdZoomIn = 32880;         // Settings > Zoom in
constexpr int kCmdZoomOut = 32881;        // Settings > Zoom out
constexpr int kCmdZoomReset = 32882;      // Settings > Actual size
constexpr int kCmdFourColorSuits = 32883; // Settings > Four-color suits

// Controls. The filter boxes and the card lists report to the main window like commands.
constexpr int kControlScrollBar = 1025;
constexpr int kDealerBox = 1029;
constexpr int kVulBox = 1030;
