/*
 * Feeds byte sequences, well-formed and broken, to Utf8Text and compares the text that comes out.
 * Raw text is repaired in place with replacement characters, while file data that is not valid
 * UTF-8 is read as Windows-1252 instead, so the same bytes can give different results in the two
 * tables. Both table tests also check that their output is valid UTF-8, and the remaining tests
 * cover the limits: a zero byte, a length and a file size.
 */
#include "platform/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using glimmerkey::platform::Utf8Text;

namespace
{
// Starts from an empty string, because appendRepaired adds to whatever its target already holds.
std::string repaired (const std::string& bytes)
{
    std::string out;
    Utf8Text::appendRepaired (out, bytes.data(), bytes.data() + bytes.size());
    return out;
}

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string fffd = "\xef\xbf\xbd";
} // namespace

TEST (Utf8Text, WellFormedIsToldFromEverythingElseAndRepaired)
{
    // The number of replacements is part of the contract. A sequence that is right so far but
    // breaks off becomes one: E2 82 at the end gives a single U+FFFD. Bytes that can never belong
    // together are replaced one by one: 80 may not follow E0, so E0 80 BC gives three. The byte
    // that ends a broken sequence is kept if it is valid itself, as the semicolon after F3 is.
    const struct
    {
        std::string bytes;
        bool valid;
        std::string repaired;
    } cases[] = {
        { "plain ASCII text, long enough for the eight-byte steps", true, "plain ASCII text, long enough for the eight-byte steps" },
        { "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9", true, "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9" },
        { "\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf", true, "\xed\x9f\xbf\xee\x80\x80\xf4\x8f\xbf\xbf" },
        { "<a>\xf3;", false, "<a>" + fffd + ";" },          // a lone lead byte: the library reads past the end
        { "<a>\xff;", false, "<a>" + fffd + ";" },
        { "\x80", false, fffd },                            // a lone continuation byte
        { "\xc0\xa2", false, fffd + fffd },                 // an over-long quote
        { "\xe0\x80\xbc", false, fffd + fffd + fffd },      // an over-long '<'
        { "\xed\xa0\x80", false, fffd + fffd + fffd },      // a surrogate
        { "\xf4\x90\x80\x80", false, fffd + fffd + fffd + fffd }, // past U+10FFFF
        { "\xf8\x88\x80\x80\x80", false, fffd + fffd + fffd + fffd + fffd },
        { "abc\xc3", false, "abc" + fffd },                 // cut off
        { "abcdefgh\xe2\x82", false, "abcdefgh" + fffd },   // cut off after two of three bytes: one replacement
        { "\xf0\x9f\x8e" "x", false, fffd + "x" },
        { "\xc3\x28", false, fffd + "(" },
        { "", true, "" },
    };
    for (const auto& c : cases)
    {
        // PrintToString escapes the unprintable bytes, so a failing case can be read in the log.
        SCOPED_TRACE (testing::PrintToString (c.bytes));
        EXPECT_EQ (Utf8Text::isValid (c.bytes.data(), c.bytes.data() + c.bytes.size()), c.valid);
        const auto out = repaired (c.bytes);
        EXPECT_EQ (out, c.repaired);
        EXPECT_TRUE (Utf8Text::isValid (out.data(), out.data() + out.size()));
        // The one-step conversion must agree with repairing first and converting afterwards.
        EXPECT_EQ (Utf8Text::toString (c.bytes.data(), c.bytes.size()), juce::String::fromUTF8 (c.repaired.data(), (int) c.repaired.size()));
    }
}

TEST (Utf8Text, TextsStopAtTheirFirstZero)
{
    // The zero at index 2 ends the text although the length says five: F3 is repaired, while FF
    // and b are never reached.
    const char bytes[] = { 'a', '\xf3', 0, '\xff', 'b' };
    EXPECT_EQ (Utf8Text::toString (bytes, sizeof bytes), juce::String::fromUTF8 ("a\xef\xbf\xbd"));
    EXPECT_EQ (Utf8Text::fromCString ("abcdef", 3), "abc");
    // Three bytes take in a, b and only the lead byte of the euro sign, which becomes one
    // replacement.
    EXPECT_EQ (Utf8Text::fromCString ("ab\xe2\x82\xac", 3), juce::String::fromUTF8 ("ab\xef\xbf\xbd")); // cut inside a character
    EXPECT_EQ (Utf8Text::fromCString (nullptr, 8), juce::String());
}

TEST (Utf8Text, FileDataIsReadAsTheLibraryReadsTextFilesButChecked)
{
    // A byte-order mark selects UTF-16; otherwise the bytes are tried as UTF-8 and, if they fail,
    // all of them are read as Windows-1252. The UTF-16 rows pass their length because the zeros
    // inside would end a C string. In the big-endian row the pair D83C DFB9 gives 0x10000 + 0xF000
    // + 0x3B9 = U+1F3B9.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* text; ///< UTF-8
    } cases[] = {
        { "UTF-8", "caf\xc3\xa9", "caf\xc3\xa9" },
        { "UTF-8 with its mark", "\xef\xbb\xbf" "caf\xc3\xa9", "caf\xc3\xa9" },
        { "Windows-1252", "caf\xe9 \x80 \x9f", "caf\xc3\xa9 \xe2\x82\xac \xc5\xb8" },
        { "a lone lead byte: Windows-1252", "<a>\xf3;", "<a>\xc3\xb3;" },
        { "an over-long form: Windows-1252", "\xc0\xa2", "\xc3\x80\xc2\xa2" },
        { "UTF-16 little-endian", std::string ("\xff\xfe" "a\0\xe9\0", 6), "a\xc3\xa9" },
        { "UTF-16 big-endian with a pair", std::string ("\xfe\xff\xd8\x3c\xdf\xb9\0b", 8), "\xf0\x9f\x8e\xb9" "b" },
        { "UTF-16 with a lone half", std::string ("\xff\xfe\x3c\xd8" "a\0", 6), "\xef\xbf\xbd" "a" },
        { "UTF-16 with a half at the end", std::string ("\xff\xfe" "a\0\x3c\xd8", 6), "a\xef\xbf\xbd" },
        { "UTF-16 with an odd byte", std::string ("\xff\xfe" "a\0b", 5), "a" },
        { "a zero ends the text", std::string ("ab\0cd", 5), "ab" },
        { "nothing", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = Utf8Text::fromFileData (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (text, juce::String::fromUTF8 (c.text));
        EXPECT_TRUE (Utf8Text::isValid (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8()));
    }
}

TEST (Utf8Text, FilesAreReadWithinTheirLimit)
{
    const auto file = juce::File::createTempFile (".txt");
    // Five bytes: the mark, x and a lone E9. The mark does not force UTF-8: it is dropped and E9
    // still reads as Windows-1252.
    ASSERT_TRUE (file.replaceWithData ("\xef\xbb\xbf" "x\xe9", 5));
    EXPECT_EQ (Utf8Text::loadFile (file, 5), juce::String::fromUTF8 ("x\xc3\xa9"));
    // A file one byte over the limit gives empty text, not its first four bytes, just as a missing
    // file does.
    EXPECT_EQ (Utf8Text::loadFile (file, 4), juce::String());
    EXPECT_EQ (Utf8Text::loadFile (file.getSiblingFile ("missing-file.txt"), 100), juce::String());
    file.deleteFile();
}
