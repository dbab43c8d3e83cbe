// A modal dialog built from a template, as the program's own dialog code sees it: the window
// and its controls by control number, and the handler that answers the dialog's events. The
// platform builds the window (Platform::runDialog); the handler fills and reads its controls
// through these primitives only, so a test can run the same handler against a fake window.
#pragma once

#include "platform/platform.h"

#include <string>
#include <string_view>

// Notification codes that come with a control's command.
constexpr int kNotifyClicked = 0;          // a button was pressed (also Enter and Escape)
constexpr int kNotifySelectionChanged = 1; // the user changed a list box's selection
constexpr int kNotifyDoubleClicked = 2;    // the user double-clicked a list box's item

class DialogWindow {
  public:
    virtual ~DialogWindow() = default;

    // The window: its top left corner on the screen, the size of its client area.
    virtual Point position() = 0;
    virtual void moveTo(int left, int top) = 0;
    virtual Size clientSize() = 0;
    virtual void resizeClient(int width, int height) = 0;
    // Asks for the whole client area to be painted again (without erasing).
    virtual void invalidate() = 0;
    // Ends the modal loop; the dialog returns `result` once the handler has returned.
    virtual void end(int result) = 0;

    // Controls by number. Rectangles are in client coordinates; an unknown number gives an
    // empty rectangle and changes nothing.
    virtual Rect controlRect(int id) = 0;
    virtual void moveControl(int id, const Rect& where) = 0;
    virtual void enableControl(int id, bool enabled) = 0;
    virtual bool isControlEnabled(int id) = 0;
    virtual void focusControl(int id) = 0;
    // A hidden control is neither drawn nor reached by the user.
    virtual void showControl(int id, bool visible) = 0;
    virtual bool isControlVisible(int id) = 0;

    // The text of a label or an edit as the model keeps it: bytes shown through the text rule
    // (platform/text.h); a multi-line edit separates its lines with CR LF. An edit given a
    // limit keeps its stored text within that many bytes while the user types and pastes.
    virtual void setControlText(int id, std::string_view bytes) = 0;
    virtual std::string controlText(int id) = 0;
    virtual void limitText(int id, int bytes) = 0;

    // Check boxes and radio buttons. A click on a radio button comes as its command; the
    // buttons of one dialog form one group, and unchecking one leaves the group unchecked.
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) = 0;

    // List boxes and drop-down lists (whose selection the user changes with notification
    // kNotifySelectionChanged too). Selections changed from here send no notification.
    virtual void addListItem(int id, std::string_view text) = 0;
    // Removes every item (sending no notification).
    virtual void clearList(int id) = 0;
    virtual int listCount(int id) = 0;
    // A single-selection list's selected item, -1 when none; selecting -1 clears it.
    virtual int listSelection(int id) = 0;
    virtual void selectListItem(int id, int index) = 0;
    // One item of a multiple-selection list.
    virtual bool isListItemSelected(int id, int index) = 0;
    virtual void setListItemSelected(int id, int index, bool selected) = 0;
};

// What a dialog does: the program's code for one template.
class DialogHandler {
  public:
    virtual ~DialogHandler() = default;
    // The dialog exists, its controls are built but not yet shown.
    virtual void onInit(DialogWindow& dialog) = 0;
    // A control's command: a button (also OK on Enter, Cancel on Escape or the close box)
    // or a list box's notification. The dialog ends only when the handler calls end().
    virtual void onCommand(DialogWindow& dialog, int control, int notification) = 0;
    // The dialog is about to go; its window and controls can still be read.
    virtual void onDestroy(DialogWindow& dialog) {}
};
