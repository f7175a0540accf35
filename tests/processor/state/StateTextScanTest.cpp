// The scans over a whole saved state run in parts on several threads. Whatever the number of parts
// and wherever the cuts fall, each must answer what the plain scan over the whole text answers: a
// character, a zero byte or an end tag cut in two, a fault only in a later part, two hits in
// different parts.
#include "platform/Utf8Text.h"
#include "processor/state/StateTextScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace textScan = glimmerkey::processor::state::textScan;

namespace
{
/** Each text with 0..11 bytes of ASCII before it, so that its features meet every offset from
    the cuts of each number of parts. */
template <typename Check>
void forEveryShiftAndPartCount (const std::vector<std::pair<const char*, std::string>>& texts, Check&& check)
{
    for (const auto& [name, text] : texts)
        for (std::size_t shift = 0; shift < 12; ++shift)
        {
            const auto shifted = std::string (shift, 'a') + text;
            for (std::size_t parts = 1; parts <= 9; ++parts)
            {
                SCOPED_TRACE (std::string (name) + ", shift " + std::to_string (shift) + ", parts " + std::to_string (parts));
                // Copied to a buffer of the exact size: the sanitiser sees any read past the end.
                const std::vector<char> exact (shifted.begin(), shifted.end());
                check (exact.data(), exact.size(), parts);
            }
        }
}
} // namespace

TEST (StateTextScan, UnicodeCheckAnswersAsTheWholeTextsCheck)
{
    const std::string eAcute = "\xc3\xa9", ideograph = "\xe6\xbc\xa2", clef = "\xf0\x9d\x84\x9e";
    const std::vector<std::pair<const char*, std::string>> texts = {
        { "ASCII", "<Notes><Note nn=\"60\"/></Notes>" },
        { "two-byte characters throughout", eAcute + eAcute + eAcute + eAcute + eAcute + eAcute + eAcute + eAcute + eAcute + eAcute },
        { "three- and four-byte characters side by side", ideograph + clef + ideograph + clef + ideograph + clef + clef + ideograph },
        { "a character cut short at the very end", std::string (30, 'x') + "\xe6\xbc" },
        { "a stray continuation byte late", std::string (30, 'x') + eAcute + "\x80" + "yz" },
        { "an over-long form late", std::string (30, 'x') + "\xc0\xaf" + "y" },
        { "a lead byte followed by ASCII late", std::string (30, 'x') + "\xe6" + "abc" },
        { "a long run of continuation bytes", "ab" + std::string (12, '\x80') + "cd" },
        { "a surrogate late", std::string (30, 'x') + "\xed\xa0\x80" },
        { "fault in the first byte only", "\xff" + std::string (30, 'x') },
    };
    forEveryShiftAndPartCount (texts, [] (const char* text, std::size_t size, std::size_t parts) {
        EXPECT_EQ (textScan::isValidUtf8 (text, size, parts), glimmerkey::platform::Utf8Text::isValid (text, text + size));
    });
}

TEST (StateTextScan, ZeroAndEndTagSearchesFindTheFirstAsThePlainSearchesDo)
{
    const std::string z (1, '\0');
    const std::vector<std::pair<const char*, std::string>> texts = {
        { "none of either", "<Notes><Note nn=\"60\"/><Note/></Notes   >" },
        { "one of each at the end", std::string (30, 'x') + "</Notes>" + z },
        { "one of each at the start", z + "</Notes>" + std::string (30, 'x') },
        { "two of each, far apart", "ab</Notes>" + z + std::string (25, 'x') + "</Notes>" + z + "cd" },
        { "two of each, close together", std::string (20, 'x') + "</Notes></Notes>" + z + z + "y" },
        { "the start of an end tag at the very end", std::string (30, 'x') + "</Notes" },
        { "an end tag overlapping its own start", std::string (10, 'x') + "</</Notes>>" + std::string (10, 'y') },
        { "a text shorter than the end tag", "</No" },
    };
    const std::string endTag = "</Notes>";
    forEveryShiftAndPartCount (texts, [&endTag] (const char* text, std::size_t size, std::size_t parts) {
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, size));
        EXPECT_EQ (textScan::lengthBeforeZero (text, size, parts), zero != nullptr ? (std::size_t) (zero - text) : size);
        EXPECT_EQ (textScan::findFirst (text, size, endTag, parts), ::memmem (text, size, endTag.data(), endTag.size()));
    });
}
