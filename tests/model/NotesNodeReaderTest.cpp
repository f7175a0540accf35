// Reading notes straight from a parsed document must give exactly what readNotesXml gives for the
// same document as an element tree, value for value; and for well-formed text, what it gives for
// the library's own parse. Every test here compares the readings on the same text.
#include "model/NoteXml.h"
#include "model/NotesNodeReader.h"
#include "model/XmlInput.h"
#include "model/XmlNumberText.h"
#include "model/XmlTextValues.h"
#include "model/XmlValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>

using namespace glimmerkey::model;
using xml::XmlInput;

namespace
{
// Far above the number of notes in these texts, so the limit takes effect only in tests that pass
// their own.
constexpr int maxNotes = 200000;

/** The notes of a document whose root is the "Notes" element, read from the parsed document;
    nothing when the document is refused. */
std::optional<std::vector<NoteData>> readFromText (const std::string& text, int limit = maxNotes)
{
    // The root may be read only from a document that was accepted, so validity is checked first. A
    // refused document gives no value, which is different from an empty list.
    const XmlInput input (text.data(), text.size());
    if (! input.isValid())
        return std::nullopt;
    return readNotesNode (input.root(), limit);
}

/** The root element of `text` as an XmlTextTree, kept with its document. */
struct ParsedTree
{
    // A refused document leaves the tree empty, so tests check isEmpty before they ask for the
    // root.
    explicit ParsedTree (const std::string& text) : input (text.data(), text.size())
    {
        if (input.isValid())
            XmlInput::readInto (input.root(), tree);
    }
    // Declared before the tree, so it is built first and destroyed last, and the document is there
    // for as long as the tree is.
    XmlInput input;
    xml::XmlTextTree tree;
};

juce::String notesText (const std::vector<NoteData>& notes)
{
    return writeNotesXml (notes)->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

// The three checks complement each other: the sizes give a short message, the comparison covers
// the notes as values, and the written text shows where they differ.
void expectSameNotes (const std::vector<NoteData>& actual, const std::vector<NoteData>& expected)
{
    EXPECT_EQ (actual.size(), expected.size());
    EXPECT_TRUE (actual == expected);
    EXPECT_EQ (notesText (actual), notesText (expected)); // also tells -0.0 from 0.0
}

/** Compares the direct reading with readNotesXml over the document's element tree and, where the
    library parses the text too, over the library's tree; returns whether the document was taken. */
bool expectSameAsLibrary (const std::string& text, int limit = maxNotes)
{
    // A refused document is not a failure here. The caller decides whether that was expected,
    // since damaged texts may well be refused.
    const auto direct = readFromText (text, limit);
    if (! direct.has_value())
        return false;
    // The same input class makes this tree, so a text that the direct reading took must parse here
    // too.
    const auto tree = XmlInput::parse (text.data(), text.size());
    EXPECT_NE (tree, nullptr);
    if (tree != nullptr)
        expectSameNotes (*direct, readNotesXml (*tree, limit));
    // The library may refuse a text that was taken above, and then this comparison is left out.
    if (const auto parsed = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size())))
        expectSameNotes (*direct, readNotesXml (*parsed, limit));
    return true;
}

