// Reading a long note list piece by piece must give what reading the whole parsed element gives,
// or give nothing (the caller then parses the whole document): wherever a piece is cut, whatever
// sits at the cut.
#include "model/NoteXml.h"
#include "model/NotesNodeReader.h"
#include "model/NotesTextReader.h"
#include "model/XmlInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace glimmerkey::model;
using xml::XmlInput;

namespace
{
constexpr int noteLimit = 200000;

/** The text of note `i`, written once however many lists hold it: the lists of the cases repeat
    the same notes, and writing them took most of the test's time. */
const std::string& noteText (int i)
{
    static std::vector<std::string> written;
    while ((int) written.size() <= i)
    {
        const int k = (int) written.size();
        NoteData note;
        note.noteNumber = 40 + k % 50;
        note.startBeat = k * 0.5;
        for (int p = 0; p < 1 + k % 6; ++p)
            note.pitchPoints.push_back ({ p / 6.0, 0.1 * p, 0.0, 0.0, 0.0, 0.0, false, false });
        written.push_back (writeNoteXml (note)->toString (juce::XmlElement::TextFormat().withoutHeader()).toStdString());
    }
    return written[(size_t) i];
}

/** `count` notes, with `between` placed before every `every`th note. */
std::string noteList (int count, const std::string& between = {}, int every = 0)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (every > 0 && i % every == every - 1)
            text += between;
        text += noteText (i) + "\n";
    }
    return text;
}

/** The notes of the element's whole parse, or nothing when it is refused. */
std::optional<std::vector<NoteData>> wholeReading (const std::string& content, int limit)
{
    const auto document = "<Notes>" + content + "</Notes>";
    const XmlInput input (document.data(), document.size());
    if (! input.isValid())
        return std::nullopt;
    return readNotesNode (input.root(), limit);
}
} // namespace

TEST (NotesTextReader, PiecesReadAsTheWholeElementReads)
{
    const struct
    {
        const char* name;
        std::string content;
        bool read; ///< whether the pieces are taken (or the whole parse is left to decide)
    } cases[] = {
        { "nothing", "", true },
        { "white space", " \n\t ", true },
        { "one note", noteText (1), true },
        { "many notes, over many pieces", noteList (600), true },
        { "more pieces than threads read them", noteList (4000), true },
        { "comments holding note tags in a long list", noteList (4000, "<!-- <Note nn=\"1\"/> -->\n", 3), true },
        { "comments between them", noteList (600, "<!-- a comment -->\n", 7), true },
        { "comments holding note tags", noteList (600, "<!-- <Note nn=\"1\"/> <Note a='\"'> -->\n", 5), true },
        { "instructions between them", noteList (600, "<?pi <Note/> ?>", 3), true },
        { "values holding note tags", noteList (600, "<Note nn=\"2\" x=\"&lt;Note &gt;\" y='<Note />'/>", 3), true },
        { "a child named like the notes", noteList (600, "<Note nn=\"3\"><Note nn=\"4\"/></Note>", 4), true },
        { "text between them", noteList (600, "text", 500), false },
        { "CDATA between them", noteList (600, "<![CDATA[<Note/>]]>", 500), false },
        { "a broken note far in", noteList (600, "<Note nn=\"5\">", 450), false },
        { "a long comment holding note tags", noteList (600, "<!--" + noteList (200) + "-->", 300), false },
        { "a note cut off at the end", noteList (10) + "<Note nn=\"6\"", false },
        { "a lone lead byte in a child's tag (found by fuzzing)", "<Note><ExprLFO><P\xf3/></ExprLFO></Note>", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto whole = wholeReading (c.content, noteLimit);
        const auto pieces = readNotesText (c.content.data(), c.content.size(), noteLimit, xml::maxElementNesting - 2);
        EXPECT_EQ (pieces.has_value(), c.read);
        if (pieces.has_value())
        {
            ASSERT_TRUE (whole.has_value());
            EXPECT_EQ (pieces->size(), whole->size());
            EXPECT_TRUE (*pieces == *whole);
        }
    }
}

TEST (NotesTextReader, ReadsAtMostTheLimitAndChecksTheRest)
{
    const auto list = noteList (600);
    const auto pieces = readNotesText (list.data(), list.size(), 100, 10);
    ASSERT_TRUE (pieces.has_value());
    EXPECT_EQ (pieces->size(), 100u);
    EXPECT_TRUE (*pieces == *wholeReading (list, 100));

    // Past the limit the notes are not read, but still checked.
    std::string deep = list;
    for (int i = 0; i < 12; ++i)
        deep += "<d>";
    for (int i = 0; i < 12; ++i)
        deep += "</d>";
    EXPECT_FALSE (readNotesText (deep.data(), deep.size(), 100, 10).has_value());
    EXPECT_TRUE (readNotesText (deep.data(), deep.size(), 100, 12).has_value());
}

TEST (NotesTextReader, DamagedListsReadAsTheWholeElementOrNotAtAll)
{
    const auto list = noteList (260, "<!-- c -->", 9); // two pieces
    static const char damage[] = "<>/=\"'!-?&;[] NoteabPP";
    std::mt19937 random (20261217);
    int read = 0;
    for (int round = 0; round < 60; ++round)
    {
        auto text = list;
        for (int d = 1 + (int) (random() % 3); --d >= 0;)
            text.insert (random() % (text.size() + 1), 1, damage[random() % (sizeof (damage) - 1)]);
        SCOPED_TRACE (round);
        const auto pieces = readNotesText (text.data(), text.size(), noteLimit, 20);
        if (! pieces.has_value())
            continue;
        ++read;
        const auto whole = wholeReading (text, noteLimit);
        ASSERT_TRUE (whole.has_value());
        ASSERT_TRUE (*pieces == *whole);
    }
    EXPECT_GT (read, 5);
}
