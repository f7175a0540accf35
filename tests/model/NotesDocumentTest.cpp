/*
 * Fixes the text of an exported notes document and its hash, and covers the small pieces of a
 * sketch around it: the stored tempo, the sketch's identity and the saved states of a note
 * sequence. The document tests share smallSketch and info, so a change to either also changes the
 * golden text. States are written by one NoteSequence and read by another, then written again to
 * compare the two elements.
 */
#include "model/NoteSequence.h"
#include "model/NotesDocument.h"
#include "model/NoteXml.h"
#include "model/SketchIdentity.h"

#include <gtest/gtest.h>

using namespace glimmerkey::model;

namespace
{
// An empty pattern name leaves the attribute out of the document, as the test of the empty list
// checks.
NotesDocumentInfo info (const juce::String& pattern = {})
{
    return { "0.9.10.1", pattern, 128.0, 7, 8 };
}

std::vector<NoteData> smallSketch()
{
    NoteData a;
    a.noteNumber = 60;
    a.startBeat = 0.0;
    a.lengthBeats = 1.0;
    // p0 stays at its defaults, time 0 and pitch 0, which the golden text shows as the first PP.
    PitchPoint p0, p1;
    p1.time = 1.0;
    p1.pitch = 2.0;
    a.pitchPoints = { p0, p1 };

    NoteData b;
    b.noteNumber = 64;
    b.startBeat = 1.5;
    b.lengthBeats = 0.5;
    b.velocity = 80;
    AutomationPoint pr;
    pr.value = 1.0;
    b.pressurePoints = { pr };
    return { a, b };
}
} // namespace

// The whole text is compared, including line ends of carriage return and line feed, the
// indentation and the order of attributes. A deliberate change of format has to be made here too.
TEST (NotesDocument, GoldenText)
{
    const juce::String expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<GlimmerkeyNotes format=\"glimmerkey-notes/v1\" app_version=\"0.9.10.1\" bpm=\"128.0\"\r\n"
        "                 meter=\"7/8\" pattern=\"Verse\" scope=\"live\" note_count=\"2\">\r\n"
        "  <Notes>\r\n"
        "    <Note nn=\"60\" start=\"0.0\" len=\"1.0\" vel=\"100\" relVel=\"64\">\r\n"
        "      <PP t=\"0.0\" p=\"0.0\"/>\r\n"
        "      <PP t=\"1.0\" p=\"2.0\"/>\r\n"
        "    </Note>\r\n"
        "    <Note nn=\"64\" start=\"1.5\" len=\"0.5\" vel=\"80\" relVel=\"64\">\r\n"
        "      <PressP t=\"0.0\" v=\"1.0\"/>\r\n"
        "    </Note>\r\n"
        "  </Notes>\r\n"
        "</GlimmerkeyNotes>\r\n";
    EXPECT_EQ (writeNotesDocument (smallSketch(), info ("Verse")), expected);
}

TEST (NotesDocument, EmptyListAndHashStability)
{
    const auto empty = writeNotesDocument ({}, info());
    EXPECT_TRUE (empty.contains ("note_count=\"0\""));
    EXPECT_TRUE (empty.contains ("<Notes/>"));
    EXPECT_FALSE (empty.contains ("pattern="));

    auto notes = smallSketch();
    const auto hash = notesDocumentHash (notes, info());
    // SHA-256 gives 256 bits, which are 64 hexadecimal digits of four bits.
    EXPECT_EQ (hash.length(), 64);
    EXPECT_EQ (notesDocumentHash (notes, info()), hash);
    // A step of one in one velocity is enough to change the hash.
    notes[1].velocity = 81;
    EXPECT_NE (notesDocumentHash (notes, info()), hash);
}

