/*
 * Pins down how a note turns into XML and back: which values are written, which are left out
 * because they are near a default or have no effect, and how odd input is clamped or skipped. Most
 * tests build a note or a piece of XML, pass it through writeNoteXml and readNoteXml, and check
 * single fields. Where the exact form matters they also compare the written text, so attribute
 * order and number format are part of what is tested. Two tests cover the second route as well,
 * the text writer and the text reader, which must agree with the element tree.
 */
#include "model/NoteXml.h"
#include "model/NotesTextReader.h"
#include "model/XmlInput.h"
#include "model/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace glimmerkey::model;

namespace
{
// Names come out in the order the element holds them, so a comparison with a joined string fixes
// the order of the attributes as well as the set.
juce::StringArray attributeNames (const juce::XmlElement& e)
{
    juce::StringArray names;
    for (int i = 0; i < e.getNumAttributes(); ++i)
        names.add (e.getAttributeName (i));
    return names;
}

// The result is null when the text is not well formed, so a test that is unsure of its text checks
// the pointer before using it.
std::unique_ptr<juce::XmlElement> parse (const char* text)
{
    return juce::parseXML (juce::String (text));
}

// Handles and flags keep their defaults; a test that needs them sets them on the returned point.
PitchPoint pitchPoint (double t, double p)
{
    PitchPoint pp;
    pp.time = t;
    pp.pitch = p;
    return pp;
}

AutomationPoint autoPoint (double t, double v)
{
    AutomationPoint a;
    a.time = t;
    a.value = v;
    return a;
}

/** A note that sets every stored field to something other than its default. */
NoteData richNote()
{
    // Several values here depend on each other, because the writer drops settings that have no
    // effect. Changing one of them to its default can make others vanish from the round trip.
    NoteData n;
    n.noteNumber = 67;
    n.microPitch = 0.25;
    n.startBeat = 3.5;
    n.lengthBeats = 2.0;
    n.velocity = 90;
    n.groupId = 4;
    n.outputChannel = 3;
    n.releaseVelocity = 30;
    n.hasCustomColours = true;
    n.colourA = 0xff112233;
    n.colourB = 0xff445566;
    n.designDefault = true;
    n.ghosted = n.solo = n.pressureEdited = n.slideEdited = n.panEdited = true;
    n.lineWidth = 2.5f;
    n.opacity = 0.5f;
    n.hasPointColour = true;
    n.pointColour = 0xffabcdef;
    // The colour has to be set for the gradient, its stops and the CC lane below to be written;
    // with no expression colour they come back as their defaults.
    n.expressionColour = 3;
    n.expressionGradient = -1;
    n.expressionGradientStops = { { 0.0f, 0xff000000 }, { 1.0f, 0xffffffff } };
    n.expressionCCLane = 2;

    // The broken flag needs a handle that is not zero, or the writer leaves it out.
    auto bent = pitchPoint (0.5, 2.0);
    bent.handleInX = -0.1;
    bent.handleOutY = 0.3;
    bent.broken = true;
    // An end point at time 1 and pitch 0 could also be marked by the reader's rule for older
    // documents; here the flag is set in the note itself, so the written value and the read one
    // must both be true.
    auto end = pitchPoint (1.0, 0.0);
    end.original = true;
    n.pitchPoints = { pitchPoint (0.0, 0.0), bent, end };
    n.pressurePoints = { autoPoint (0.0, 0.2), autoPoint (1.0, 0.9) };
    n.slidePoints = { autoPoint (0.0, 0.4) };
    n.panPoints = { autoPoint (0.5, 0.6) };

    PitchLfo lfo;
    lfo.startTime = 0.0;
    lfo.endTime = 0.5;
    lfo.startPitch = 1.0;
    lfo.cycles = 3.0;
    lfo.depth = 0.5;
    lfo.tied = false;
    lfo.perpendicular = true;
    lfo.syncMode = 2;
    lfo.keepEnd = true;
    lfo.startAnchor = 0;
    lfo.endAnchor = 1;
    lfo.shapePoints = { pitchPoint (0.0, 0.0), pitchPoint (0.5, 1.0) };
    // Depth and speed points stay plain here, since a broken flag on them would not survive being
    // written.
    lfo.depthPoints = { pitchPoint (0.0, 1.0) };
    lfo.speedPoints = { pitchPoint (0.0, 2.0) };
    lfo.generatedPoints = { pitchPoint (0.0, 1.0), pitchPoint (0.25, 1.5) };
    n.pitchLfos = { lfo };

    ExpressionLfo expr;
    expr.type = 1;
    expr.startTime = 0.2;
    expr.endTime = 0.8;
    expr.startValue = 0.3;
    expr.startAnchor = 0;
    expr.endAnchor = -1;
    expr.generatedPoints = { autoPoint (0.2, 0.1), autoPoint (0.8, 0.9) };
    expr.shapePoints = { pitchPoint (0.0, 0.5) };
    n.expressionLfos = { expr };

    n.chopOn = true;
    // Mode 1 keeps the rhythm ranges, length and rate below; in mode 0 the writer drops them.
    n.chop.mode = 1;
    n.chop.slices = 6;
    n.chop.gap = 0.2;
    n.chop.followCurve = false;
    n.chop.speedEnv = { autoPoint (0.0, 1.5) };
    // The handle on this velocity point shows that the chop's envelopes carry more than time and
    // value.
    auto velocity = autoPoint (0.5, 0.7);
    velocity.handleOutX = 0.1;
    n.chop.velocityEnv = { velocity };
    n.chop.gapEnv = { autoPoint (0.0, 0.5), autoPoint (1.0, 1.0) };
    n.chop.sliceTimes = { 0.0, 0.5, 1.0 };
    n.chop.rhythmRanges = { { 0.0, 0.25 }, { 0.5, 0.75 } };
    n.chop.rhythmLength = 2.0;
    n.chop.rate = 0.5;
    n.chop.rangeStart = 0.0;
    n.chop.rangeEnd = 0.5;
    n.chop.rangeStartAnchor = 0;
    n.chop.rangeEndAnchor = 1;
    return n;
}

// Compares the fields that richNote sets on its pitch points, with exact equality, so numbers must
// come back from text as the same doubles. The size check comes first because the loop indexes
// both lists; when it fails it leaves this helper, not the test that called it.
void expectSamePoints (const std::vector<PitchPoint>& a, const std::vector<PitchPoint>& b)
{
    ASSERT_EQ (a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ (a[i].time, b[i].time);
        EXPECT_EQ (a[i].pitch, b[i].pitch);
        EXPECT_EQ (a[i].handleInX, b[i].handleInX);
        EXPECT_EQ (a[i].handleOutY, b[i].handleOutY);
        EXPECT_EQ (a[i].broken, b[i].broken);
        EXPECT_EQ (a[i].original, b[i].original);
    }
}
} // namespace

