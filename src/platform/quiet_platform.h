// The silent platform, for code that runs without a window.
#pragma once

#include "platform/platform.h"
#include "platform/window_metrics.h"

// A platform without a window: every box answers as if dismissed (OK, No or Cancel), every dialog
// is cancelled, every control is absent and every request to the window does nothing. The
// command-line modes and the start-up before the window use it; benchmarks and fuzz targets
// derive from it and override only what they record.
class QuietPlatform : public Platform {
  public:
    int messageBox(std::string_view, std::string_view, BoxIcon, BoxButtons buttons) override {
        return buttons == BoxButtons::Ok      ? kAnswerOk
               : buttons == BoxButtons::YesNo ? kAnswerNo
                                              : kAnswerCancel;
    }
    void sendCommand(int) override {}
    void postCommand(int) override {}
    void selectComboItem(int, int) override {}
    void focusMainWindow() override {}
    void setWindowTitle(std::string_view) override {}
    Size primaryDisplaySize() override { return {1920, 1080}; }
    bool chooseOpenFile(std::string_view, ChosenFile&) override { return false; }
    bool chooseSaveFile(std::string_view, ChosenFile&) override { return false; }
    void enableMenuItem(int, bool) override {}
    void checkMenuItem(int, bool) override {}
    ItemState menuItemState(int) override { return ItemState::Plain; }
    bool hasMenu() override { return false; }
    void enableControl(int, bool) override {}
    bool isControlEnabled(int) override { return false; }
    void showControl(int, bool) override {}
    bool isControlVisible(int) override { return false; }
    int comboSelection(int) override { return -1; }
    bool createScrollBar(const Rect&) override { return false; }
    void destroyScrollBar() override {}
    void moveScrollBar(const Rect&) override {}
    void showScrollBar(bool) override {}
    void setScrollRange(int, int) override {}
    void setScrollPos(int) override {}
    Rect clientRect() override { return {0, 0, kEditorClientWidth, kEditorClientHeight}; }
    void invalidateRect(const Rect&) override {}
    void invalidateAll() override {}
    void updateWindow() override {}
    void resizeMainWindow(int, int) override {}
    void destroyMainWindow() override {}
    void showMainWindow(bool) override {}
    void showAboutBox() override {}
    void postToHost(long long, long long) override {}
    void writeHostOutput(std::string_view) override {}
};
