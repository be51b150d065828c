#pragma once
// File names in controls. A name is bytes: a control shows it decoded, and the bytes travel
// with the item that shows them, so that what is opened, written, compared or asked about is
// the name's own bytes, also when its decoded form is lossy (U+FFFD) or shared with another
// name.
#include <QListWidgetItem>
#include <QString>
#include <QTableWidgetItem>
#include <string>
#include <string_view>

namespace vantoro {

// The text every list, grid and label shows for the name `name`: UTF-8 when the bytes are
// valid UTF-8, else the program's 8-bit text.
QString ShownName(std::string_view name);
// True when `text` is what the controls show for `name`.
bool ShowsName(const QString& text, std::string_view name);
// The bytes of a typed name: the program's 8-bit text when that shows back as typed, else
// UTF-8, so that ShownName(NameOfText(text)) is `text`.
std::string NameOfText(const QString& text);
// The name shown as `text`: `name` itself while `text` still shows it, else the typed text's
// bytes (NameOfText).
std::string NameShownAs(const QString& text, std::string_view name);

// Items that show a name and keep its bytes (in Qt::UserRole).
void SetItemName(QListWidgetItem* item, std::string_view name);
void SetItemName(QTableWidgetItem* item, std::string_view name);
QListWidgetItem* NewNameItem(std::string_view name);
// The name an item shows: its kept bytes while its text still shows them; the bytes of its
// text when it has none or was edited since.
std::string ItemName(const QListWidgetItem* item);
std::string ItemName(const QTableWidgetItem* item);

}  // namespace vantoro
