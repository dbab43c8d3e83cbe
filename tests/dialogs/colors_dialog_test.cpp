// The Colours dialog's logic against a fake window: the list, the Edit buttons, the sample,
// the chooser, the settings it writes and Defaults.
#include "dialogs/colors_dialog.h"
#include "dialogs/dialog_state.h"
#include "model/colors.h"
#include "model/editor_state.h"
#include "model/upper_hooks.h"
#include "support/fake_dialog_window.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds one string for each call of recordSetting, in call order, so a test can check both what
// was saved and in which sequence. It outlives a single test, so SetUp has to clear it.
std::vector<std::string> written;
int brushRebuilds = 0;

// A non-null text wins over the number. With a null text the number is spelled out: section
// BACKGROUND_COLORS, key PASS_RED and number 255 give "BACKGROUND_COLORS PASS_RED=255".
void recordSetting(const char* section, const char* key, const char* text, int number) {
    written.push_back(std::string(section) + " " + key + "=" + (text ? text : std::to_string(number)));
}
void recordBrushes() {
    ++brushRebuilds;
}

int indexOf(ColorId id) {
    return static_cast<int>(id);
}

} // namespace

class ColorsDialog : public ::testing::Test {
  protected:
    // The table is built after the resets and the recorders are emptied before the hooks go in, so
    // each test starts with default colours and counts only what its own dialog causes.
    void SetUp() override {
        resetEditorState();
        resetViewState();
        resetDialogState();
        buildColorTable();
        written.clear();
        brushRebuilds = 0;
        upperHooks.writeSetting = recordSetting;
        upperHooks.rebuildBrushes = recordBrushes;
    }
    // The hooks are shared pointers to functions of this test program. They are set back to null
    // so that tests run later do not report into these recorders.
    void TearDown() override {
        upperHooks.writeSetting = nullptr;
        upperHooks.rebuildBrushes = nullptr;
        resetEditorState();
        resetViewState();
        resetDialogState();
    }
    // The user callback must be queued before showColorsDialog, because the fake window runs it
    // during that call. When open returns the dialog has already closed, so checks placed after it
    // see the final state.
    void open(FakeDialogUser user) {
        fake.users.push_back(std::move(user));
        showColorsDialog();
    }
    DialogPlatform fake;
};

TEST_F(ColorsDialog, OpensWithTheEntriesAndNothingSelected) {
    open([](FakeDialogWindow& w) {
        std::vector<std::string> names;
        for (const ColorDefault& c : kColorDefaults)
            names.push_back(c.name);
        EXPECT_EQ(w.controls[kColorsList].items, names);
        // -1 means no selection. In that state both Edit buttons are disabled and the sample falls
        // back to black on white.
        EXPECT_EQ(w.listSelection(kColorsList), -1);
        EXPECT_FALSE(w.controls[kColorsEditBackground].enabled);
        EXPECT_FALSE(w.controls[kColorsEditForeground].enabled);
        EXPECT_EQ(dialogState.selectedEntry, nullptr);
        EXPECT_EQ(dialogState.sampleBackground, rgb(255, 255, 255));
        EXPECT_EQ(dialogState.sampleForeground, rgb(0, 0, 0));
        w.press(kColorsCancel); // Escape
    });
    EXPECT_EQ(fake.opened, std::vector<std::string>{"COLORS"});
}

TEST_F(ColorsDialog, TheEditButtonsFollowWhatTheEntryHas) {
    // The added entries are given the addresses of these locals, so the locals have to live as
    // long as the dialog runs. A null address marks a colour the entry lacks.
    ColorRef onlyBackground = rgb(10, 20, 30);
    ColorRef onlyForeground = rgb(200, 100, 50);
    addColorEntry("ONLY_BACKGROUND", &onlyBackground, nullptr);
    addColorEntry("ONLY_FOREGROUND", nullptr, &onlyForeground);
    struct Case {
        int index;
        bool background, foreground;
        ColorRef sampleBackground, sampleForeground;
    };
    // Added entries follow the built-in ones, so the first has index kColorCount and the second
    // kColorCount + 1. A missing background is shown as white and a missing foreground as black;
    // -1 takes the selection away again.
    const Case cases[] = {
        {indexOf(kColorButton), true, true, rgb(0, 0, 128), rgb(224, 224, 64)},
        {kColorCount, true, false, rgb(10, 20, 30), rgb(0, 0, 0)},
        {kColorCount + 1, false, true, rgb(255, 255, 255), rgb(200, 100, 50)},
        {-1, false, false, rgb(255, 255, 255), rgb(0, 0, 0)},
    };
    open([&](FakeDialogWindow& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.index);
            // Taken anew for each case, so that every pick, including the one that clears the
            // selection, has to ask for its own repaint.
            const int before = w.invalidations;
            w.pick(kColorsList, c.index);
            EXPECT_EQ(w.controls[kColorsEditBackground].enabled, c.background);
            EXPECT_EQ(w.controls[kColorsEditForeground].enabled, c.foreground);
            EXPECT_EQ(dialogState.sampleBackground, c.sampleBackground);
            EXPECT_EQ(dialogState.sampleForeground, c.sampleForeground);
            EXPECT_GT(w.invalidations, before);
        }
        w.press(kColorsClose);
    });
}

