/*
 * Converts between the bytes of a file name and the text a control shows for it. SetItemName
 * stores both on an item, and ItemName returns the stored bytes while they still decode to the
 * item's text, else bytes made from the text.
 */
#include "platform/gui/ItemNames.h"

#include <QByteArray>
#include <QVariant>

#include "platform/gui/Text8.h"

namespace vantoro {

namespace {

QByteArray Bytes(std::string_view name) {
    return QByteArray(name.data(), static_cast<qsizetype>(name.size()));
}

std::string NameOfItem(const QString& text, const QVariant& kept) {
    // An item that never went through SetItemName holds no byte array here, so its text is the one
    // source left.
    if (kept.typeId() != QMetaType::QByteArray) return NameOfText(text);
    const QByteArray bytes = kept.toByteArray();
    return NameShownAs(text, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

QString ShownName(std::string_view name) { return FromUtf8OrText8(name); }

bool ShowsName(const QString& text, std::string_view name) { return ShownName(name) == text; }

std::string NameOfText(const QString& text) {
    std::string bytes = ToText8(text);
    // 8-bit bytes that happen to form valid UTF-8 would be shown as other characters; this round
    // trip catches that, and the UTF-8 form is returned instead.
    if (ShowsName(text, bytes)) return bytes;
    return text.toStdString();
}

std::string NameShownAs(const QString& text, std::string_view name) {
    return ShowsName(text, name) ? std::string(name) : NameOfText(text);
}

void SetItemName(QListWidgetItem* item, std::string_view name) {
    item->setText(ShownName(name));
    item->setData(Qt::UserRole, Bytes(name));
}

void SetItemName(QTableWidgetItem* item, std::string_view name) {
    item->setText(ShownName(name));
    item->setData(Qt::UserRole, Bytes(name));
}

QListWidgetItem* NewNameItem(std::string_view name) {
    auto* item = new QListWidgetItem;
    SetItemName(item, name);
    return item;
}

std::string ItemName(const QListWidgetItem* item) {
    return item ? NameOfItem(item->text(), item->data(Qt::UserRole)) : std::string();
}

std::string ItemName(const QTableWidgetItem* item) {
    return item ? NameOfItem(item->text(), item->data(Qt::UserRole)) : std::string();
}

}  // namespace vantoro
