/*
 * Fills notes with seeded random and awkward values, then holds the project's XML, number and
 * SHA-256 code to what JUCE gives for the same input. Number texts are compared in both directions
 * first, then whole documents, element trees and digests. JUCE serves as the reference throughout,
 * and the notes document and the notes element tree are also pinned to stored digests. Those
 * digests depend on the exact sequence of random draws in the helpers, so adding, removing or
 * reordering a draw changes them even when the writers are untouched.
 */
#include "model/NotesDocument.h"
#include "model/NoteXml.h"
#include "model/Sha256.h"
#include "model/XmlNumberText.h"
#include "model/XmlTextWriter.h"

#include "support/JuceAssertionLog.h"

#include <gtest/gtest.h>
#include <juce_cryptography/juce_cryptography.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace glimmerkey::model;

// The saved state and the hashed notes document must not change by a single byte when the writers
// change shape: stored hashes and host-side state comparisons depend on it.

namespace
{
/** Doubles that stress the text form: every magnitude band, integral values, halfway cases,
    signed zero, non-finite values and the limits. */
double oddDouble (juce::Random& r)
{
    // Several entries sit in pairs around a boundary: 9.99999e-6 and 1.00001e-5 on either side of
    // 1e-5, 999999.9999999 just under 1e6, and the 32-bit integer limits next to the first values
    // past them.
    static const double fixed[] = { 0.0, -0.0, 1.0, -1.0, 4.0, 0.5, 0.1, 1.0 / 3.0, 2.0 / 3.0, 1e-5, 1.00001e-5, 9.99999e-6, 1e6,
                                    999999.9999999, -1e6, 1e-300, 5e-324, 1.7976931348623157e308, 2147483647.0, 2147483648.0,
                                    -2147483648.0, -2147483649.0, 1.0 + std::ldexp (1.0, -16), 0.125 + std::ldexp (1.0, -40),
                                    std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 0.999,
                                    0.0015, 12.345, 99.99999999999999, 100.0, 1e-3, 1e-2, 1e-1, 1e-4, 1e1, 1e2, 1e3, 1e4, 1e5 };
    // Five sources with equal chance, because uniform draws alone would almost never produce an
    // awkward value. Adding a case shifts the generator for everything drawn afterwards.
    switch (r.nextInt (5))
    {
        case 0: return fixed[(size_t) r.nextInt ((int) std::size (fixed))];
        case 1: return (r.nextDouble() - 0.5) * std::pow (10.0, r.nextInt ({ -9, 9 }));
        case 2: return r.nextInt ({ -300, 300 }) * 0.125;
        // Multiples of an eighth are exact in binary and have short decimal forms: 5 gives 0.625
        // and 16 gives the integral 2.0. The range's end is exclusive, so the values run from
        // -37.5 to 37.375.
        case 3:
        {
            // Any bit pattern can be read as a double, so this reaches subnormals, infinities and
            // NaNs with payloads. memcpy reinterprets the bits without breaking the aliasing
            // rules.
            std::uint64_t bits = (std::uint64_t) r.nextInt64();
            double d;
            std::memcpy (&d, &bits, sizeof d);
            return d;
        }
        default: return r.nextDouble();
    }
}

// Sets only handleInX and handleOutY, and only about half the time; the remaining handle fields
// keep the defaults of PitchPoint. Within that half, handleOutY is zero again in half the cases,
// so a point with a single handle set occurs as well.
PitchPoint randomPitchPoint (juce::Random& r)
{
    PitchPoint p;
    p.time = oddDouble (r);
    p.pitch = oddDouble (r);
    if (r.nextBool())
    {
        p.handleInX = oddDouble (r);
        p.handleOutY = r.nextBool() ? 0.0 : oddDouble (r);
    }
    p.broken = r.nextBool();
    p.original = r.nextInt (4) == 0;
    return p;
}

// Uses the opposite pair of handle fields from randomPitchPoint, handleInY and handleOutX, in
// about one point of three.
AutomationPoint randomAutomationPoint (juce::Random& r)
{
    AutomationPoint p;
    p.time = oddDouble (r);
    p.value = oddDouble (r);
    if (r.nextInt (3) == 0)
    {
        p.handleInY = oddDouble (r);
        p.handleOutX = oddDouble (r);
    }
    p.broken = r.nextBool();
    return p;
}

// Draws the length first, from 0 up to and including `most`, then calls `make` once per element.
// With `most` at 3 the list holds 0, 1, 2 or 3 elements, so empty lists are covered too.
template <typename Make>
auto randomList (juce::Random& r, int most, Make make)
{
    // The call inside decltype is not evaluated; it only names the element type and takes no draw
    // from the generator.
    std::vector<decltype (make (r))> list;
    for (int i = r.nextInt (most + 1); --i >= 0;)
        list.push_back (make (r));
    return list;
}

/** A note with every optional part switched on at random and odd values everywhere. */
NoteData randomNote (juce::Random& r)
{
    NoteData n;
    // Deliberately wider than the MIDI range 0 to 127: the values run from -5 to 139. The group,
    // channel and anchor draws below likewise start under zero, and no range includes its upper
    // bound.
    n.noteNumber = r.nextInt ({ -5, 140 });
    n.microPitch = r.nextBool() ? 0.0 : oddDouble (r);
    n.startBeat = oddDouble (r);
    n.lengthBeats = oddDouble (r);
    n.velocity = r.nextInt();
    n.groupId = r.nextInt ({ -2, 5 });
    n.outputChannel = r.nextInt ({ -1, 17 });
    n.releaseVelocity = r.nextInt (128);
    n.hasCustomColours = r.nextBool();
    n.colourA = (uint32_t) r.nextInt();
    n.designDefault = r.nextBool();
    n.ghosted = r.nextInt (4) == 0;
    n.solo = r.nextInt (4) == 0;
    n.pressureEdited = r.nextBool();
    n.lineWidth = r.nextBool() ? -1.0f : (float) oddDouble (r);
    n.opacity = r.nextBool() ? 1.0f : r.nextFloat();
    n.hasPointColour = r.nextBool();
    n.expressionColour = (uint32_t) r.nextInt (9);
    n.expressionGradient = r.nextInt ({ -2, 4 });
    n.expressionCCLane = r.nextInt ({ -2, 4 });
    // Braced initialisation evaluates its members left to right, so the position is drawn before
    // the colour. A function call with the same two arguments would leave that order open and
    // could change the pinned bytes.
    n.expressionGradientStops = randomList (r, 3, [] (juce::Random& rr) { return GradientStop { rr.nextFloat(), (uint32_t) rr.nextInt() }; });
    n.pitchPoints = randomList (r, 6, randomPitchPoint);
    n.pressurePoints = randomList (r, 3, randomAutomationPoint);
    n.slidePoints = randomList (r, 2, randomAutomationPoint);
    n.panPoints = randomList (r, 2, randomAutomationPoint);
    // One statement per field fixes the order of the draws. The point lists are drawn inside each
    // LFO, so their lengths also move everything that follows in the note.
    n.pitchLfos = randomList (r, 2, [] (juce::Random& rr) {
        PitchLfo lfo;
        lfo.startTime = oddDouble (rr);
        lfo.endPitch = oddDouble (rr);
        lfo.cycles = oddDouble (rr);
        lfo.tied = rr.nextBool();
        lfo.perpendicular = rr.nextBool();
        lfo.syncMode = rr.nextInt (3);
        lfo.keepEnd = rr.nextBool();
        lfo.startAnchor = rr.nextInt ({ -1, 3 });
        lfo.endAnchor = rr.nextInt ({ -1, 3 });
        lfo.shapePoints = randomList (rr, 3, randomPitchPoint);
        lfo.depthPoints = randomList (rr, 2, randomPitchPoint);
        lfo.speedPoints = randomList (rr, 2, randomPitchPoint);
        lfo.generatedPoints = randomList (rr, 5, randomPitchPoint);
        return lfo;
    });
    // Differs from the pitch LFOs in its generated points, which are automation points; the shape,
    // depth and speed lists are pitch points in both.
    n.expressionLfos = randomList (r, 2, [] (juce::Random& rr) {
        ExpressionLfo lfo;
        lfo.type = rr.nextInt (3);
        lfo.endValue = oddDouble (rr);
        lfo.depth = oddDouble (rr);
        lfo.startAnchor = rr.nextInt ({ -1, 3 });
        lfo.tied = rr.nextBool();
        lfo.perpendicular = rr.nextBool();
        lfo.keepEnd = rr.nextBool();
        lfo.shapePoints = randomList (rr, 2, randomPitchPoint);
        lfo.depthPoints = randomList (rr, 2, randomPitchPoint);
        lfo.speedPoints = randomList (rr, 1, randomPitchPoint);
        lfo.generatedPoints = randomList (rr, 4, randomAutomationPoint);
        return lfo;
    });
    // The switch is drawn apart from the settings, which are filled in either way, so the
    // comparisons also cover notes that carry chop values while the chop is off.
    n.chopOn = r.nextBool();
    n.chop.mode = r.nextInt ({ -1, 3 });
    n.chop.gap = oddDouble (r);
    n.chop.followCurve = r.nextBool();
    // Half the draws give the plain limits 0.0 and 1.0. The others are unrelated odd values, so
    // the start may lie past the end or be NaN.
    n.chop.rangeStart = r.nextBool() ? 0.0 : oddDouble (r);
    n.chop.rangeEnd = r.nextBool() ? 1.0 : oddDouble (r);
    n.chop.rangeStartAnchor = r.nextInt ({ -1, 2 });
    n.chop.rhythmLength = oddDouble (r);
    n.chop.speedEnv = randomList (r, 2, randomAutomationPoint);
    n.chop.velocityEnv = randomList (r, 2, randomAutomationPoint);
    n.chop.gapEnv = randomList (r, 2, randomAutomationPoint);
    n.chop.sliceTimes = randomList (r, 3, oddDouble);
    n.chop.rhythmRanges = randomList (r, 2, [] (juce::Random& rr) { return NoteData::ChopSettings::RhythmRange { oddDouble (rr), oddDouble (rr) }; });
    return n;
}

// One generator runs through all the notes, so a seed fixes the whole list and a larger count only
// appends to it. Every note depends on the draws of those before it.
std::vector<NoteData> randomNotes (int count, juce::int64 seed)
{
    juce::Random r (seed);
    std::vector<NoteData> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (randomNote (r));
    return notes;
}

juce::String hashOf (const juce::String& text)
{
    // The length is counted in UTF-8 bytes, not characters, and leaves out the terminating zero; a
    // character count would cut texts holding characters past ASCII.
    return sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** What the XML library itself writes for a double attribute. */
juce::String libraryText (double value)
{
    // Going through a real attribute asks the linked JUCE for its text, so the expected value is
    // never a copy of its formatting rules.
    juce::XmlElement e ("x");
    e.setAttribute ("v", value);
    return e.getStringAttribute ("v");
}
} // namespace

// Compares texts rather than values, which lets NaN and negative zero be checked like any other
// number. The random part stops at its first mismatch instead of reporting thousands of them.
TEST (XmlTextIdentity, DoublesAreWrittenExactlyAsTheXmlLibraryWritesThem)
{
    juce::Random r (0x0dd5);
    for (int i = 0; i < 200000; ++i)
    {
        const double v = oddDouble (r);
        xml::NumberText text (v);
        // Built from pointer and length, so the comparison does not rely on a terminator behind
        // the digits.
        const juce::String ours (text.data(), (size_t) text.size());
        if (ours != libraryText (v))
        {
            ADD_FAILURE() << "value " << juce::String (v, 20, true) << ": wrote " << ours << ", library " << libraryText (v);
            break;
        }
    }

    // Exactly halfway at the last place written (ties go to the even digit), the most digits
    // before the point and the fewest after it, in every band of places.
    for (const double v : { 123456.00048828125, 123456.00146484375, -123456.00146484375, 0.50000762939453125, 0.50002288818359375,
                            -0.50002288818359375, 21.0 / 2097152.0, 23.0 / 2097152.0, -23.0 / 2097152.0, 999999.9999999999,
                            -999999.9999999999, 999999.0000000001, 0.1000000000000001, 1.0000000000000002, 9.999999999999998,
                            0.09999999999999999, 1.00001e-5 + 1e-20, 0.00010000000000000002 })
    {
        // For example, 123456.00048828125 is a tie at ten places and keeps the even digit, ending
        // in 0004882812, while 123456.00146484375 ties after an odd 7 and goes up to 0014648438.
        xml::NumberText text (v);
        EXPECT_EQ (juce::String (text.data(), (size_t) text.size()), libraryText (v)) << juce::String (v, 20, true);
    }

    // The smallest int has no positive counterpart, so a conversion that simply negates its input
    // would overflow on it.
    for (const int v : { 0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min() })
    {
        xml::NumberText text (v);
        EXPECT_EQ (juce::String (text.data(), (size_t) text.size()), juce::String (v));
    }
}

TEST (XmlTextIdentity, NumbersReadBackAsTheXmlLibraryReadsThem)
{
    // Comparing bytes tells -0.0 from 0.0, which == would call equal. NaNs need the second test,
    // since two of them may differ in sign or payload and still both be right.
    const auto sameValue = [] (double a, double b) { return std::memcmp (&a, &b, sizeof a) == 0 || (std::isnan (a) && std::isnan (b)); };

    juce::Random r (0x7e57);
    for (int i = 0; i < 100000; ++i)
    {
        // The reference is the library's reading of the text, not the double it was written from,
        // so digits lost in writing do not count as a reading error.
        const auto text = libraryText (oddDouble (r));
        ASSERT_TRUE (sameValue (xml::readNumberText (text), text.getDoubleValue())) << text;
    }

    // Texts a file may hold that the writers never make; more than 18 significant digits are
    // cut by the library rather than rounded.
    const char* const odd[] = { "", "-", ".", ".5", "5.", "-.5", "+5", " 7.25", "7.25 ", "1e3", "1.5E-7", "0x10", "1.5.3", "nan", "-inf",
                                "00012.500", "-0", "-0.0", "12345678901234567890", "0.12345678901234567891",
                                "0.000000000000000000012345", "123456789.123456789", "99999999999999999999999.5", "1,5", "abc" };
    for (const auto* text : odd)
    {
        SCOPED_TRACE (text);
        // Even for an empty or meaningless text the expected value is whatever the library
        // returns. EXPECT lets the loop go on, so one run reports all the texts that differ.
        EXPECT_TRUE (sameValue (xml::readNumberText (text), juce::String (text).getDoubleValue()));
    }
}

TEST (XmlTextIdentity, ChildTagsStillMatchIgnoringCase)
{
    // Older readers matched child tags the way the XML library does, ignoring case, and a file
    // of other case reads without the library's debug assertion on such a match.
    const auto e = juce::parseXML ("<Note><pp t=\"0.5\" p=\"1.0\"/><lfo t0=\"0.25\"><gp t=\"0.5\" p=\"2.0\"/></lfo></Note>");
    // Created after the parse and before the read, so that it is in place when readNoteXml matches
    // the tags.
    const glimmerkey::test::JuceAssertionLog log;
    const auto note = readNoteXml (*e);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE (log.assertions().empty()) << log.assertions().front();
    // The size checks are ASSERTs because the lines after them index the lists; carrying on with
    // an empty list would read out of bounds.
    ASSERT_EQ (note.pitchPoints.size(), 1u);
    EXPECT_EQ (note.pitchPoints[0].pitch, 1.0);
    ASSERT_EQ (note.pitchLfos.size(), 1u);
    EXPECT_EQ (note.pitchLfos[0].startTime, 0.25);
    ASSERT_EQ (note.pitchLfos[0].generatedPoints.size(), 1u);
}

TEST (XmlTextIdentity, NotesDocumentAndNoteElementsKeepTheirBytes)
{
    // Both the count and the seed are part of the pinned digests below.
    const auto notes = randomNotes (300, 0x1dea);
    // The name and version hold quotes, markup and accented letters so that escaping is exercised,
    // and the tempo is negative zero. The 13 and 16 come back as the meter attribute "13/16".
    NotesDocumentInfo info { "0.9.10.1 \"beta\" <test> & more text to wrap the root", juce::String::fromUTF8 ("Verse \xc3\xa9t\xc3\xa9 & <B>"), -0.0, 13, 16 };
    const auto document = writeNotesDocument (notes, info);

    // The document is the XML library's text of the same tree, and its bytes are pinned.
    juce::XmlElement root ("GlimmerkeyNotes");
    // Attributes are written in the order they are set, so this sequence has to follow that of
    // writeNotesDocument.
    root.setAttribute ("format", "glimmerkey-notes/v1");
    root.setAttribute ("app_version", info.appVersion);
    root.setAttribute ("bpm", info.tempoBpm);
    root.setAttribute ("meter", "13/16");
    root.setAttribute ("pattern", info.patternName);
    root.setAttribute ("scope", "live");
    root.setAttribute ("note_count", (int) notes.size());
    root.addChildElement (writeNotesXml (notes).release());
    // Equality with the library shows that the two agree today; the digest on the next line also
    // catches a change that alters both alike, such as a different note attribute from
    // writeNotesXml.
    EXPECT_EQ (document, root.toString());
    EXPECT_EQ (hashOf (document), "41222be306d7ede697b0040cca46c724608d85761206ad16961d5c36b36bf255");
    // notesDocumentHash has to give the digest of exactly the text writeNotesDocument returns, so
    // the two must change together.
    EXPECT_EQ (notesDocumentHash (notes, info), hashOf (document));

    // The element tree handed to the saved state, as the host stores it.
    EXPECT_EQ (hashOf (writeNotesXml (notes)->toString (juce::XmlElement::TextFormat().singleLine())), "5da75aa2a80e680b5ec44348de3219d3fee03e2d1fdbd270237458ba0f822cd0");
}

TEST (XmlTextIdentity, PieceWiseSha256MatchesTheLibraryDigest)
{
    // Every length around the padding boundaries, fed in uneven pieces.
    juce::Random r (0x5a);
    juce::MemoryBlock data (3000);
    r.fillBitsRandomly (data.getData(), data.getSize());
    const auto* bytes = static_cast<const std::uint8_t*> (data.getData());

    // SHA-256 works on 64-byte blocks and its padding needs at least 9 bytes: 55 bytes still fit
    // one block, while 56 need a second. Trying each length below 300 crosses that edge in several
    // blocks.
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < 300; ++length)
        lengths.push_back (length);
    // A step of 37 shares no factor with 64, so these lengths leave every possible remainder in
    // the last block without trying all of them.
    for (std::size_t length = 300; length <= data.getSize(); length += 37)
        lengths.push_back (length);

