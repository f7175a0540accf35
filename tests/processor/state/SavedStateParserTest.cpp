// A restore reads the main notes straight from the parsed state and builds an element tree only
// for the rest. Whatever the block holds, the outcome must be that of reading the whole document's
// tree: the same document, the same notes, the same refusal; and for a well-formed state, the
// library's own parse. Each test compares the readings on the same bytes.
#include "RichSketch.h"
#include "StateTestSupport.h"

#include "model/NoteXml.h"
#include "model/XmlInput.h"
#include "model/XmlLookup.h"
#include "processor/state/SavedStateParser.h"
#include "processor/state/StateReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;
using processor::state::parseSavedState;
using processor::state::StateReader;

namespace
{
// Both readings get this same limit, so a state with more notes than it allows is compared on
// equal terms.
constexpr int maxNotes = StateReader::maxRestoredNotes;

/** A block as copyXmlToBinary lays it out: magic, length (the text's, or `declaredLength`), text, zero. */
std::vector<char> makeBlock (const std::string& text, long long declaredLength = -1)
{
    // The block starts as zeros and the text is copied in at offset 8, so the last byte stays as
    // the terminator: a text of 100 bytes makes a block of 109.
    std::vector<char> block (8 + text.size() + 1, 0);
    const juce::uint32 magic = 0x21324356;
    // Any negative `declaredLength` means the text's own size, so a length field that reads as
    // negative has to be passed as 0xffffffff, not as -1.
    const auto length = (juce::uint32) (declaredLength >= 0 ? declaredLength : (long long) text.size());
    std::memcpy (block.data(), &magic, 4);
    std::memcpy (block.data() + 4, &length, 4);
    std::memcpy (block.data() + 8, text.data(), text.size());
    return block;
}

/** The element as text (not on a single line: the library's single-line form fails on text elements). */
juce::String documentText (const juce::XmlElement& e)
{
    return e.toString (juce::XmlElement::TextFormat().withoutHeader());
}

juce::String notesText (const std::vector<model::NoteData>& notes)
{
    // Notes written out as text make a failed comparison print both sides, where comparing the
    // vectors gives only true or false.
    return documentText (*model::writeNotesXml (notes));
}

/** Parses `size` bytes both ways and expects the same; returns whether the document was taken.
    The bytes are copied to a buffer of exactly that size, so the sanitiser sees any read past them. */
bool expectSameAsTree (const char* data, int size)
{
    // With a size of zero the vector is empty and its data pointer may be null, so both parsers
    // are also tried on that.
    const std::vector<char> exact (data, data + size);
    const auto reference = processor::state::parseStateDocument (exact.data(), size);
    auto parsed = parseSavedState (exact.data(), size, maxNotes);

    // Taking or refusing must agree first. If only one side has a root, this records the failure
    // and the return below keeps the missing one from being dereferenced.
    EXPECT_EQ (parsed.root == nullptr, reference == nullptr);
    if (reference == nullptr || parsed.root == nullptr)
    {
        // A refused document must not hand over notes that were read before the refusal.
        EXPECT_EQ (parsed.mainNotes, nullptr);
        return false;
    }

    // The element is looked up in any mix of cases, and the parser must report notes exactly when
    // the tree has such an element. An empty one still counts: it gives an empty list, not null.
    auto* notes = model::xml::findChildIgnoringCase (*reference, "Notes");
    EXPECT_EQ (notes != nullptr, parsed.mainNotes != nullptr);
    if (notes != nullptr && parsed.mainNotes != nullptr)
    {
        const auto expected = model::readNotesXml (*notes, maxNotes);
        EXPECT_TRUE (*parsed.mainNotes == expected);
        EXPECT_EQ (notesText (*parsed.mainNotes), notesText (expected));
        // The parser leaves the notes element in its tree, with its attributes but without its
        // children, so the reference is emptied likewise before the documents are compared. This
        // has to follow readNotesXml, which needs those children. Only the element found above is
        // emptied; a second notes element must keep its content in both trees.
        notes->deleteAllChildElements();
    }
    EXPECT_EQ (documentText (*parsed.root), documentText (*reference));
    // True says only that both sides took the document; differences in its content are recorded by
    // the expectations above.
    return true;
}

bool expectSameAsTree (const std::vector<char>& block)
{
    return expectSameAsTree (block.data(), (int) block.size());
}

/** The text of a rich sketch's saved state. */
std::string richStateText()
{
    GlimmerkeyAudioProcessor donor;
    buildRichSketch (donor);
    juce::MemoryBlock block;
    donor.getStateInformation (block);
    const auto* bytes = static_cast<const char*> (block.getData());
    // The text begins after the 8 bytes of magic and length and ends at the first zero. The
    // terminator is dropped here because makeBlock adds its own.
    return std::string (bytes + 8, std::strlen (bytes + 8));
}

/** Elements nested `levels` deep. */
std::string deep (int levels)
{
    // All the start tags come before all the end tags, so deep (2) gives <d><d></d></d>, which is
    // well formed.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "<d>";
    for (int i = 0; i < levels; ++i)
        text += "</d>";
    return text;
}

// Replaces the first match, or every match with `all`; without a match the text comes back
// unchanged. The search goes on behind the inserted text, so a replacement that contains the
// searched text, such as "<Note " becoming "<Note x=...", can't loop forever.
std::string replaced (std::string text, const std::string& what, const std::string& with, bool all = false)
{
    for (size_t at = text.find (what); at != std::string::npos; at = all ? text.find (what, at + with.size()) : std::string::npos)
        text.replace (at, what.size(), with);
    return text;
}
} // namespace