// A plain comparison would call two NaNs different and would take -0.0 for 0.0. NaNs are therefore
// matched by kind, whatever their bits, and other values by their bytes.
bool sameReal (double a, double b)
{
    return (std::isnan (a) && std::isnan (b)) || std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

TEST (NotesNodeReader, AttributeValuesReadAsTheLibraryReadsThem)
{
    // The table gives no expected results: what the library makes of a value is the expectation.
    // It covers white space before numbers, signs, the edges of 32 and 64 bit integers, long
    // decimals and words for true. Some literals are split after a hexadecimal escape, because a
    // digit right behind it would be read as part of the escape.
    const char* const values[] = { "", "0", "7", "-12", "+3", "-", " 5", "\t-3", "\n1", "12abc", "2147483647", "2147483648",
                                   "4294967297", "-2147483648", "-2147483649", "99999999999999999999", "999999999999999999",
                                   "-9223372036854775809", "+-3", "-+3", "007", "\v4", "\f-4", "0x10", "1e3", "1.5",
                                   "-0.0", "0.0", "-0", "0.1428571428571428", "-1.682941969615793", "1234567890123456789.5",
                                   "123456789012345678.5", ".5", "5.", "1.5.3", "nan", "-nan", "inf", "-inf", "1e308", "1e999",
                                   "1e-320", "3.0e-7", "  2.5", "true", "  true", "yes", "Y", "T", "no", "false", "1 ",
                                   "\xc2\xa0" "5", "\xe3\x80\x80" "7", "\xc3\xa9", "\xe2\x80\xa8" "t", "<>", "x'y" };
    const xml::XmlName name ("a");
    for (const char* value : values)
    {
        SCOPED_TRACE (juce::String ("value: [") + juce::String::fromUTF8 (value) + "]");
        // The second attribute of the same name shows that the first one counts; if the last one
        // won, the readings would come from "9".
        const std::string text = std::string ("<E a=\"") + value + "\" a=\"9\"/>";
        const auto parsed = juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
        ASSERT_NE (parsed, nullptr);

        const ParsedTree parsedTree (text);
        ASSERT_FALSE (parsedTree.tree.isEmpty());
        const auto& e = parsedTree.tree.root();

        // The defaults are unusual on purpose of the check: a reader that falls back to its
        // default where the library reads 0 gives -5 and is noticed.
        EXPECT_EQ (e.getIntAttribute (name, -5), parsed->getIntAttribute ("a", -5));
        EXPECT_EQ (e.getBoolAttribute (name, true), parsed->getBoolAttribute ("a", true));
        EXPECT_TRUE (sameReal (xml::readReal (e, name, 42.0), xml::readReal (*parsed, "a", 42.0)));
        // The number is also read straight from the attribute, without the step that supplies a
        // default. The pointer may be followed because the text above holds the attribute.
        EXPECT_TRUE (sameReal (xml::XmlTextElement::realValue (*e.findAttribute (name)),
                               xml::readNumberText (parsed->getStringAttribute ("a"))));
    }

    // Absent attributes take the defaults; single quotes hold values as double quotes do.
    const ParsedTree parsedTree ("<E b='3' c=\"1\"/>");
    // The element has b and c but no a, so the first two checks must return the defaults. Asking
    // for "C" shows that the case of attribute names counts.
    const auto& root = parsedTree.tree.root();
    EXPECT_EQ (root.getIntAttribute (name, -5), -5);
    EXPECT_TRUE (root.getBoolAttribute (name, true));
    EXPECT_EQ (root.getIntAttribute (xml::XmlName ("b")), 3);
    EXPECT_FALSE (root.hasAttribute (xml::XmlName ("C")));
}

TEST (NotesNodeReader, DecimalsReadBitForBitAsTheLibraryReadsThem)
{
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::mt19937_64 random (20261217);
    const auto readBoth = [] (const std::string& text) {
        // The attribute is put together by hand, with the name's length of 1 and the length of the
        // text, so the number reading is tested apart from the parser.
        const xml::XmlTextAttribute attribute { "a", text.data(), 1, (int) text.size() };
        const double fromText = xml::XmlTextElement::realValue (attribute);
        const double fromLibrary = xml::readNumberText (juce::String (text));
        EXPECT_TRUE (sameReal (fromText, fromLibrary)) << text;
    };

    for (int i = 0; i < 20000; ++i)
    {
        // As the writers write them: the shortest text of a double.
        double value;
        // Random bits taken as a double reach very large and very small exponents, and now and
        // then infinities and NaNs.
        const auto bits = random();
        std::memcpy (&value, &bits, sizeof value);
        // Even rounds use more ordinary sizes instead. The shift leaves 53 bits, which a double
        // holds exactly, and the scaling moves the binary point down by 0 to 69 places.
        if (i % 2 == 0)
            value = std::ldexp ((double) (random() >> 11), -(int) (random() % 70));
        const xml::NumberText written (value);
        readBoth (std::string (written.data(), (size_t) written.size()));

        // Decimals of every length around the limits of the quick readings.
        std::string text = random() % 2 == 0 ? "-" : "";
        // The loop runs down to 0 inclusive, so there are one to eight digits before the point,
        // and one to 24 after it in the loop below. That goes well past the 17 significant digits
        // that tell doubles apart.
        for (int d = (int) (random() % 8); d >= 0; --d)
            text += (char) ('0' + random() % 10);
        text += '.';
        // Extra zeros make runs of them more likely, both right after the point and at the end.
        for (int d = (int) (random() % 24); d >= 0; --d)
            text += (char) ('0' + (random() % 3 == 0 ? 0 : random() % 10));
        readBoth (text);
        // Stops at the first failure, or one mistake could print thousands of messages.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST (NotesNodeReader, NoteElementsReadAsTheLibraryReadsThem)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    // The rows show that the readings agree, not which value is right; limits such as note number
    // 127 are pinned by the NoteXml tests.
    const Case cases[] = {
        { "empty", "<Notes></Notes>" },
        { "defaults", "<Notes><Note/><Note></Note></Notes>" },
        { "a written note", nullptr }, // filled below
        { "values out of range", R"(<Notes><Note nn="300" vel="-4" mp="7" len="-1" start="-3" och="99" relVel="1e9" opac="2"/></Notes>)" },
        { "odd values", R"(<Notes><Note nn=" 61" vel="abc" start="nan" len="inf" mp="-0.0" lineW="1e-320" ghosted=" yes" solo="no"/></Notes>)" },
        { "repeated attributes: the first counts", R"(<Notes><Note nn="61" nn="62"><PP t="0.5" t="0.2" p="1" p="3"/></Note></Notes>)" },
        { "tag case ignored", R"(<Notes><NOTE nn="61"><pp t="0.5" p="1"/><PRESSP t="0.2" v="0.3"/><lfo t0="0.1"><sp t="0.5" p="1"/></lfo></NOTE></Notes>)" },
        { "any child is a note", R"(<Notes><Junk nn="62"><Other/></Junk><Note nn="63"/></Notes>)" },
        { "unknown children inside a note", R"(<Notes><Note nn="61"><Deep><Deeper><PP t="1" p="1"/></Deeper></Deep><PP t="0.3" p="2"/></Note></Notes>)" },
        { "end tags with white space", R"(<Notes><Note nn="67"><PP t="0.5" p="1"></PP ></Note	></Notes >)" },
        { "white space and comments", "<Notes>\n\t<Note  nn = '64'\r\n vel=\"90\" />  <!-- a -- comment --> <?pi x?>\n<Note\tnn=\"65\"\n/>\r\n</Notes>" },
        { "unsorted curves with anchors", R"(<Notes><Note exprCol="2"><PressP t="0.9" v="0.1"/><PressP t="0.1" v="0.9"/><ExprLFO type="0" ai0="1" ai1="5"/><ExprGS p="0.5" c="7"/></Note></Notes>)" },
        { "chop", R"(<Notes><Note><Chop mode="1" slices="0" gap="2" rs="0.9" re="0.1"><CSP t="0.8" p="2"/><CSP t="0.2" p="1"/><CVP t="0.5" p="0.5" hix="0.1"/><CSlice t="0.7"/><CSlice t="0.3"/><CRG s="0.6" e="0.2"/></Chop></Note></Notes>)" },
        { "non-ASCII values", "<Notes><Note nn=\"\xc2\xa0" "61\" ghosted=\"\xe3\x80\x80" "t\" start=\"\xc3\xa9\"/></Notes>" },
    };

    NoteData written;
    written.noteNumber = 70;
    written.microPitch = -0.25;
    written.startBeat = 3.125;
    written.pitchPoints = { { 0.0, 0.0 }, { 0.4, 1.5, -0.1, 0.2, 0.1, -0.2, true, false }, { 1.0, -0.5, 0.0, 0.0, 0.0, 0.0, false, true } };
    written.pressurePoints = { { 0.0, 0.2 }, { 0.5, 0.9, -0.1, 0.0, 0.1, 0.05 }, { 1.0, 0.4 } };
    PitchLfo lfo;
    lfo.shapePoints = { { 0.0, 0.0 }, { 0.5, 1.0 } };
    // The generated points are out of order on purpose, later time first, so the readings must
    // also agree on what happens to their order.
    lfo.generatedPoints = { { 0.5, 0.1 }, { 0.25, 0.2 } };
    written.pitchLfos.push_back (lfo);
    written.chopOn = true;
    written.chop.mode = 1;
    // Made by the writer at run time, which is why its row in the table holds a null text. A
    // default note follows, so the state of the full note must not leak into the next one.
    const auto writtenText = notesText ({ written, NoteData {} }).toStdString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (expectSameAsLibrary (c.text != nullptr ? c.text : writtenText)) << "the text reading refused it";
    }
}

TEST (NotesNodeReader, EntitiesTextAndCdataAreReadAsTheTreeReadsThem)
{
    // Character references are resolved before a value is read: "6&#49;" is 61, "&#x74;rue" is
    // true and "&#x2D;0.25" is -0.25, while "&#65;" is the letter A and no number. The note inside
    // the CDATA section is text, so it makes no note.
    const char* const texts[] = {
        R"(<Notes><Note nn="6&#49;" ghosted="&#x74;rue" start="&#x31;.5"/></Notes>)", // references in values
        R"(<Notes>text<Note nn="62"/>more</Notes>)",                                  // text between notes is no note
        R"(<Notes><Note>x<PP t="0.5" p="1"/>y</Note></Notes>)",
        R"(<Notes><![CDATA[<Note/>]]><Note nn="63"/></Notes>)",
        R"(<Notes><Note mp="&#x2D;0.25" vel="&#65;"/></Notes>)",
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (expectSameAsLibrary (text));
    }
    // An absolute count, because the comparison alone would also pass if the readings made the
    // same wrong number of notes.
    EXPECT_EQ (readFromText (R"(<Notes>text<Note nn="62"/>more</Notes>)")->size(), 1u);
}

TEST (NotesNodeReader, MalformedDocumentsAreRefused)
{
    // One fault refuses the whole document, even where a complete note stands before it; there is
    // no partial result.
    const char* const texts[] = {
        R"(<Notes>< Note/></Notes>)",                     // white space before a name
        R"(<Notes><Note nn=61/></Notes>)",                // a value without quotes
        R"(<Notes><Note nn="61"></Notes>)",               // never closed
        R"(<Notes><Note nn="61"/>)",
        R"(<Notes><Note nn="61/></Notes>)",
        R"(<Notes><Note nn/></Notes>)",
        R"(<Notes><Note / ></Notes>)",
        R"(<Notes><!-- open <Note/></Notes>)",
        R"(<Notes><Note/></)",
        R"(<Notes><Note <!-- c --> nn="66"/></Notes>)",   // a comment inside a tag
        R"(<Notes><Note nn="66"vel="7"/></Notes>)",       // attributes not apart
        R"(<Notes><Note nn="67"></Wrong></Notes>)",       // an end tag of another element
        "<Notes><Note\xc2\xa0nn=\"1\"/></Notes>",         // a name ends on a character outside ASCII
        "<Notes>\xf3;</Notes",                            // a lone lead byte, and the end cut off
    };
    for (const char* text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (readFromText (text).has_value());
    }
}

