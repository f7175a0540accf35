#include "model/XmlNestingDepth.h"

#include <gtest/gtest.h>

#include <string>

using namespace glimmerkey::model::xml;

namespace
{
/** Elements nested `levels` deep, each with an attribute holding markup. */
juce::String nested (int levels)
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<e v=\"<x>/>\">";
    for (int i = 0; i < levels; ++i)
        text += "</e>";
    return juce::String (text);
}

/** The element depth of a parsed tree (text elements are not elements the parser descends into). */
int treeDepth (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            deepest = juce::jmax (deepest, treeDepth (*child));
    return deepest + 1;
}
} // namespace

TEST (XmlNestingDepth, TrickyTextsGiveTheDepthTheLibraryReaches)
{
    constexpr int unbounded = unboundedElementDepth;
    const struct
    {
        const char* text;
        int depth;
    } cases[] = {
        { "", 0 },
        { "just text", 0 },
        { "<a/>", 1 },
        { "<?xml version=\"1.0\"?>\n<!-- <x><y> --><a><b/></a>", 2 },
        { "<a x=\"<b><c>\" y='/>'><d/></a>", 2 },
        { "<a x=\"&quot;<b>\"><d/></a>", 2 },
        { "<a><!-- <b><c><d> --><e/></a>", 2 },
        { "<a>text <!-- <b><c> --> more</a>", 1 },
        { "<a><![CDATA[<b><c><d>]]><e/></a>", 2 },
        { "<a><?pi <b><c><d> ?><e/></a>", 2 },
        { "<a><b><c></x></y></z>", 3 },       // any end tag closes the innermost element
        { "<a><b><c>", 3 },                   // an unclosed tail
        { "< a>< b/></a>", 2 },               // the library allows space before a name
        { "<a><b x=1><c><d/></c></b></a>", 3 }, // b is given up on; its parent reads on through c
        { "<a><b x><c/></b></a>", 2 },
        { "<a>&<b><c/></b>;</a>", 3 },        // an unknown entity starting with '<' is parsed as elements
        { "<a>&amp;<b/>&#60;&lt;c&gt;</a>", 2 },
        { "<a>&<b>&<c>;<d/></a>", 2 },        // the entity text ends at the first ';'
        { "<!DOCTYPE a [<!ELEMENT a ANY>]><a><b/></a>", 2 },
        { "<!DOCTYPE a [<!ENTITY e \"<&e;>\">]><a>&e;</a>", unbounded }, // expands itself forever
        { "<!DOCTYPE a [<!ENTITY e \"x\">]><a x=\"&amp;\"><b/></a>", 2 }, // declared, never referenced
        { "<a>&#x", unbounded },              // the library reads past the text's end
        { "<a b=\"&#x", unbounded },
        { "<a>&#x41;<b/></a>", 2 },
        { "<a><?pi?>text</a>", unbounded },   // the library loops for ever
        { "<a> <?pi?><b/></a>", 2 },
        { "<a><b/><!-- unclosed <c><d>", 2 },
        { "<a><![CDATA[ unclosed <c><d>", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (maximumElementDepth (juce::String::fromUTF8 (c.text)), c.depth);
    }
}

TEST (XmlNestingDepth, TheLimitIsInclusiveAndNestedTextsWithinItParseAsBefore)
{
    const auto atLimit = nested (maxElementNesting);
    EXPECT_EQ (maximumElementDepth (atLimit), maxElementNesting);
    EXPECT_TRUE (isNestedWithin (atLimit));
    auto parsed = juce::parseXML (atLimit);
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (treeDepth (*parsed), maxElementNesting);

    EXPECT_FALSE (isNestedWithin (nested (maxElementNesting + 1)));
    EXPECT_EQ (maximumElementDepth (nested (200000)), 200000);
}

TEST (XmlNestingDepth, AgreesWithTheLibrarysTreeOnGeneratedTexts)
{
    // Texts pieced from fragments that move the parser around: wherever the library accepts one,
    // the depth of its tree is the depth the replay reports.
    static const char* const fragments[] = { "<a", "<b", ">", "/>", "</a>", "</b>", " ", "x=", "\"", "'", "<!--", "-->", "<![CDATA[",
                                             "]]>", "<?p", "?>", "&", ";", "&amp;", "<", "t", "&#60;", "< ", "\xc3\xa9", "\r\n" };
    juce::Random random (20261217);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round)
    {
        juce::String text (random.nextBool() ? "<r>" : "");
        const int count = 1 + random.nextInt (30);
        for (int i = 0; i < count; ++i)
            text << juce::String::fromUTF8 (fragments[random.nextInt ((int) std::size (fragments))]);

        const int depth = maximumElementDepth (text);
        if (depth == unboundedElementDepth)
            continue; // refused: the library must not see it
        if (auto parsed = juce::parseXML (text))
        {
            ++accepted;
            ASSERT_EQ (depth, treeDepth (*parsed)) << text;
        }
    }
    EXPECT_GT (accepted, 1000);
}