TEST (SavedStateParser, RichStateReadsAsTheLibraryReadsIt)
{
    const auto text = richStateText();
    // Without this element the comparison would pass with no notes read. The other tests also
    // search for exactly this spelling, without attributes.
    ASSERT_NE (text.find ("<Notes>"), std::string::npos);
    const auto block = makeBlock (text);
    EXPECT_TRUE (expectSameAsTree (block));

    auto parsed = parseSavedState (block.data(), (int) block.size(), maxNotes);
    // The library's parse is a third reading, so the test doesn't rest only on two of the
    // project's own functions agreeing with each other.
    const auto library = juce::AudioProcessor::getXmlFromBinary (block.data(), (int) block.size());
    ASSERT_NE (library, nullptr);
    ASSERT_NE (parsed.mainNotes, nullptr);
    auto* notes = model::xml::findChildIgnoringCase (*library, "Notes");
    ASSERT_NE (notes, nullptr);
    EXPECT_TRUE (*parsed.mainNotes == model::readNotesXml (*notes, maxNotes));
    notes->deleteAllChildElements();
    EXPECT_EQ (documentText (*parsed.root), documentText (*library));
}

TEST (SavedStateParser, HostileVariantsReadAsTheirTree)
{
    const auto rich = richStateText();
    const auto notesStart = rich.find ("<Notes>");
    // The 8 is the length of "</Notes>", which puts the offset just behind the element.
    const auto notesEnd = rich.find ("</Notes>") + 8;
    // The space in the pattern keeps it from matching "<Notes>" itself.
    const auto firstNote = rich.find ("<Note ", notesStart);
    const auto notesElement = rich.substr (notesStart, notesEnd - notesStart);
    // The last end tag is the root's, so text inserted here becomes the root's last child.
    const auto rootEnd = rich.rfind ("</");
    const auto withoutNotes = replaced (rich, notesElement, "");
    // Just behind the root's start tag; this relies on no value in that tag holding a bare '>'.
    const auto rootStartEnd = rich.find ('>', rich.find ("<Glimmerkey")) + 1;
    const auto insertAt = [&rich] (size_t at, const std::string& what) { return rich.substr (0, at) + what + rich.substr (at); };

    struct Case
    {
        std::string name;
        std::vector<char> block;
        bool taken; ///< whether the document is taken
    };
    // For nesting at the limit, the root and the notes element already use two levels, so
    // maxElementNesting - 2 more reach it exactly. A zero byte ends the text: inside the notes it
    // leaves the document unfinished and refused, while after the root the garbage behind it
    // doesn't matter. A declared length does the same when it is too short, but one past the block
    // is still taken.
    std::vector<Case> cases = {
        { "comment and instruction before the notes", makeBlock (insertAt (notesStart, "<!-- <Notes> --><?pi <Notes/> ?>")), true },
        { "comment inside the notes", makeBlock (insertAt (firstNote, "<!-- <Note nn='1'/> -->")), true },
        { "header, comment and white space before the root", makeBlock ("<?xml version=\"1.0\"?>\n<!-- x -->\n " + rich), true },
        { "CDATA inside the notes", makeBlock (insertAt (firstNote, "<![CDATA[<Note/>]]>")), true },
        { "entity inside the notes", makeBlock (replaced (rich, "<Note ", "<Note x=\"&amp;\" ")), true },
        { "text inside the notes", makeBlock (insertAt (firstNote, "text")), true },
        { "entities and other characters in the root's values",
          makeBlock (replaced (rich, "<Glimmerkey ", "<Glimmerkey a=\"x&amp;y&#10;&#x2F;&QUOT;\xc3\xa9\" b='&lt;Notes&gt;' ")), true },
        { "an unknown entity in the root's values", makeBlock (replaced (rich, "<Glimmerkey ", "<Glimmerkey a=\"&foo;\" ")), true },
        { "an invalid byte before the notes", makeBlock (replaced (rich, "<Glimmerkey ", "<Glimmerkey a=\"\x80\" ")), true },
        { "an over-long quote before the notes", makeBlock (replaced (rich, "<Glimmerkey ", "<Glimmerkey a=\"\xc0\xa2\" ")), true },
        { "an invalid byte after the notes", makeBlock (insertAt (rootEnd, "<X a=\"\xc3(\"/>")), true },
        { "a lone lead byte (0xF3)", makeBlock (std::string ("<a>\xf3;")), false },
        { "a lone lead byte (0xFF)", makeBlock (std::string ("<a>\xff;")), false },
        { "a lone lead byte in the notes", makeBlock (insertAt (firstNote, "\xf3;")), true },
        { "a huge exponent on a pitch LFO", makeBlock (replaced (rich, "<LFO ", "<LFO t0=\"0.259e9999999999.5.0\" ")), true },
        { "deep nesting among the notes", makeBlock (insertAt (firstNote, deep (300))), false },
        { "nesting at the limit among the notes", makeBlock (insertAt (firstNote, deep (model::xml::maxElementNesting - 2))), true },
        { "a byte read as a zero after the notes", makeBlock (insertAt (rootEnd, "<X a=\"\x80\"/>")), true },
        { "non-ASCII characters in note values", makeBlock (replaced (rich, "<Note ", "<Note x=\"\xc3\xa9\" ghosted=\"\xe3\x80\x80y\" ")), true },
        { "a second notes element", makeBlock (insertAt (rootEnd, "<Notes><Note nn=\"1\"/></Notes>")), true },
        { "a second notes element that is broken", makeBlock (insertAt (rootEnd, "<Notes><Note nn=1/></Notes>")), false },
        { "notes in capitals", makeBlock (replaced (replaced (rich, "<Notes>", "<NOTES>"), "</Notes>", "</NOTES>")), true },
        { "notes in small letters", makeBlock (replaced (replaced (rich, "<Notes>", "<notes>"), "</Notes>", "</notes>")), true },
        { "a differently cased notes element first", makeBlock (insertAt (notesStart, "<nOtEs><Note nn=\"5\"/></nOtEs>")), true },
        { "notes with attributes", makeBlock (replaced (rich, "<Notes>", "<Notes a=\"1\" b='&amp;'>")), true },
        { "empty notes", makeBlock (replaced (rich, notesElement, "<Notes/>")), true },
        { "notes before everything else", makeBlock (withoutNotes.substr (0, rootStartEnd) + notesElement + withoutNotes.substr (rootStartEnd)), true },
        { "no notes", makeBlock (replaced (rich, notesElement, "")), true },
        { "a DOCTYPE", makeBlock ("<!DOCTYPE x [ <!ENTITY e \"<Note/>\"> ]>" + rich), true },
        { "a NUL inside the notes", makeBlock (insertAt (firstNote + 10, std::string (1, '\0'))), false },
        { "a NUL after the root", makeBlock (rich + std::string (1, '\0') + "<garbage"), true },
        { "the length cut inside the notes", makeBlock (rich, (long long) firstNote + 40), false },
        { "the length past the block", makeBlock (rich, 0x7fffffff), true },
        { "a length of zero", makeBlock (rich, 0), false },
        { "a negative length", makeBlock (rich, 0xffffffff), false },
        { "a foreign root", makeBlock ("<Project>" + notesElement + "</Project>"), true },
        { "the root cut short", makeBlock (rich.substr (0, notesEnd)), false },
        { "end tags with other names", makeBlock (replaced (rich, "</Note>", "</X>", true)), false },
    };
    {
        auto wrongMagic = makeBlock (rich);
        wrongMagic[0] = 'X';
        cases.push_back ({ "not binary XML", wrongMagic, false });
        cases.push_back ({ "eight bytes", makeBlock (rich, 8), false });
    }
    // Cuts the case added last down to its magic and length, with no text at all, so "eight bytes"
    // has to stay the final entry.
    cases.back().block.resize (8);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // `taken` pins the outcome itself; otherwise two readings that both refused a good
        // document would pass as equal.
        EXPECT_EQ (expectSameAsTree (c.block), c.taken);
    }
}

