// The program's resources, kept as data in resources/ and compiled into the binary: the string
// table, the icon "QUORLIN_ICON" and dialog templates. The menu and its accelerators are built
// from the command table.
#pragma once

#include <QFont>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

// A control of a dialog template, placed in dialog units.
struct DialogControlResource {
    QString type; // ltext, ctext, rtext, icon, pushbutton, defpushbutton, edittext, checkbox,
                  // autoradiobutton, combobox, listbox, groupbox
    int id = -1;
    QString text;
    int x = 0, y = 0, width = 0, height = 0;
    // Style words: "multiline" (an edit of several lines that takes Enter as a line break),
    // "multiple" (a list box whose items are selected one by one), "nointegralheight" (a list
    // box kept at its full height even when that cuts its last row), "disabled".
    QStringList styles = {};
};

struct DialogResource {
    QString caption;
    int width = 0, height = 0; // dialog units
    std::vector<DialogControlResource> controls;
};

// Registers the compiled-in resources; the readers below call it themselves.
void initResources();

// Empty when the resource does not exist.
QString loadResourceString(int id);
QIcon loadResourceIcon(const QString& name);
// False when there is no template of that name.
bool loadDialogResource(const QString& name, DialogResource& dialog);

// The font of the controls: the view's small font (Arial -14, semibold; Liberation Sans here).
QFont controlFont();
