// Outside XML goes through pugixml into the library's element trees. Hostile texts that broke the
// library's own parser (deep nesting, a lone UTF-8 lead byte, a cut character reference, an
// instruction it loops on, entities a DOCTYPE expands) are refused or read harmlessly, and for
// well-formed documents the tree is the one the library's parser builds.
#include "model/XmlInput.h"
#include "support/OutsideFileBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using glimmerkey::model::xml::maxElementNesting;
using glimmerkey::model::xml::XmlInput;

namespace
{
std::string repeat (const std::string& piece, int times)
{
    std::string s;
    s.reserve (piece.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

/** Elements nested `levels` deep, each with an attribute holding markup. */
std::string nested (int levels)
{
    return repeat ("<e v=\"&lt;x>/>\">", levels) + repeat ("</e>", levels);
}

std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return XmlInput::parse (text.data(), text.size());
}

juce::String written (const juce::XmlElement& e)
{
    return e.toString (juce::XmlElement::TextFormat().withoutHeader()).replace ("\r\n", "\n").trim();
}
} // namespace

TEST (XmlInput, HostileTextsAreRefusedOrReadHarmlessly)
{
    const auto deep = nested (200000);
    const struct
    {
        const char* name;
        std::string text;
        const char* result; ///< the tree written back, or nullptr when refused
    } cases[] = {
        { "empty", "", nullptr },
        { "just text", "just text", nullptr },
        { "a lone lead byte", "<a>\xf3;", nullptr },
        { "a lone 0xFF", "<a>\xff;", nullptr },
        { "a lone lead byte, closed", "<a>\xf3;</a>", "<a>&#65533;;</a>" },
        { "a cut hexadecimal reference", "<a>&#x", nullptr },
        { "a cut reference in a value", "<a b=\"&#x", nullptr },
        { "an instruction before text", "<a><?pi?>text</a>", "<a>text</a>" },
        { "an entity the DOCTYPE expands into itself", "<!DOCTYPE a [<!ENTITY e \"<&e;>\">]><a>&e;</a>", "<a>&amp;e;</a>" },
        { "a system entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"/etc/passwd\">]><a>&e;</a>", "<a>&amp;e;</a>" },
        { "an ampersand before markup", "<a>&<b><c/></b>;</a>", "<a>&amp;<b>\n  <c/>\n</b>;</a>" },
        { "deep nesting", deep, nullptr },
        { "deep nesting, unclosed", repeat ("<d>", 200000), nullptr },
        { "deep nesting in a comment", "<a><!--" + repeat ("<d>", 200000) + "--><b/></a>", "<a>\n  <b/>\n</a>" },
        { "deep nesting in CDATA", "<a><![CDATA[" + repeat ("<d>", 3) + "]]></a>", "<a>&lt;d&gt;&lt;d&gt;&lt;d&gt;</a>" },
        { "deep nesting in an instruction", "<a><?p " + repeat ("<d>", 200000) + "?><b/></a>", "<a>\n  <b/>\n</a>" },
        { "an unclosed comment", "<a><b/><!-- unclosed <c><d>", nullptr },
        { "an unclosed CDATA section", "<a><![CDATA[ unclosed <c><d>", nullptr },
        { "end tags of other elements", "<a><b><c></x></y></z>", nullptr },
        { "a NUL inside", std::string ("<a>\0</a>", 8), nullptr },
        { "a NUL after the root", std::string ("<a/>\0<garbage", 13), "<a/>" },
        { "a byte-order mark and a header", "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!-- c --><a><b/></a>", "<a>\n  <b/>\n</a>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto tree = parse (c.text);
        if (c.result == nullptr)
            EXPECT_EQ (tree, nullptr);
        else
            EXPECT_EQ (tree != nullptr ? written (*tree) : "(refused)", juce::String::fromUTF8 (c.result));
    }
}

TEST (XmlInput, TheNestingLimitIsInclusive)
{
    const auto atLimit = parse (nested (maxElementNesting));
    ASSERT_NE (atLimit, nullptr);
    int depth = 0;
    for (const auto* e = atLimit.get(); e != nullptr; e = e->getFirstChildElement())
        ++depth;
    EXPECT_EQ (depth, maxElementNesting);
    EXPECT_EQ (atLimit->getStringAttribute ("v"), "<x>/>");

    EXPECT_EQ (parse (nested (maxElementNesting + 1)), nullptr);
    // Text, CDATA and comments inside the deepest element are not levels.
    const auto withText = repeat ("<e>", maxElementNesting) + "x<![CDATA[y]]><!--z-->" + repeat ("</e>", maxElementNesting);
    EXPECT_NE (parse (withText), nullptr);
}

TEST (XmlInput, ValuesTextAndRepeatedAttributesAsTheLibraryKeepsThem)
{
    const std::string text = "<r a=\"1\r\n2\t&#10;&amp;&lt;&#x41;&#x1F3B9;\" b='x' a=\"second\" c=\"&#xD800;&#x110000;\">"
                             "one\r\ntwo\rthree<!-- c --> four&amp;<![CDATA[ <raw>\r\n ]]>  \n  <k/>  <?pi?>  </r>";
    const auto tree = parse (text);
    ASSERT_NE (tree, nullptr);
    EXPECT_EQ (tree->getNumAttributes(), 3);
    EXPECT_EQ (tree->getStringAttribute ("a"), juce::String::fromUTF8 ("1\r\n2\t\n&<A\xf0\x9f\x8e\xb9"));
    // References to a surrogate and past U+10FFFF decode to no character: each byte is replaced.
    EXPECT_EQ (tree->getStringAttribute ("c"), juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
                                                                       "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"));
    ASSERT_EQ (tree->getNumChildElements(), 3);
    EXPECT_EQ (tree->getChildElement (0)->getText(), "one\ntwo\nthree four&");
    EXPECT_EQ (tree->getChildElement (1)->getText(), " <raw>\r\n ");
    EXPECT_TRUE (tree->getChildElement (2)->hasTagName ("k"));
}

TEST (XmlInput, ARepeatedAttributeKeepsItsFirstValueInElementsOfFewOrManyAttributes)
{
    // Elements of many attributes are read by another path than those of a few; in both, a name
    // that comes again keeps its first value, and names that differ only in bytes that are not
    // text (each read as the same replacement character) are one name.
    const auto element = [] (int attributes, const std::string& repeatedName) {
        std::string out = "<r";
        for (int i = 0; i < attributes; ++i)
            out += (i == 2 ? " " + repeatedName + "=\"first\"" : " n" + std::to_string (i) + "=\"" + std::to_string (i) + "\"");
        return out + " " + repeatedName + "=\"again\" last=\"z\"/>";
    };
    const struct
    {
        const char* name;
        std::string text;
        const char* repeatedName;
        int attributes;
    } cases[] = {
        { "a few attributes", element (5, "twice"), "twice", 6 },
        { "many attributes", element (40, "twice"), "twice", 41 },
        { "many attributes, none repeated", "<r" + [] { std::string a; for (int i = 0; i < 40; ++i) a += " n" + std::to_string (i) + "=\"v\""; return a; }() + "/>", nullptr, 40 },
        { "a few, names unlike only in bytes that are not text", element (5, "n\xff").replace (element (5, "n\xff").rfind ("n\xff"), 2, "n\xfe"), "n\xef\xbf\xbd", 6 },
        { "many, names unlike only in bytes that are not text", element (40, "n\xff").replace (element (40, "n\xff").rfind ("n\xff"), 2, "n\xfe"), "n\xef\xbf\xbd", 41 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto tree = parse (c.text);
        ASSERT_NE (tree, nullptr);
        EXPECT_EQ (tree->getNumAttributes(), c.attributes);
        if (c.repeatedName != nullptr)
            EXPECT_EQ (tree->getStringAttribute (juce::String::fromUTF8 (c.repeatedName)), "first");
        EXPECT_EQ (tree->getStringAttribute ("last"), c.repeatedName != nullptr ? "z" : "");
        EXPECT_EQ (tree->getAttributeName (tree->getNumAttributes() - 1), c.repeatedName != nullptr ? "last" : "n39");
    }
}

TEST (XmlInput, WellFormedDocumentsGiveTheLibrarysTree)
{
    // Random trees written by the library, parsed by it and by us: the same tree, element for
    // element, value for value.
    static const char* const tags[] = { "Note", "PP", "a", "B-c", "d.e", "f:g", "\xc3\xa9t\xc3\xa9" };
    static const char* const values[] = { "", "0", "-1.5", "a&b", "<x>", "\"q\"", "'", "line\nbreak", "tab\there", "\xe2\x82\xac", " lead" };
    std::mt19937 random (20261217);
    const auto pick = [&random] (const auto& list) { return list[random() % std::size (list)]; };
    std::function<std::unique_ptr<juce::XmlElement> (int)> randomElement = [&] (int depth) {
        auto e = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (pick (tags)));
        for (int i = (int) (random() % 5); --i >= 0;)
            e->setAttribute (juce::String ("v") + juce::String (i), juce::String::fromUTF8 (pick (values)));
        for (int i = depth < 5 ? (int) (random() % 4) : 0; --i >= 0;)
        {
            if (random() % 5 == 0)
                e->addTextElement (juce::String::fromUTF8 (pick (values)) + "t");
            else
                e->addChildElement (randomElement (depth + 1).release());
        }
        return e;
    };

    int compared = 0;
    for (int round = 0; round < 300; ++round)
    {
        const auto source = randomElement (0);
        const auto text = written (*source).toStdString();
        SCOPED_TRACE (text);
        const auto ours = parse (text);
        const auto library = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        ASSERT_NE (ours, nullptr);
        if (library == nullptr)
            continue; // the library's parser fails on some of its own texts (text before a child)
        ++compared;
        EXPECT_TRUE (ours->isEquivalentTo (library.get(), false));
        EXPECT_EQ (written (*ours), written (*library));
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GT (compared, 100);
}

TEST (XmlInput, TagsCompareWithCaseIgnoredAsTheLibraryDoes)
{
    EXPECT_TRUE (XmlInput::hasTagNameIgnoringCase ("NOTES", "Notes"));
    EXPECT_TRUE (XmlInput::hasTagNameIgnoringCase ("notes", "Notes"));
    EXPECT_FALSE (XmlInput::hasTagNameIgnoringCase ("Note", "Notes"));
    EXPECT_FALSE (XmlInput::hasTagNameIgnoringCase ("Notes2", "Notes"));
    EXPECT_EQ (XmlInput::hasTagNameIgnoringCase ("N\xc3\xb6tes", "Notes"), juce::String::fromUTF8 ("N\xc3\xb6tes").equalsIgnoreCase ("Notes"));
    EXPECT_FALSE (XmlInput::hasTagNameIgnoringCase ("N\xf3", "Notes")); // found by fuzzing: a lone lead byte

    const std::string text = "<r><x/><nOtEs a='1'/><Notes/></r>";
    const XmlInput input (text.data(), text.size());
    ASSERT_TRUE (input.isValid());
    EXPECT_STREQ (XmlInput::findChildIgnoringCase (input.root(), "Notes").attribute ("a").value(), "1");
}

// The library's element takes each attribute after a search through those it already has, and
// pools every name in a sorted list: 50,000 attributes took seconds, a million names minutes.
TEST (XmlInput, TreesOfTooManyAttributesOrNamesAreRefusedBeforeTheyAreBuilt)
{
    using glimmerkey::test::outside::xmlElementWithAttributes;
    const auto repeated = [] (const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += text;
        return out;
    };
    // Elements of ten attributes, each with names of their own.
    const auto manyNames = [] (int elements) {
        std::string out = "<r>";
        for (int e = 0; e < elements; ++e)
        {
            out += "<e";
            for (int a = 0; a < 10; ++a)
                out += " n" + std::to_string (e * 10 + a) + "=\"1\"";
            out += "/>";
        }
        return out + "</r>";
    };
    struct Case
    {
        const char* name;
        std::string text;
        const char* problem; ///< empty: read
    };
    const Case cases[] = {
        { "one element of 4,096 attributes", xmlElementWithAttributes ("r", 4096), "" },
        { "one of 4,097", xmlElementWithAttributes ("r", 4097), "one element holds more than 4,096 attributes" },
        { "one of 100,000", xmlElementWithAttributes ("r", 100000), "one element holds more than 4,096 attributes" },
        { "four of 2,048", "<r>" + repeated (xmlElementWithAttributes ("e", 2048), 4) + "</r>", "" },
        { "five of 2,048", "<r>" + repeated (xmlElementWithAttributes ("e", 2048), 5) + "</r>", "hold too many attributes between them" },
        { "2,000 elements of 64 attributes", "<r>" + repeated (xmlElementWithAttributes ("e", 64), 2000) + "</r>", "" },
        { "16,380 names of their own", manyNames (1638), "" },
        { "20,000 names of their own", manyNames (2000), "more than 16,384 different names" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String problem;
        const auto tree = XmlInput::parse (c.text.data(), c.text.size(), &problem);
        EXPECT_EQ (tree != nullptr, *c.problem == 0);
        EXPECT_TRUE (*c.problem == 0 ? problem.isEmpty() : problem.contains (c.problem)) << problem;
        const XmlInput input (c.text.data(), c.text.size());
        ASSERT_TRUE (input.isValid()) << "the document itself is well formed";
        EXPECT_EQ (XmlInput::namesProblem (input.root()), problem);
    }

    // The children of the element a reader takes straight from the document are not counted.
    const auto notes = "<r><Notes>" + repeated (xmlElementWithAttributes ("n", 5000), 3) + "</Notes></r>";
    const XmlInput input (notes.data(), notes.size());
    ASSERT_TRUE (input.isValid());
    const auto emptied = XmlInput::findChildIgnoringCase (input.root(), "Notes");
    EXPECT_TRUE (XmlInput::namesProblem (input.root(), emptied).isEmpty());
    EXPECT_NE (XmlInput::toElement (input.root(), emptied), nullptr);
    EXPECT_EQ (XmlInput::toElement (input.root()), nullptr);
}
