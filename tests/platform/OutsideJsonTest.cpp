/*
 * Feeds JSON text to OutsideJson::parse and checks both the result it returns and the value it
 * fills in. Numbers too large for the library must come out as doubles, ordinary documents must
 * match what juce::JSON makes of them, and text that is too deep, malformed or too rich in names
 * must be refused. The first tests use fixed cases, one uses random text from a fixed seed, and
 * the last builds large documents around the limits on names. The tests share no state, so their
 * order does not matter.
 */
#include "platform/OutsideJson.h"
#include "support/JuceAssertionLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using glimmerkey::platform::OutsideJson;

namespace
{
std::string repeat (const std::string& piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// A refusal comes back as a plain string, on which looking up "n" finds nothing, so the caller's
// check for a double fails instead of reading a stale value.
juce::var parsed (const std::string& text)
{
    juce::var result;
    const auto r = OutsideJson::parse (juce::String::fromUTF8 (text.data(), (int) text.size()), result);
    return r.wasOk() ? result : juce::var ("(refused)");
}
} // namespace

TEST (OutsideJson, NumbersTheLibraryWouldOverflowReadAsTheirValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The value is always expected as a double, even for -9223372036854775808, which would still
    // fit a signed 64-bit integer. Exponents too large give infinity, and ones too small give zero
    // with the sign kept.
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        { R"({"n":11111111111111111111})", 11111111111111111111.0 },   // past 64 bits
        { R"({"n":-9223372036854775808})", -9223372036854775808.0 },
        { R"({"n":99999999999999999999.5})", 99999999999999999999.5 },
        { R"({"n":1e11111111111111111111111})", inf },
        { R"({"n":-1e-11111111111})", -0.0 },
        { R"({"n":0.259e9999999999})", inf },
        { R"({"n":- 12e99999999999})", -inf },
        { R"({"n":[1, 22222222222222222222222, 3]})", 22222222222222222222222.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto value = parsed (c.text)["n"];
        // The array case has its large number in the middle, between two ordinary ones, which
        // shows that its neighbours do not disturb it.
        const auto n = value.isArray() ? value[1] : value;
        ASSERT_TRUE (n.isDouble()) << n.toString();
        const double v = n;
        EXPECT_EQ (v, c.value);
        // -0.0 and 0.0 compare equal, so the line above cannot notice a sign lost in the underflow
        // of -1e-11111111111.
        EXPECT_EQ (std::signbit (v), std::signbit (c.value));
    }
}

TEST (OutsideJson, OtherDocumentsParseAsTheLibraryParsesThem)
{
    // There are no expected values here: the library's own answer is the reference. Long digit
    // runs and brackets inside strings of either quote must be left as text, and integers up to
    // 9223372036854775807 must not change type.
    const char* const texts[] = {
        R"({"a":1,"b":-2.5e3,"c":"x\"11111111111111111111\"","d":[true,false,null],"e":{"f":'1e99999999999'}})",
        R"([9223372036854775807, -9223372036854775807, 1e308, 1e-308, 0.0000001, 1234567890123456789.0e-5])",
        R"({"a":"-", 'b':'[[[[', "c":"\\"})",
        R"({"a": 1.5.3})", // the library's own error
        "",
        "   ",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        juce::var ours, library;
        const auto a = OutsideJson::parse (text, ours);
        const auto b = juce::JSON::parse (text, library);
        EXPECT_EQ (a.wasOk(), b.wasOk());
        // Compared for refused texts as well, so both parsers must also leave the same value
        // behind after an error.
        EXPECT_EQ (juce::JSON::toString (ours, true), juce::JSON::toString (library, true));
    }
}

TEST (OutsideJson, DeepNestingBareSignsAndNamelessPropertiesAreRefused)
{
    // The limit is inclusive: maxNesting open brackets are read and one more is refused. An empty
    // name is refused at any depth, while an empty string as a value or array element is not.
    const struct
    {
        std::string text;
        bool refused;
    } cases[] = {
        { repeat ("[", 100000), true },
        { repeat ("[", OutsideJson::maxNesting + 1) + repeat ("]", OutsideJson::maxNesting + 1), true },
        { repeat ("[", OutsideJson::maxNesting) + repeat ("]", OutsideJson::maxNesting), false },
        { "[\"" + repeat ("[", 1000) + "\"]", false },          // brackets in a string are text
        { "['\"', " + repeat ("[", 1000) + "]", true },          // a quote inside the other quotes hides nothing
        { R"({"a":-)", true },                                   // the library reads past the end here
        { R"({"a":-})", true },
        { R"({"a":- 5})", false },
        { R"({"": 1})", true },                                  // the library asserts, then refuses it
        { R"({"a": 1, ""  :2})", true },
        { R"({""})", true },                                     // the name is read before its colon
        { R"(["", {"b": [""], "": 1}])", true },
        { R"({"a": "", "b": ["", 1], "c": {"d": ""}})", false }, // empty texts as values are fine
    };
    for (const auto& c : cases)
    {
        // Cut to 80 characters because the longest case would put 100,000 brackets into a failure
        // message.
        SCOPED_TRACE (c.text.substr (0, 80));
        juce::var result;
        // Made before the parse so that it records what the library asserts meanwhile. Refusing a
        // text is not enough; it has to happen before the library's parser trips over it.
        const glimmerkey::test::JuceAssertionLog log;
        const auto r = OutsideJson::parse (juce::String (c.text), result);
        EXPECT_TRUE (log.assertions().empty()) << log.assertions().front();
        if (c.refused)
            EXPECT_TRUE (r.failed());
        else
            EXPECT_TRUE (r.wasOk()) << r.getErrorMessage();
    }
}