TEST (SavedStateParser, CutsOfTheBlockReadAsTheirTree)
{
    const auto text = richStateText();
    const auto block = makeBlock (text);
    // Offsets in the block are 8 more than in the text, because of the magic and length. The end
    // offset adds another 8 for the tag.
    const int notesStart = 8 + (int) text.find ("<Notes>");
    const int notesEnd = 8 + (int) text.find ("</Notes>") + 8;

    // Every cut in the envelope and around the notes' edges, and a spread of cuts elsewhere.
    std::vector<int> cuts;
    // These cuts fall inside the 8 envelope bytes and within the first 16 bytes of text.
    for (int cut = 0; cut < 24; ++cut)
        cuts.push_back (cut);
    for (const int edge : { notesStart, notesEnd })
        for (int cut = edge - 12; cut <= edge + 12; ++cut)
            cuts.push_back (cut);
    // A block of 6000 bytes is cut at every 100th, from nothing up to the whole block, which is
    // the one uncut case.
    for (int i = 0; i <= 60; ++i)
        cuts.push_back ((int) ((long long) block.size() * i / 60));

    for (const int cut : cuts)
    {
        SCOPED_TRACE (cut);
        expectSameAsTree (block.data(), cut); // the block cut
        // Here the bytes past the cut are still present and must be ignored, while the call above
        // really lacks them and the terminator. The floor at zero matters because a negative value
        // would make makeBlock write the full length.
        expectSameAsTree (makeBlock (text, std::max (0, cut - 8))); // the length field cut
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST (SavedStateParser, SeededDamageReadsAsItsTree)
{
    const auto rich = richStateText();
    const auto notesStart = rich.find ("<Notes>");
    const auto notesEnd = rich.find ("</Notes>") + 8;
    static const char damage[] = " \t\r\n<>/=\"'!-?&;#x[]abNOTESnotes019.\x80\xc3\xa9";

    // The standard fixes this generator's sequence, and plain remainders are used on it, so a
    // failing round comes back the same for the same rich text.
    std::mt19937 random (20261217);
    int readAhead = 0;
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round)
    {
        auto text = rich;
        // Most damage lands in and around the notes, where the text reading works.
        const auto near = [&] { return notesStart - 40 + random() % (notesEnd - notesStart + 80); };
        // One to four damages a round.
        for (int d = 1 + (int) (random() % 4); --d >= 0;)
        {
            // About one position in eight falls anywhere in the text. Earlier erasures may have
            // shortened it, so the position is clamped to its end, where inserting is valid but
            // the erasing and overwriting below must be skipped.
            const auto at = std::min ((size_t) (random() % 8 == 0 ? random() % text.size() : near()), text.size());
            switch (random() % 4)
            {
                // The array's closing zero is left out of the choice by the - 1.
                case 0: text.insert (at, 1, damage[random() % (sizeof (damage) - 1)]); break;
                case 1: if (at < text.size()) text.erase (at, 1); break;
                case 2: text.insert (at, text.substr (at, random() % 40)); break;
                default: if (at < text.size()) text[at] = (char) (random() & 0xff); break;
            }
        }
        auto block = makeBlock (text);
        // Every fifth round also shortens the block to between 8 bytes and one less than its size,
        // so the envelope stays whole but at least the terminator is lost.
        if (round % 5 == 0)
            block.resize (8 + random() % (block.size() - 8));
        SCOPED_TRACE (round);
        if (expectSameAsTree (block))
            ++readAhead;
        if (::testing::Test::HasFailure())
            break;
    }
    // More than 30 of the 300 rounds must give a document that is taken, since refused ones
    // compare no notes.
    EXPECT_GT (readAhead, rounds / 10); // the text reading was really compared
}

TEST (SavedStateParser, RestoredProcessorMatchesTheLibraryPath)
{
    const auto rich = richStateText();
    const auto notesStart = rich.find ("<Notes>");
    const std::string variants[] = {
        rich,
        rich.substr (0, notesStart) + "<!-- c -->" + replaced (replaced (rich.substr (notesStart), "<Notes>", "<NOTES a='1'>"), "</Notes>", "</NOTES>"),
        replaced (rich, "</Notes>", "</Notes><Notes><Note nn=\"1\"/></Notes>"),
    };

    for (const auto& text : variants)
    {
        SCOPED_TRACE (text.substr (notesStart, 60));
        const auto block = makeBlock (text);

        GlimmerkeyAudioProcessor fast;
        // The notes are read below without running the message loop, so this restore must be
        // complete when the call returns.
        fast.setStateInformation (block.data(), (int) block.size());

        GlimmerkeyAudioProcessor library;
        const auto root = juce::AudioProcessor::getXmlFromBinary (block.data(), (int) block.size());
        ASSERT_NE (root, nullptr);
        library.clearPendingStateNotes();
        // The second processor gets the library's full tree, its notes still inside, in place of
        // notes read ahead from the text.
        StateReader::apply (library.stateParts(), *root, true);

        const auto fastNotes = fast.getMainSequence().copyNotes();
        const auto libraryNotes = library.getMainSequence().copyNotes();
        // Two empty lists would be equal too.
        EXPECT_FALSE (fastNotes.empty());
        EXPECT_TRUE (fastNotes == libraryNotes);
        // Equal notes aren't enough: the sequence's version must also have advanced alike on both
        // routes.
        EXPECT_EQ (fast.getMainSequence().version(), library.getMainSequence().version());
        EXPECT_EQ (documentText (*saveState (fast).xml), documentText (*saveState (library).xml));
    }
}
