#pragma once
// 8-bit text of files and controls. The program's files hold GBK text; controls show it
// as Unicode. Decoding is lossless for valid GBK; bytes that are not valid GBK are shown
// as U+FFFD, which is why stored lines are kept as bytes beside the control.
#include <QString>
#include <string>
#include <string_view>

#include "platform/Gbk.h"  // IsValidUtf8

namespace vantoro {

QString FromText8(std::string_view bytes);
std::string ToText8(const QString& text);

// Bytes whose origin may be either: UTF-8 when they are valid UTF-8 (file names, texts of the
// system), else the program's 8-bit text.
QString FromUtf8OrText8(std::string_view bytes);

}  // namespace vantoro
