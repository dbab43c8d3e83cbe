// The program's resources, kept as data in resources/ and compiled into the binary: the menu
// and accelerator table 109, the string table, the icon "QUORLIN_ICON" and dialog templates.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct MenuItemResource {
    QString text;
    int command = 0;
    bool separator = false;
    bool grayed = false;    // the item starts grayed
    bool checkable = false; // the item carries a check mark
    bool checked = false;
};

struct MenuResource {
    QString title;
    std::vector<MenuItemResource> items;
};

struct AcceleratorResource {
    QString key; // a key sequence such as "Alt+?"
    int command = 0;
};

// A control of a dialog template, placed in dialog units.
struct DialogControlResource {
    QString type; // ltext, ctext, rtext, icon, pushbutton, defpushbutton, edittext, checkbox,
                  // combobox, listbox, groupbox
    int id = -1;
    QString text;
    int x = 0, y = 0, width = 0, height = 0;
    // Style words: "multiline" (an edit of several lines that takes Enter as a line break),
    // "multiple" (a list box whose items are selected one by one), "disabled".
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
std::vector<MenuResource> loadMenuResource(int id);
std::vector<AcceleratorResource> loadAcceleratorResource(int id);
QString loadResourceString(int id);
QIcon loadResourceIcon(const QString& name);
// False when there is no template of that name.
bool loadDialogResource(const QString& name, DialogResource& dialog);
