/*
 * Reads strings, icons and dialog templates out of the compiled-in Qt resources. Each reader goes
 * through initResources first. Strings and templates are parsed from their JSON anew on every
 * call.
 */
#include "platform/qt/resources_qt.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>

// The resources live in a static library, which registers nothing by itself.
static void registerResources() {
    // Q_INIT_RESOURCE must be expanded outside any namespace, so this function stays out of the
    // unnamed one below.
    Q_INIT_RESOURCE(vantrel);
}

void initResources() {
    static const bool done = (registerResources(), true);
    (void)done;
}

namespace {

QJsonObject readJson(const QString& resource) {
    initResources();
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Malformed JSON gives an empty object, just as a file that cannot be opened does.
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

QString loadResourceString(int id) {
    return readJson(":/strings.json")[QString::number(id)].toString();
}

QIcon loadResourceIcon(const QString& name) {
    initResources();
    return QIcon(QPixmap(":/" + name));
}

bool loadDialogResource(const QString& name, DialogResource& dialog) {
    const QJsonObject all = readJson(":/dialogs.json");
    if (!all.contains(name)) return false;
    const QJsonObject data = all[name].toObject();
    // Drops controls left from an earlier load; an unknown name returns before this and leaves
    // dialog untouched.
    dialog = DialogResource{};
    dialog.caption = data["caption"].toString();
    dialog.width = data["width"].toInt();
    dialog.height = data["height"].toInt();
    for (const QJsonValue& entry : data["controls"].toArray()) {
        DialogControlResource control;
        control.type = entry["type"].toString();
        control.id = entry["id"].toInt(-1);
        control.text = entry["text"].toString();
        control.x = entry["x"].toInt();
        control.y = entry["y"].toInt();
        control.width = entry["width"].toInt();
        control.height = entry["height"].toInt();
        // "multiline disabled" gives two words; a missing style gives an empty list, not one empty
        // word.
        control.styles = entry["style"].toString().split(' ', Qt::SkipEmptyParts);
        dialog.controls.push_back(control);
    }
    return true;
}

QFont controlFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    return font;
}
