#include "platform/platform.h"

#include "platform/window_metrics.h"

namespace {

// Answers without a window: used by the command-line modes and before the window exists.
class SilentPlatform final : public Platform {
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

SilentPlatform silentPlatform;
Platform* installed = nullptr;

} // namespace

Platform& platform() {
    return installed ? *installed : silentPlatform;
}

void installPlatform(Platform* p) {
    installed = p;
}
