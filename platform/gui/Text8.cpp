/*
 * Converts between GBK bytes and QString by way of UTF-8, except that pure ASCII is decoded
 * directly.
 */
#include "platform/gui/Text8.h"

#include "platform/Gbk.h"

namespace vantoro {

QString FromText8(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    // Bytes below 0x80 mean the same in GBK and Latin-1; an empty text ends here too.
    if (ascii) return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    const std::string utf8 = GbkToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToText8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToGbk(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

QString FromUtf8OrText8(std::string_view bytes) {
    // UTF-8 is tried first, so GBK bytes that also form valid UTF-8 are read as UTF-8.
    if (IsValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return FromText8(bytes);
}

}  // namespace vantoro
