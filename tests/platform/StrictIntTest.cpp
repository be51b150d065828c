/*
 * Checks that text converts to a 32-bit integer only when all of it is an optional sign and
 * decimal digits, and that failure comes as an empty optional from TryStrToInt or a ConvertError
 * from StrToInt.
 */
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/StrictInt.h"

using namespace vantoro;

TEST(StrictInt, AcceptsSignAndDigitsWithin32Bits) {
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0}, {"42", 42}, {"-7", -7}, {"+15", 15}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(StrictInt, RejectsEverythingElseWithThePlatformText) {
    // 2147483648 and -2147483649 each lie one step beyond the range and must fail, not wrap
    // around.
    for (const char* text : {"", "-", "+", " 1", "1 ", "1.5", "abc", "0x10", "2147483648",
                             "-2147483649", "99999999999999999999", "1e3", "--1"}) {
        EXPECT_FALSE(TryStrToInt(text).has_value()) << text;
    }
    try {
        StrToInt("abc");
        FAIL();
    } catch (const ConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}
