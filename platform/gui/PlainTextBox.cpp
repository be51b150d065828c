/*
 * Both overrides put the same test before QPlainTextEdit's own handling, so a null source or one
 * without formats is refused as insertable and dropped on insertion.
 */
#include "platform/gui/PlainTextBox.h"

#include <QMimeData>

namespace vantoro {

namespace {

bool HasFormats(const QMimeData* source) { return source && !source->formats().isEmpty(); }

}  // namespace

PlainTextBox::PlainTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return HasFormats(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source) {
    if (HasFormats(source)) QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace vantoro