// The order of the names counts too. Start is written although it is zero, and as "0.0", so a
// whole number keeps its decimal point.
TEST (NoteXml, ADefaultNoteWritesOnlyItsFiveCoreAttributes)
{
    const auto e = writeNoteXml (NoteData {});
    EXPECT_EQ (attributeNames (*e).joinIntoString (","), "nn,start,len,vel,relVel");
    EXPECT_EQ (e->getNumChildElements(), 0);
    EXPECT_EQ (e->getStringAttribute ("start"), "0.0");
}

TEST (NoteXml, EveryStoredFieldSurvivesARoundTrip)
{
    // The fields are checked against literal values, which also catches a change in richNote. The
    // comparison of the two written elements at the end catches a loss in the reader for fields
    // without a check of their own, since the second element would then lack them.
    const auto original = richNote();
    const auto e = writeNoteXml (original);
    const auto back = readNoteXml (*e);

    EXPECT_EQ (back.noteNumber, 67);
    EXPECT_EQ (back.microPitch, 0.25);
    EXPECT_EQ (back.startBeat, 3.5);
    EXPECT_EQ (back.lengthBeats, 2.0);
    EXPECT_EQ (back.velocity, 90);
    EXPECT_EQ (back.groupId, 4);
    EXPECT_EQ (back.outputChannel, 3);
    EXPECT_EQ (back.releaseVelocity, 30);
    EXPECT_TRUE (back.hasCustomColours && back.designDefault && back.ghosted && back.solo);
    EXPECT_TRUE (back.pressureEdited && back.slideEdited && back.panEdited);
    EXPECT_EQ (back.colourA, 0xff112233u);
    EXPECT_EQ (back.colourB, 0xff445566u);
    EXPECT_EQ (back.lineWidth, 2.5f);
    EXPECT_EQ (back.opacity, 0.5f);
    EXPECT_EQ (back.pointColour, 0xffabcdefu);
    EXPECT_EQ (back.expressionColour, 3u);
    EXPECT_EQ (back.expressionGradient, -1);
    EXPECT_EQ (back.expressionCCLane, 2);
    // Size checks that guard an index are assertions: they end the test before an element that
    // does not exist is touched.
    ASSERT_EQ (back.expressionGradientStops.size(), 2u);
    EXPECT_EQ (back.expressionGradientStops[1].colour, 0xffffffffu);
    expectSamePoints (back.pitchPoints, original.pitchPoints);
    EXPECT_EQ (back.pressurePoints.size(), 2u);
    EXPECT_EQ (back.panPoints[0].value, 0.6);

    ASSERT_EQ (back.pitchLfos.size(), 1u);
    const auto& lfo = back.pitchLfos[0];
    EXPECT_FALSE (lfo.tied);
    EXPECT_TRUE (lfo.perpendicular && lfo.keepEnd);
    EXPECT_EQ (lfo.syncMode, 2);
    EXPECT_EQ (lfo.cycles, 3.0);
    EXPECT_EQ (lfo.startAnchor, 0);
    EXPECT_EQ (lfo.endAnchor, 1);
    expectSamePoints (lfo.shapePoints, original.pitchLfos[0].shapePoints);
    expectSamePoints (lfo.generatedPoints, original.pitchLfos[0].generatedPoints);
    EXPECT_EQ (lfo.speedPoints[0].pitch, 2.0);

    ASSERT_EQ (back.expressionLfos.size(), 1u);
    EXPECT_EQ (back.expressionLfos[0].type, 1);
    EXPECT_EQ (back.expressionLfos[0].startAnchor, 0);
    EXPECT_EQ (back.expressionLfos[0].generatedPoints.size(), 2u);

    ASSERT_TRUE (back.chopOn);
    EXPECT_EQ (back.chop.mode, 1);
    EXPECT_EQ (back.chop.slices, 6);
    EXPECT_FALSE (back.chop.followCurve);
    EXPECT_EQ (back.chop.speedEnv[0].value, 1.5);
    EXPECT_EQ (back.chop.velocityEnv[0].handleOutX, 0.1);
    EXPECT_EQ (back.chop.sliceTimes.size(), 3u);
    EXPECT_EQ (back.chop.rhythmRanges.size(), 2u);
    EXPECT_EQ (back.chop.rhythmLength, 2.0);
    EXPECT_EQ (back.chop.rate, 0.5);
    EXPECT_EQ (back.chop.rangeEnd, 0.5);

    // Writing what was read gives the same element.
    EXPECT_EQ (writeNoteXml (back)->toString(), e->toString());
}