    // Runs the same lengths with the constructor's flag on and off; both settings must give the
    // library's digest.
    for (const bool shaInstructions : { true, false })
    {
        for (const auto length : lengths)
        {
            Sha256 hash (shaInstructions);
            for (std::size_t at = 0; at < length;)
            {
                // A piece may be anything from 0 to 149 bytes, capped at what is left. A zero
                // piece leaves `at` where it is and the loop draws again, so an empty update must
                // not disturb the state. For length 0 the loop is skipped and finish() runs with
                // no input.
                const auto piece = std::min (length - at, (std::size_t) r.nextInt (150));
                hash.update (bytes + at, piece);
                at += piece;
            }
            const auto digest = hash.finish();
            const auto expected = juce::SHA256 (bytes, length).getRawData();
            ASSERT_EQ (0, std::memcmp (digest.data(), expected.getData(), 32)) << "length " << length << ", instructions " << shaInstructions;
        }
    }
}

TEST (XmlTextIdentity, ElementTreesWrittenThroughTheTextWriterMatchTheLibraryInBothLayouts)
{
    const juce::String unicode = juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9 \xe2\x99\xaa");
    const char* const documents[] = {
        "<Empty/>",
        "<A x=\"1\" y=\"two\"/>",
        "<A><B/><C k=\"v\"><D/></C></A>",
        ("<A long1=\"aaaaaaaaaaaaaaaaaaaa\" long2=\"bbbbbbbbbbbbbbbbbbbbbbbbb\" long3=\"cccccccccccccccccccc\" "
         "long4=\"dddddddddddddddddddd\" long5=\"eeeeeeeeeeeeeeeeeeee\"><B q=\"1\"/></A>"),
        "<A>just text</A>",
        "<A>text then <B>child</B> and more <C/></A>",
        "<A><B/>tail</A>",
        "<Root><Notes/><Other a=\"&lt;&amp;&gt;&quot;\"/></Root>",
    };
    // The list owns the trees, those parsed from text as well as the one built by hand below.
    std::vector<std::unique_ptr<juce::XmlElement>> trees;
    for (const auto* text : documents)
        trees.push_back (juce::parseXML (text));

    // Values that need escaping: markup, line breaks (entities in attributes, kept in text) and
    // characters past ASCII.
    auto escaped = std::make_unique<juce::XmlElement> ("Esc");
    escaped->setAttribute ("markup", "a<b>&\"c\"'d'");
    escaped->setAttribute ("lines", "one\ntwo\r\nthree\ttab");
    escaped->setAttribute ("unicode", unicode);
    escaped->addTextElement ("text <&> \"q\"\nline\r\n" + unicode);
    // An element straight after text exercises the rule that the indented layout puts no line
    // break there.
    escaped->addChildElement (new juce::XmlElement ("After"));
    trees.push_back (std::move (escaped));

    for (size_t i = 0; i < trees.size(); ++i)
    {
        // The hand-built tree comes after the parsed ones and has no source text, so an index past
        // the array gets a fixed label.
        SCOPED_TRACE (i < std::size (documents) ? juce::String (documents[i]) : juce::String ("escapes"));
        const auto& tree = *trees[i];
        ASSERT_NE (trees[i], nullptr);

        xml::XmlTextWriter single (xml::XmlTextWriter::Layout::singleLine);
        single.element (tree);
        EXPECT_EQ (single.toString(), tree.toString (juce::XmlElement::TextFormat().singleLine()));

        // After a text child the library's indented layout writes the next element with no
        // line break; mixed content keeps that too.
        xml::XmlTextWriter indented;
        indented.element (tree);
        EXPECT_EQ (indented.toString(), tree.toString());

        // Mirrored from a single-line writer, in one pass, each layout keeps its own bytes.
        xml::XmlTextWriter mirrored, source (xml::XmlTextWriter::Layout::singleLine);
        // Has to come before the element is written; the mirror is expected to hold the whole tree
        // from that single pass.
        source.mirrorTo (&mirrored);
        source.element (tree);
        EXPECT_EQ (mirrored.toString(), tree.toString());
        // Mirroring must not alter the source's own output either.
        EXPECT_EQ (source.toString(), single.toString());
    }
}

TEST (XmlTextIdentity, NotesStreamedIntoASingleLineDocumentMatchTheElementTree)
{
    const auto notes = randomNotes (200, 0x51e);
    juce::XmlElement root ("Root");
    root.setAttribute ("name", "with \"quotes\" & more");
    root.addChildElement (new juce::XmlElement ("Before"));
    root.addChildElement (writeNotesXml (notes).release());
    root.addChildElement (new juce::XmlElement ("After"));

    // The shell supplies only a name and attributes. openLike turns it into the start tag, the
    // children are then streamed in the same order as in `root`, and the notes never become an
    // element tree on this side.
    juce::XmlElement shell ("Root");
    shell.setAttribute ("name", "with \"quotes\" & more");
    xml::XmlTextWriter out (xml::XmlTextWriter::Layout::singleLine);
    out.openLike (shell);
    out.element (juce::XmlElement ("Before"));
    writeNotesXml (out, notes);
    out.element (juce::XmlElement ("After"));
    // Ends the element that openLike began; the expected text includes that end tag, so this must
    // precede toString().
    out.close();
    EXPECT_EQ (out.toString(), root.toString (juce::XmlElement::TextFormat().singleLine()));
}