TEST (NotesDocument, Sha256TestVectors)
{
    EXPECT_EQ (sha256Hex ("", 0), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ (sha256Hex ("abc", 3), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes no longer fit one 64-byte block with the padding, which needs at least 9
    // bytes more, so this input also tests the step to a second block.
    const char* longer = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ (sha256Hex (longer, strlen (longer)), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST (NotesDocument, StoredTempo)
{
    // Positive values are clamped to 20 and 999, but zero, negative values and "nan" count as no
    // tempo at all instead of rising to 20.
    const std::pair<const char*, std::optional<double>> cases[] = {
        { "10", 20.0 }, { "1500", 999.0 }, { "0", std::nullopt }, { "-5", std::nullopt }, { "128.5", 128.5 }, { "nan", std::nullopt }
    };
    for (const auto& [text, expected] : cases)
    {
        SCOPED_TRACE (text);
        juce::XmlElement root ("S");
        root.setAttribute ("tempoBpm", text);
        EXPECT_EQ (readTempoBpm (root), expected);
    }
    EXPECT_EQ (readTempoBpm (juce::XmlElement ("S")), std::nullopt);
}

TEST (SketchIdentity, ResolvingKeepsALoadedIdentityOrMakesANewOne)
{
    SketchIdentity loaded { "abc", "r1", "r0", "save", "2026-01-01T00:00:00.000Z" };
    EXPECT_EQ (resolveSketchIdentity (&loaded), loaded);

    // A revision without a sketch id does not count as an identity: the result gets a new sketch
    // id and loses the revision.
    SketchIdentity noSketch;
    noSketch.revisionId = "r1";
    const auto fresh = resolveSketchIdentity (&noSketch);
    EXPECT_TRUE (fresh.revisionId.isEmpty());
    EXPECT_TRUE (juce::Uuid (fresh.sketchId).toDashedString() == fresh.sketchId);
    ASSERT_EQ (fresh.sketchId.length(), 36);
    // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, and make 36
    // characters in all. The length is asserted first because single characters are read by index.
    for (const int dash : { 8, 13, 18, 23 })
        EXPECT_EQ (fresh.sketchId[dash], '-');
    EXPECT_EQ (fresh.sketchId[14], '4'); // version 4
    EXPECT_EQ (fresh.sketchId, fresh.sketchId.toLowerCase());
    EXPECT_NE (resolveSketchIdentity (nullptr).sketchId, fresh.sketchId);
}

TEST (SequenceStatesXml, StatesRoundTripWithTheirNotesAndLanes)
{
    NoteSequence seq;
    EXPECT_EQ (seq.writeStates(), nullptr);

    auto lanes = std::make_shared<const std::vector<CCAutomationLane>> (1, CCAutomationLane { 4, 1, 1, "Mod", 0xff22c55e, {}, {}, 0.5 });
    NoteSequence::StateList list;
    list.push_back ({ 2, "A", std::make_shared<const NoteSequence::NoteList> (smallSketch()), lanes, true });
    // State B has no note list at all, yet its Notes element is written, so it reads back as an
    // empty list that can be used without a null check.
    list.push_back ({ 5, "B", nullptr, std::make_shared<const std::vector<CCAutomationLane>>(), true });
    seq.setStates (list, 5, 6);

    const auto e = seq.writeStates();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getIntAttribute ("current"), 5);
    const auto* second = e->getChildElement (1);
    EXPECT_NE (second->getChildByName ("Notes"), nullptr); // always written
    EXPECT_EQ (second->getChildByName ("CCLanes"), nullptr);

    NoteSequence other;
    other.readStates (e.get());
    const auto states = other.getStates();
    ASSERT_EQ (states->size(), 2u);
    EXPECT_EQ ((*states)[0].name, "A");
    EXPECT_EQ ((*states)[0].notes->size(), 2u);
    EXPECT_EQ ((*states)[0].ccLanes->at (0).name, "Mod");
    EXPECT_TRUE ((*states)[1].notes->empty());
    EXPECT_EQ (other.currentStateId(), 5);
    // Comparing the rewritten element also covers what is not checked singly, such as the lane's
    // other settings.
    EXPECT_EQ (other.writeStates()->toString(), e->toString());
}

TEST (SequenceStatesXml, ReaderDropsBadStatesAndKeepsEight)
{
    juce::String text ("<States current=\"3\" next=\"2\">");
    text << "<State id=\"0\" name=\"zero\"/><State id=\"1\" name=\"one\"><Notes><Odd nn=\"70\"/></Notes></State>";
    text << "<State id=\"1\" name=\"again\"/>";
    // State 1 and the first seven of these ten fill the eight places, so ids 10 to 16 stay. The
    // next id must then be at least 17, although the text says 2. Id 0 and the second state 1 take
    // no place.
    for (int id = 10; id < 20; ++id)
        text << "<State id=\"" << id << "\"/>";
    text << "</States>";

    NoteSequence seq;
    seq.readStates (juce::parseXML (text).get());
    const auto states = seq.getStates();
    ASSERT_EQ (states->size(), 8u);
    EXPECT_EQ ((*states)[0].name, "one");
    EXPECT_EQ ((*states)[0].notes->at (0).noteNumber, 70); // other tags inside Notes are notes too
    EXPECT_EQ ((*states)[1].id, 10);
    EXPECT_EQ (seq.currentStateId(), 0); // no state 3
    EXPECT_GE (seq.nextStateId(), 17);

    // Reading nothing clears the states that were there before.
    seq.readStates (nullptr);
    EXPECT_TRUE (seq.getStates()->empty());
}