// Each row reads one short element and tests the result. Out of range values are not treated
// alike: some move to the nearest limit, some fall back to the default.
TEST (NoteXml, ReaderClampsOutsideValues)
{
    struct Case
    {
        const char* xml;
        // Each row has its own test on the note, since the rows look at different fields.
        std::function<bool (const NoteData&)> check;
    };
    // Channel 20 becomes 15 and -3 becomes 0, but expression colour 9 becomes 0 rather than a
    // nearest valid colour. A length of 0 rises to 1/64 beat, while one that is not a finite
    // number takes the default of 1. A chop range given as 0.9 to 0.1 is swapped into order. In
    // the last row the times 3 and -1 are clamped to 1 and 0 and then sorted, so the second point
    // in the text comes first.
    const Case cases[] = {
        { R"(<Note och="20"/>)", [] (const NoteData& n) { return n.outputChannel == 15; } },
        { R"(<Note och="-3"/>)", [] (const NoteData& n) { return n.outputChannel == 0; } },
        { R"(<Note nn="300" vel="0" relVel="900"/>)", [] (const NoteData& n) { return n.noteNumber == 127 && n.velocity == 1 && n.releaseVelocity == 127; } },
        { R"(<Note nn="-4" vel="400"/>)", [] (const NoteData& n) { return n.noteNumber == 0 && n.velocity == 127; } },
        { R"(<Note start="-2" len="0" mp="3"/>)", [] (const NoteData& n) { return n.startBeat == 0.0 && n.lengthBeats == 1.0 / 64.0 && n.microPitch == 0.5; } },
        { R"(<Note len="nan" start="inf"/>)", [] (const NoteData& n) { return n.lengthBeats == 1.0 && n.startBeat == 0.0; } },
        { R"(<Note exprCol="9" exprGrad="4" exprCCLane="3"/>)", [] (const NoteData& n) { return n.expressionColour == 0 && n.expressionGradient == 0 && n.expressionCCLane == -1; } },
        { R"(<Note><LFO sa="7"/></Note>)", [] (const NoteData& n) { return n.pitchLfos[0].syncMode == 2; } },
        { R"(<Note colB="5"/>)", [] (const NoteData& n) { return ! n.hasCustomColours && n.colourB == 0xff16a34a; } },
        { R"(<Note opac="0.9995"/>)", [] (const NoteData& n) { return n.opacity == 0.9995f; } },
        { R"(<Note sgrp="2147483647"/>)", [] (const NoteData& n) { return n.groupId == 1 << 30; } },
        { R"(<Note sgrp="-7"/>)", [] (const NoteData& n) { return n.groupId == 0; } },
        { R"(<Note sgrp="12"/>)", [] (const NoteData& n) { return n.groupId == 12; } },
        { R"(<Note><Chop rs="0.9" re="0.1"/></Note>)", [] (const NoteData& n) { return n.chop.rangeStart == 0.1 && n.chop.rangeEnd == 0.9; } },
        { R"(<Note><Chop rs="-1" re="7"/></Note>)", [] (const NoteData& n) { return n.chop.rangeStart == 0.0 && n.chop.rangeEnd == 1.0; } },
        { R"(<Note><PressP t="3" v="2"/><PressP t="-1" v="-1"/></Note>)",
          [] (const NoteData& n) { return n.pressurePoints[0].time == 0.0 && n.pressurePoints[0].value == 0.0 && n.pressurePoints[1].time == 1.0 && n.pressurePoints[1].value == 1.0; } },
    };
    for (const auto& c : cases)
    {
        // The XML of the row doubles as its label in a failure message.
        SCOPED_TRACE (c.xml);
        const auto e = parse (c.xml);
        ASSERT_NE (e, nullptr);
        EXPECT_TRUE (c.check (readNoteXml (*e)));
    }
}