TEST_F(ColorsDialog, AChosenColourTakesEffectAndIsWrittenAtOnce) {
    // A value unlike the default lets the check on the first chooser show that it started from the
    // entry's present colour.
    colorValues[kColorPass].background = rgb(1, 2, 3);
    // Each opened chooser takes the next answer: a background, then -1 for a cancelled chooser,
    // then a foreground.
    fake.colorAnswers = {rgb(255, 128, 0), -1, rgb(9, 8, 7)};
    open([&](FakeDialogWindow& w) {
        w.pick(kColorsList, indexOf(kColorPass));
        // Picking the entry causes repaints as well. Clearing the log here leaves only those of
        // the edit to compare below.
        fake.clearLog();
        w.press(kColorsEditBackground);
        EXPECT_EQ(colorValues[kColorPass].background, rgb(255, 128, 0));
        EXPECT_EQ(dialogState.sampleBackground, rgb(255, 128, 0));
        EXPECT_EQ(written, (std::vector<std::string>{"BACKGROUND_COLORS PASS_RED=255",
                                                     "BACKGROUND_COLORS PASS_GREEN=128",
                                                     "BACKGROUND_COLORS PASS_BLUE=0"}));
        EXPECT_EQ(brushRebuilds, 1);
        // The whole main window is repainted, not only the view's parts.
        EXPECT_EQ(fake.invalidated, (std::vector<Rect>{fake.client}));

        // Cancelled: nothing changes.
        written.clear();
        w.press(kColorsEditForeground);
        EXPECT_EQ(colorValues[kColorPass].foreground, rgb(0, 0, 0));
        EXPECT_TRUE(written.empty());

        w.press(kColorsEditForeground);
        EXPECT_EQ(colorValues[kColorPass].foreground, rgb(9, 8, 7));
        EXPECT_EQ(dialogState.sampleForeground, rgb(9, 8, 7));
        EXPECT_EQ(written.front(), "FOREGROUND_COLORS PASS_RED=9");
        EXPECT_EQ(brushRebuilds, 1); // the brushes are the backgrounds
        w.press(kColorsClose);
    });
    // Each chooser started at the entry's colour for its button.
    ASSERT_EQ(fake.choosers.size(), 3u);
    // A cancelled chooser is recorded too, so index 1 is the cancelled one, opened on the
    // foreground that was still black.
    EXPECT_EQ(fake.choosers[0].initial, rgb(1, 2, 3));
    EXPECT_EQ(fake.choosers[1].initial, rgb(0, 0, 0));
}

TEST_F(ColorsDialog, WithoutASelectionTheChooserDoesNotOpen) {
    open([](FakeDialogWindow& w) {
        // Called directly because the Edit buttons are disabled without a selection; this reaches
        // the function's own handling of that state.
        chooseColor(w, kColorsEditBackground);
        w.press(kColorsClose);
    });
    EXPECT_TRUE(fake.choosers.empty());
}

TEST_F(ColorsDialog, DefaultsShowTheDefaultColoursAndWriteNothing) {
    colorValues[kColorAuction].background = rgb(1, 1, 1);
    colorValues[kColorAuction].foreground = rgb(2, 2, 2);
    colorValues[kColorVul].background = rgb(3, 3, 3);
    open([](FakeDialogWindow& w) {
        w.pick(kColorsList, indexOf(kColorAuction));
        EXPECT_EQ(dialogState.sampleBackground, rgb(1, 1, 1));
        w.press(kColorsDefaults);
        EXPECT_EQ(dialogState.sampleBackground, rgb(224, 224, 64));
        EXPECT_EQ(dialogState.sampleForeground, rgb(0, 0, 0));
        // Defaults keeps the selection, which is why the sample can show the default colours of
        // the same entry straight away.
        EXPECT_EQ(w.listSelection(kColorsList), indexOf(kColorAuction));
        w.press(kColorsClose);
    });
    // This entry was never selected, so Defaults reaches beyond the selected one. The brushes are
    // still rebuilt just once, not once per entry.
    EXPECT_EQ(colorValues[kColorVul].background, rgb(224, 64, 64));
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(brushRebuilds, 1);
}

TEST_F(ColorsDialog, CustomColoursLastFromOneOpeningToTheNextUntilTheStateIsReset) {
    fake.colorAnswers = {rgb(5, 5, 5), rgb(6, 6, 6)};
    fake.customChanges = {{3, rgb(0, 200, 100)}};
    // Each pass opens the dialog anew and uses one chooser answer. The custom colour changed in
    // the first chooser must be offered by the second.
    for (int opening = 0; opening < 2; ++opening) {
        open([](FakeDialogWindow& w) {
            w.pick(kColorsList, indexOf(kColorTooltip));
            w.press(kColorsEditBackground);
            w.press(kColorsClose);
        });
    }
    ASSERT_EQ(fake.choosers.size(), 2u);
    EXPECT_EQ(fake.choosers[0].customColors, std::vector<std::uint32_t>(16, 0)); // black at start-up
    EXPECT_EQ(fake.choosers[1].customColors[3], rgb(0, 200, 100));
    resetEditorState();
    resetViewState();
    resetDialogState(); // a new start
    EXPECT_EQ(dialogState.customColors[3], 0u);
}