TEST (NotesNodeReader, ReadsAtMostTheLimit)
{
    EXPECT_TRUE (expectSameAsLibrary (R"(<Notes><Note nn="1"/><Note nn="2"/><Note nn="3"/></Notes>)", 2));
    // The third note is past the limit, and neither it nor the text between the notes changes the
    // count of two.
    EXPECT_EQ (readFromText (R"(<Notes><Note nn="1"/>x<Note nn="2"/><Note nn="3" a="&amp;"/></Notes>)", 2)->size(), 2u);
    // The limit bounds the notes returned, not the part of the text that is checked: the third
    // note is never closed, so the document is refused although two good notes come before it.
    EXPECT_FALSE (readFromText (R"(<Notes><Note nn="1"/><Note nn="2"/><Note nn="3"></Notes>)", 2).has_value());
}

TEST (NotesNodeReader, RandomAndDamagedDocumentsReadAsTheLibraryReadsThem)
{
    // Known tags, some also in lower case, are mixed with an unknown one. They are placed without
    // regard to where they belong, so points also turn up inside points and notes inside notes.
    static const char* const tags[] = { "Note", "note", "PP", "pp", "PressP", "SlideP", "PanP", "LFO", "ExprLFO", "ExprGS", "Chop",
                                        "SP", "DP", "EP", "GP", "ESP", "EDP", "EEP", "EAP", "CSP", "CVP", "CGP", "CSlice", "CRG", "Junk" };
    static const char* const names[] = { "nn", "mp", "start", "len", "vel", "sgrp", "och", "relVel", "colA", "colB", "desDef",
                                         "ghosted", "solo", "prEd", "lineW", "opac", "ptCol", "exprCol", "exprGrad", "exprCCLane",
                                         "t", "p", "v", "c", "hix", "hiy", "hox", "hoy", "broken", "org", "t0", "t1", "p0", "p1",
                                         "v0", "v1", "cy", "dp", "tied", "perp", "sa", "xe", "ai0", "ai1", "type", "mode", "slices",
                                         "gap", "curve", "rs", "re", "ra0", "ra1", "rlen", "rrate", "s", "e" };
    static const char* const values[] = { "0", "1", "-1", "0.5", "0.25", "-0.0", "2", "7", "60", "127", "300", "nan", "inf", "1e-7",
                                          "abc", "", " 3", "true", "0.1428571428571428", "4294967296", "-2147483649", "1e400" };
    // Mostly characters with a meaning in XML, since these are the likeliest to change the
    // structure when one is inserted.
    static const char damage[] = " \t\n<>/=\"'!-?&ab01.";

    std::mt19937 random (20261217);
    // Works on the arrays above by their element count, so entries can be added without changing a
    // number here.
    const auto pick = [&random] (const auto& list) { return list[random() % std::size (list)]; };
    // Held in a std::function because the lambda calls itself. At depth 1 three elements in four
    // are a plain Note, and the rest take a random tag.
    std::function<std::unique_ptr<juce::XmlElement> (int)> randomElement = [&] (int depth) {
        auto e = std::make_unique<juce::XmlElement> (depth == 1 && random() % 4 != 0 ? "Note" : pick (tags));
        for (int i = (int) (random() % 7); --i >= 0;)
            e->setAttribute (pick (names), pick (values));
        // An element at depth 1 gets up to seven children and a deeper one up to two. Depth 4 gets
        // none, which ends the recursion.
        if (depth < 4)
            for (int i = (int) (random() % (depth == 1 ? 8 : 3)); --i >= 0;)
                e->addChildElement (randomElement (depth + 1).release());
        return e;
    };

    int taken = 0;
    const int rounds = 400;
    for (int round = 0; round < rounds; ++round)
    {
        juce::XmlElement notes ("Notes");
        for (int i = (int) (random() % 6); --i >= 0;)
            notes.addChildElement (randomElement (1).release());
        auto text = notes.toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString();
        // Even rounds stay intact and odd ones get one to three changes, so both sound and damaged
        // texts are compared.
        if (round % 2 == 1)
        {
            for (int d = 1 + (int) (random() % 3); --d >= 0;)
            {
                // The position may equal the length, so a character can be added at the end. The +
                // 1 also avoids a division by zero when an earlier cut has left the text empty.
                const auto at = random() % (text.size() + 1);
                switch (random() % 3)
                {
                    case 0: text.insert (at, 1, damage[random() % (sizeof (damage) - 1)]); break;
                    case 1: if (at < text.size()) text.erase (at, 1); break;
                    // Cuts the text off at the position, as in a file that ends too early.
                    default: text.resize (at); break;
                }
            }
        }
        SCOPED_TRACE (text);
        if (expectSameAsLibrary (text))
            ++taken;
        if (::testing::Test::HasFailure())
            break;
    }
    // Of the 400 rounds more than 133 must be taken. Without this check the test would also pass
    // if the reader refused every text, as nothing would then be compared.
    EXPECT_GT (taken, rounds / 3); // the comparison ran on many of them
}