TEST (OutsideJson, RandomDocumentsNeverTripTheLibrary)
{
    // Pieces that move the library's parser around, numbers of every length among them.
    static const char* const pieces[] = { "{", "}", "[", "]", "\"", "'", ":", ",", "-", " ", "\\", "e", "E", ".", "+",
                                          "1", "9999999999", "0", "true", "null", "\"k\"", "1e", "99999999999" };
    // The fixed seed gives the same 5,000 texts on each run, so a failing round can be repeated.
    std::mt19937 random (20261217);
    int parsedCount = 0;
    for (int round = 0; round < 5000; ++round)
    {
        std::string text = random() % 2 == 0 ? "{\"n\":" : "[";
        // Adds 1 to 40 pieces, since the counter is lowered before it is tested.
        for (int i = 1 + (int) (random() % 40); --i >= 0;)
            text += pieces[random() % std::size (pieces)];
        juce::var result;
        if (OutsideJson::parse (juce::String (text), result).wasOk())
            ++parsedCount;
    }
    // If every text were refused, the rounds would say little about the library's parser, so at
    // least one must get through.
    EXPECT_GT (parsedCount, 0);
}

// The library's object takes each key after a search through those it already has, and pools
// every name: an object of 100,000 keys took seconds, 300,000 over a quarter of a minute.
TEST (OutsideJson, ObjectsOfTooManyKeysOrNamesAreRefusedBeforeTheyAreParsed)
{
    // The number after the prefix makes each name different: keys (2) gives {"k0":1,"k1":1}.
    const auto keys = [] (int count, const std::string& prefix = "k") {
        std::string out = "{";
        for (int i = 0; i < count; ++i)
            out += (i > 0 ? ",\"" : "\"") + prefix + std::to_string (i) + "\":1";
        return out + "}";
    };
    const auto list = [] (const std::string& item, int count) {
        std::string out = "[";
        for (int i = 0; i < count; ++i)
            out += (i > 0 ? "," : "") + item;
        return out + "]";
    };
    // 2,000 objects of nine names each make 18,000 different names, over the limit of 16,384,
    // while each object stays far below its own limit of 4,096.
    std::string ownNames = "[";
    for (int i = 0; i < 2000; ++i)
        ownNames += std::string (i > 0 ? "," : "") + "{\"a" + std::to_string (i) + "\":1,\"b" + std::to_string (i) + "\":2,\"c" + std::to_string (i)
                    + "\":3,\"d" + std::to_string (i) + "\":4,\"e" + std::to_string (i) + "\":5,\"f" + std::to_string (i) + "\":6,\"g"
                    + std::to_string (i) + "\":7,\"h" + std::to_string (i) + "\":8,\"i" + std::to_string (i) + "\":9}";
    ownNames += "]";
    struct Case
    {
        const char* name;
        std::string text;
        const char* problem; ///< empty: read
    };
    // Repeats of one key count each time, though the object would end up with a single entry. The
    // limit across objects is not a plain sum: five objects of 2,048 names (10,240) are refused,
    // yet 20,000 objects of two (40,000) are read.
    const Case cases[] = {
        { "an object of 4,096 keys", keys (4096), "" },
        { "one of 4,097", keys (4097), "one object holds more than 4,096 names" },
        { "the same key 5,000 times", "{" + [] {
              std::string out;
              for (int i = 0; i < 5000; ++i)
                  out += (i > 0 ? ",\"k\":" : "\"k\":") + std::to_string (i);
              return out;
          }() + "}",
          "one object holds more than 4,096 names" },
        { "four of 2,048", list (keys (2048), 4), "" },
        { "five of 2,048", list (keys (2048, "z"), 5), "hold too many names between them" },
        { "20,000 small objects of the same names", list ("{\"time\":0.5,\"pitchOffset\":1}", 20000), "" },
        { "18,000 names of their own", ownNames, "more than 16,384 different names" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::var parsed;
        juce::String refusal;
        const auto result = OutsideJson::parse (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()), parsed, OutsideJson::anyContainers, &refusal);
        EXPECT_EQ (result.wasOk(), *c.problem == 0) << result.getErrorMessage();
        // The reason arrives through the last argument, apart from the result's own message, and
        // must stay empty when the document is read.
        EXPECT_TRUE (*c.problem == 0 ? refusal.isEmpty() : refusal.contains (c.problem)) << refusal;
    }
}