TEST (NoteXml, WriteRulesDropValuesNearTheirDefaults)
{
    // Opacity 0.9985 is 0.0015 below full and is written; 0.9995 is 0.0005 below and is dropped,
    // so it reads back as 1. The reader itself does not round: given 0.9995 in the text, it keeps
    // it.
    NoteData n;
    n.opacity = 0.9985f;
    EXPECT_TRUE (writeNoteXml (n)->hasAttribute ("opac"));
    n.opacity = 0.9995f;
    EXPECT_FALSE (writeNoteXml (n)->hasAttribute ("opac"));
    EXPECT_EQ (readNoteXml (*writeNoteXml (n)).opacity, 1.0f);

    // Handles of zero write neither the handles nor "broken".
    auto broken = pitchPoint (0.5, 1.0);
    broken.broken = true;
    n.pitchPoints = { broken };
    // The note still has the near-full opacity from above, which does not matter here, as only the
    // point's own attributes are looked at.
    const auto e = writeNoteXml (n);
    EXPECT_EQ (attributeNames (*e->getChildByName ("PP")).joinIntoString (","), "t,p");
    EXPECT_FALSE (readNoteXml (*e).pitchPoints[0].broken);

    // Expression settings need an expression colour.
    NoteData quiet;
    // These three settings differ from their defaults, so finding the defaults after the round
    // trip shows that they were left out.
    quiet.expressionGradientStops = { { 0.5f, 0xff00ff00 } };
    quiet.expressionGradient = 2;
    quiet.expressionCCLane = 4;
    const auto q = readNoteXml (*writeNoteXml (quiet));
    EXPECT_TRUE (q.expressionGradientStops.empty());
    EXPECT_EQ (q.expressionGradient, 0);
    EXPECT_EQ (q.expressionCCLane, -1);

    // A chop in mode 0 drops its rhythm settings; a range start near 0 is not written.
    NoteData chopped;
    chopped.chopOn = true;
    chopped.chop.rhythmRanges = { { 0.0, 0.5 } };
    chopped.chop.rhythmLength = 8.0;
    // A range start of 0.0005 is close enough to 0 to be dropped, and comes back as exactly 0.
    chopped.chop.rangeStart = 0.0005;
    const auto c = writeNoteXml (chopped);
    const auto* chop = c->getChildByName ("Chop");
    EXPECT_FALSE (chop->hasAttribute ("rlen") || chop->hasAttribute ("rrate") || chop->hasAttribute ("rs"));
    EXPECT_EQ (chop->getChildByName ("CRG"), nullptr);
    const auto cb = readNoteXml (*c);
    // The length of 8 was not written, so the reader supplies its default of 4.
    EXPECT_EQ (cb.chop.rhythmLength, 4.0);
    EXPECT_TRUE (cb.chop.rhythmRanges.empty());
    EXPECT_EQ (cb.chop.rangeStart, 0.0);

    // Depth and speed points of a pitch LFO lose their broken flag.
    NoteData withLfo;
    PitchLfo lfo;
    // The same point goes into the depth and the shape list, so a difference afterwards comes from
    // the list and not from the point. Its handle is set because a broken flag without handles
    // would be dropped in either list.
    auto depth = pitchPoint (0.0, 1.0);
    depth.handleInX = 0.1;
    depth.broken = true;
    lfo.depthPoints = { depth };
    lfo.shapePoints = { depth };
    withLfo.pitchLfos = { lfo };
    const auto l = readNoteXml (*writeNoteXml (withLfo));
    EXPECT_FALSE (l.pitchLfos[0].depthPoints[0].broken);
    EXPECT_TRUE (l.pitchLfos[0].shapePoints[0].broken);
}

