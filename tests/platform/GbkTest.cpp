#include <gtest/gtest.h>

#include "platform/Gbk.h"

using namespace vantoro;

// The program's own labels and prompts, as UTF-8 and as the GBK bytes its files hold.
TEST(Gbk, LabelTextsRoundTripByteForByte) {
    const std::pair<const char*, const char*> labels[] = {
        {"\xE6\xB6\x88\xE6\x81\xAF:", "\xCF\xFB\xCF\xA2\x3A"},  // 消息:
        {"\xE7\x89\x87\xE6\xAE\xB5\xE5\xB7\xB2\xE5\xAD\x98\xE5\x9C\xA8,\xE4\xBD\xA0\xE8\xA6\x81"
         "\xE6\x9B\xBF\xE6\x8D\xA2\xE5\x90\x97?",
         "\xC6\xAC\xB6\xCE\xD2\xD1\xB4\xE6\xD4\xDA\x2C\xC4\xE3\xD2\xAA\xCC\xE6\xBB\xBB\xC2\xF0\x3F"},
        {"\xE5\xAE\x8B\xE4\xBD\x93", "\xCB\xCE\xCC\xE5"},  // 宋体
        {"Usb-3 mixed \xE5\xAE\x8B", "Usb-3 mixed \xCB\xCE"},
        {"", ""},
    };
    for (const auto& [utf8, gbk] : labels) {
        EXPECT_EQ(Utf8ToGbk(utf8), gbk) << utf8;
        EXPECT_EQ(GbkToUtf8(gbk), utf8) << utf8;
        EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk) << utf8;
    }
}

TEST(Gbk, InvalidBytesAreReplacedAndTheRestKept) {
    // A lone lead byte at the end, and 0xFF which starts no GBK character.
    EXPECT_EQ(GbkToUtf8("ab\xCB"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8("\xFFz\xCB\xCE"), "\xEF\xBF\xBDz\xE5\xAE\x8B");
    // A character GBK cannot hold, and a broken UTF-8 sequence.
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x98\x80y"), "x?y");
    EXPECT_EQ(Utf8ToGbk("a\xE5\xAE" "b\xAE"), "a?b?");
}

TEST(Gbk, CharacterCodesDecodeWholeOrNotAtAll) {
    const std::pair<uint32_t, char32_t> codes[] = {
        {'A', U'A'},
        {0x00, 0},          // a byte below 0x80 is itself, NUL included
        {0xB0A1, U'\u554A'},  // the first ideograph of GB2312
        {0xCBCE, U'\u5B8B'},  // 宋
        {0x8140, U'\u4E02'},  // an ideograph of GBK outside GB2312
        {0xB000, 0},        // a lone lead byte, its missing trail byte taken as 0
        {0xB07F, 0},        // a trail byte GBK does not allow
        {0x554A, 0},        // two ASCII bytes are no two-byte character
        {0x00B0, 0},        // a lead byte alone
        {0xFFFF, 0},
        {0x10000, 0},       // more than two bytes
        {0xFFFFFFFF, 0},
    };
    for (const auto& [code, unicode] : codes) EXPECT_EQ(GbkCodeToUnicode(code), unicode) << std::hex << code;
}