TEST (NoteXml, PitchPointsAreSortedAndLegacyEndPointsMarked)
{
    // The later point comes first in the text, so the order of the result shows the sort.
    const auto sorted = readNoteXml (*parse (R"(<Note><PP t="0.8" p="1"/><PP t="0.2" p="2"/></Note>)"));
    ASSERT_EQ (sorted.pitchPoints.size(), 2u);
    EXPECT_EQ (sorted.pitchPoints[0].time, 0.2);

    // Neither text carries a flag. The last point at time 1 and pitch 0 is marked when the curve
    // starts away from the note's pitch, here at 2, but not when the whole curve lies at 0.
    const auto legacy = readNoteXml (*parse (R"(<Note><PP t="0" p="2"/><PP t="1" p="0"/></Note>)"));
    EXPECT_TRUE (legacy.pitchPoints.back().original);

    const auto flat = readNoteXml (*parse (R"(<Note><PP t="0" p="0"/><PP t="1" p="0"/></Note>)"));
    EXPECT_FALSE (flat.pitchPoints.back().original);
}

TEST (NoteXml, ACurveEndingOnALegacyLookingPointReadsBackAsItWasWrittenInEveryWriter)
{
    // A user's ramp down to the note's pitch at its end (Quick Ramp on a short note) looks like
    // the unmarked end point of older documents: written now, it says it is none, and reads back
    // unflagged, in the element tree and the text the hashed document is made of.
    NoteData ramp;
    ramp.lengthBeats = 0.25;
    ramp.pitchPoints = { { 0.0, 0.0 }, { 0.5, -1.5 }, { 1.0, 0.0 } };
    // The two notes differ in a single flag, so whatever the writers do differently for them comes
    // from that flag.
    NoteData marked = ramp;
    marked.pitchPoints.back().original = true;
    for (const auto* note : { &ramp, &marked })
    {
        SCOPED_TRACE (note->pitchPoints.back().original ? "the end point marked" : "a user's own end point");
        // Reading alone cannot tell the two apart by shape, since both end at time 1 and pitch 0
        // after a bend to -1.5; the written flag has to decide.
        const auto once = readNoteXml (*writeNoteXml (*note));
        ASSERT_EQ (once.pitchPoints.size(), 3u);
        EXPECT_EQ (once.pitchPoints.back().original, note->pitchPoints.back().original);
        EXPECT_EQ (writeNoteXml (once)->toString(), writeNoteXml (*note)->toString()) << "a second save writes what the first did";

        // The text writer is a separate overload of writeNoteXml, so it could lose the flag even
        // when the element tree keeps it.
        xml::XmlTextWriter text;
        writeNoteXml (text, *note);
        const auto fromText = readNoteXml (*parse (text.toString().toRawUTF8()));
        EXPECT_EQ (fromText.pitchPoints.back().original, note->pitchPoints.back().original);
    }

    // A curve the older rule never reads (its end bends away) writes no flag it does not hold.
    NoteData bent;
    bent.pitchPoints = { { 0.0, 0.0 }, { 1.0, 2.0 } };
    EXPECT_FALSE (writeNoteXml (bent)->toString().contains ("org")) << writeNoteXml (bent)->toString();
}

TEST (NoteXml, UnknownChildrenAreSkippedAndTagsNotChecked)
{
    // The root is read as a note whatever its tag, and Junk adds nothing. The id stays 0 because
    // the text gives none.
    const auto n = readNoteXml (*parse (R"(<Whatever nn="61"><Junk/><PP t="0.5" p="1"/><PanP t="0.5" v="0.25"/></Whatever>)"));
    EXPECT_EQ (n.noteNumber, 61);
    EXPECT_EQ (n.pitchPoints.size(), 1u);
    EXPECT_EQ (n.panPoints[0].value, 0.25);
    EXPECT_EQ (n.id, 0);
}

TEST (NoteXml, EveryChildOfAManyChildNoteIsReadAsItsKind)
{
    // Hundreds of children of every kind, mixed with unknown ones: far more than a reader keeps
    // in mind from its first walk over them, so the later ones are told apart again.
    constexpr int perKind = 60;
    std::string text = "<Note nn=\"60\">";
    std::string lfo = "<LFO t0=\"0\" t1=\"1\">";
    for (int i = 0; i < perKind; ++i)
    {
        // Sixty-fourths need at most six decimals (1/64 = 0.015625) and the 128ths below at most
        // seven (1/128 = 0.0078125). The text thus holds the exact value, and the checks can use
        // plain equality.
        const auto t = juce::String (i / 64.0, 6).toStdString(); // exact in six decimals
        const auto v = juce::String (i / 128.0, 7).toStdString();
        text += "<PP t=\"" + t + "\" p=\"" + std::to_string (i) + "\"/><Junk/>";
        text += "<PressP t=\"" + t + "\" v=\"" + v + "\"/><SlideP t=\"" + t + "\" v=\"" + v + "\"/>";
        text += "<PanP t=\"" + t + "\" v=\"" + v + "\"/><ExprGS p=\"0.5\" c=\"1\"/>";
        // Shape points count downwards and the note's own pitch points upwards, so points that
        // land in the wrong list show up by their sign.
        lfo += "<SP t=\"" + t + "\" p=\"" + std::to_string (-i) + "\"/><Junk/><DP t=\"" + t + "\" p=\"1\"/>";
    }
    // The LFO goes last, behind 360 other children, so it is among those met late in the walk.
    text += lfo + "</LFO></Note>";

    const auto tree = parse (text.c_str());
    ASSERT_NE (tree, nullptr);
    // The root of this text is the note itself, with no Notes element around it, and it comes back
    // as a list of one.
    const auto fromText = readNotesText (text.data(), text.size(), 10, xml::maxElementNesting);
    ASSERT_TRUE (fromText.has_value());
    ASSERT_EQ (fromText->size(), 1u);

    // Both readings go through the same checks, so the two readers are held to the same result and
    // not merely to each other.
    const struct
    {
        const char* reader;
        NoteData note;
    } readings[] = { { "element tree", readNoteXml (*tree) }, { "text", fromText->front() } };
    for (const auto& r : readings)
    {
        SCOPED_TRACE (r.reader);
        const auto& n = r.note;
        ASSERT_EQ (n.pitchPoints.size(), (size_t) perKind);
        ASSERT_EQ (n.pressurePoints.size(), (size_t) perKind);
        ASSERT_EQ (n.slidePoints.size(), (size_t) perKind);
        ASSERT_EQ (n.panPoints.size(), (size_t) perKind);
        EXPECT_TRUE (n.expressionGradientStops.empty()); // kept only with an expression colour
        ASSERT_EQ (n.pitchLfos.size(), 1u);
        ASSERT_EQ (n.pitchLfos[0].shapePoints.size(), (size_t) perKind);
        ASSERT_EQ (n.pitchLfos[0].depthPoints.size(), (size_t) perKind);
        for (int i = 0; i < perKind; ++i)
        {
            SCOPED_TRACE (i);
            // Values grow with the index, so a lost, doubled or swapped point is found at its
            // place.
            EXPECT_EQ (n.pitchPoints[(size_t) i].pitch, i);
            EXPECT_EQ (n.pressurePoints[(size_t) i].value, i / 128.0);
            EXPECT_EQ (n.slidePoints[(size_t) i].value, i / 128.0);
            EXPECT_EQ (n.panPoints[(size_t) i].value, i / 128.0);
            EXPECT_EQ (n.pitchLfos[0].shapePoints[(size_t) i].pitch, -i);
            EXPECT_EQ (n.pitchLfos[0].depthPoints[(size_t) i].pitch, 1.0);
        }
    }
}
