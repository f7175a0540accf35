/*
 * Feeds generated and damaged XML to the model's readers and checks the values they hand back. One
 * test builds random element trees, the other serialises a valid arrangement, note and state list
 * and then corrupts the text before parsing it. Both pass their elements to readEverything, which
 * runs the note, lane, state and arrangement readers and applies the range checks. The checks are
 * fatal assertions inside helpers, so the tests look at HasFatalFailure after a round and stop at
 * the first bad document.
 */
#include "model/ArrangementXml.h"
#include "model/CCLaneXml.h"
#include "model/NoteSequence.h"
#include "model/NoteXml.h"
#include "model/XmlInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace glimmerkey::model;

// Random and mutated documents through every model reader. The readers must never crash, never
// trip the sanitisers and always hand back values inside their documented ranges. The run is
// seeded and bounded; GK_FUZZ_ITERATIONS makes it longer.

namespace
{
// An unset or empty variable gives 1500 rounds. Text with no leading number reads as 0 and, like a
// negative number, is raised to 1, so a loop runs at least once.
int iterations()
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("GK_FUZZ_ITERATIONS", {});
    return text.isNotEmpty() ? juce::jmax (1, text.getIntValue()) : 1500;
}

// Tags and attributes are drawn independently, so an element can carry attributes that belong to a
// quite different tag, and tags can nest in any order.
const char* const tags[] = { "Note", "Notes", "PP", "PressP", "SlideP", "PanP", "LFO", "ExprLFO", "Chop", "SP", "DP", "EP", "GP",
                             "ESP", "EDP", "EEP", "EAP", "CSP", "CVP", "CGP", "CSlice", "CRG", "ExprGS", "CCLane", "CCLanes", "CCP",
                             "CCLFO", "CDP", "CEP", "States", "State", "Arrangement", "Pattern", "Track", "Clip", "Take", "Cue",
                             "Marker", "Junk" };
const char* const attributes[] = { "nn", "mp", "start", "len", "vel", "sgrp", "och", "relVel", "colA", "colB", "desDef", "ghosted",
                                    "lineW", "opac", "ptCol", "exprCol", "exprGrad", "exprCCLane", "t", "p", "v", "hix", "hiy", "hox",
                                    "hoy", "broken", "org", "t0", "t1", "p0", "p1", "v0", "v1", "cy", "dp", "tied", "perp", "sa", "xe",
                                    "ai0", "ai1", "type", "mode", "slices", "gap", "curve", "rs", "re", "ra0", "ra1", "rlen", "rrate",
                                    "s", "e", "c", "id", "cc", "ch", "name", "color", "defVal", "current", "next", "fmt", "nextPat",
                                    "nextClip", "nextTrack", "armed", "col", "trig", "adopt", "mute", "solo", "kind", "pat", "patOff",
                                    "loop", "muted", "srcPat", "idx", "arm", "rel", "beat", "tsn", "tsd" };
// Covers what number parsing tends to trip over: non-finite values, doubles near the limit, the
// edges of 32-bit integers, a denormal, negative zero, and text that is empty or not a number.
const char* const oddValues[] = { "nan", "-nan", "inf", "-inf", "1e308", "-1e308", "2147483647", "-2147483648", "99999999999",
                                  "", "abc", "0x10", "1.5.3", "-0", "1e-320", "4294967295", "-1127", "-1000", "128" };

// Taking the array by reference lets N be deduced, so the index stays in range when a list grows.
template <size_t N>
const char* pick (juce::Random& r, const char* const (&list)[N])
{
    return list[(size_t) r.nextInt ((int) N)];
}

juce::String randomValue (juce::Random& r)
{
    switch (r.nextInt (4))
    {
        case 0: return pick (r, oddValues);
        // The end of the range is exclusive, giving -3 to 139: the values 0 to 127 and a little on
        // both sides.
        case 1: return juce::String (r.nextInt ({ -3, 140 }));
        // Gives fractions from -1 up to 3, so many fall outside 0..1.
        case 2: return juce::String (r.nextDouble() * 4.0 - 1.0);
        default: return juce::String ((r.nextDouble() - 0.5) * 1.0e6);
    }
}

std::unique_ptr<juce::XmlElement> randomElement (juce::Random& r, int depth)
{
    auto e = std::make_unique<juce::XmlElement> (pick (r, tags));
    // At most five attributes are set. Drawing a name twice overwrites the earlier value.
    for (int i = r.nextInt (6); --i >= 0;)
        e->setAttribute (pick (r, attributes), randomValue (r));
    // The depth limit ends the recursion: the root gets up to 11 children, elements at depths 1 to
    // 3 up to 4, and those at depth 4 none. The parent takes ownership of the released child.
    if (depth < 4)
        for (int i = r.nextInt (depth == 0 ? 12 : 5); --i >= 0;)
            e->addChildElement (randomElement (r, depth + 1).release());
    return e;
}

juce::String mutate (juce::Random& r, juce::String text)
{
    // Applies one to six changes. The loop stops once the text is empty, since nextInt needs a
    // positive limit to pick a position.
    for (int m = 1 + r.nextInt (6); --m >= 0 && text.isNotEmpty();)
    {
        const int at = r.nextInt (text.length());
        switch (r.nextInt (4))
        {
            // Cuts out one to eight characters. The other cases insert a random value, repeat a
            // stretch of up to 199 characters, or overwrite one character with ASCII 32 to 121.
            case 0: text = text.substring (0, at) + text.substring (at + 1 + r.nextInt (8)); break;
            case 1: text = text.substring (0, at) + randomValue (r) + text.substring (at); break;
            case 2: text = text.substring (0, at) + text.substring (at, at + r.nextInt (200)) + text.substring (at); break;
            default: text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (32 + r.nextInt (90)))); break;
        }
    }
    return text;
}

// NaN fails both comparisons, so it is rejected without a separate test.
bool inUnit (double v) { return v >= 0.0 && v <= 1.0; }

// A failed assertion leaves this function but not its caller, so readEverything carries on with
// its other checks.
void checkNote (const NoteData& n)
{
    ASSERT_TRUE (n.noteNumber >= 0 && n.noteNumber <= 127);
    ASSERT_TRUE (n.velocity >= 1 && n.velocity <= 127);
    ASSERT_TRUE (n.releaseVelocity >= 0 && n.releaseVelocity <= 127);
    ASSERT_TRUE (n.outputChannel >= 0 && n.outputChannel <= 15);
    ASSERT_TRUE (n.microPitch >= -0.5 && n.microPitch <= 0.5);
    ASSERT_TRUE (std::isfinite (n.startBeat) && n.startBeat >= 0.0);
    ASSERT_TRUE (std::isfinite (n.lengthBeats) && n.lengthBeats >= NoteData::minimumLength);
    ASSERT_TRUE (n.expressionColour <= 7);
    // Equal neighbouring times are allowed. Only a step backwards fails.
    for (size_t i = 0; i < n.pitchPoints.size(); ++i)
    {
        ASSERT_TRUE (inUnit (n.pitchPoints[i].time));
        ASSERT_TRUE (std::isfinite (n.pitchPoints[i].pitch));
        if (i > 0)
        {
            ASSERT_LE (n.pitchPoints[i - 1].time, n.pitchPoints[i].time);
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        for (const auto& p : n.expressionCurve (kind))
            ASSERT_TRUE (inUnit (p.time) && inUnit (p.value));
    for (const auto& lfo : n.pitchLfos)
    {
        ASSERT_TRUE (inUnit (lfo.startTime) && inUnit (lfo.endTime) && lfo.startTime <= lfo.endTime);
        ASSERT_TRUE (lfo.syncMode >= 0 && lfo.syncMode <= 2);
        // A negative start anchor refers to no point, so it is exempt. With three pitch points the
        // highest valid anchor is 2.
        if (lfo.startAnchor >= 0)
        {
            ASSERT_LT (lfo.startAnchor, (int) n.pitchPoints.size());
        }
    }
    for (const auto& lfo : n.expressionLfos)
        ASSERT_TRUE (lfo.type >= 0 && lfo.type <= 2);
    ASSERT_TRUE (inUnit (n.chop.rangeStart) && inUnit (n.chop.rangeEnd) && n.chop.rangeStart <= n.chop.rangeEnd);
    ASSERT_TRUE (inUnit (n.chop.gap));
    for (const double t : n.chop.sliceTimes)
        ASSERT_TRUE (inUnit (t));
}

void checkLane (const CCAutomationLane& lane)
{
    ASSERT_TRUE (isValidLaneController (lane.controller));
    ASSERT_TRUE (inUnit (lane.defaultValue));
    ASSERT_GT (lane.laneId, 0);
    // Lane times have no upper bound here, unlike the 0..1 times of note curves: the seed lane
    // below has a point at 4.0.
    for (size_t i = 0; i < lane.points.size(); ++i)
    {
        ASSERT_TRUE (lane.points[i].time >= 0.0 && inUnit (lane.points[i].value));
        if (i > 0)
        {
            ASSERT_LE (lane.points[i - 1].time, lane.points[i].time);
        }
    }
    for (const auto& lfo : lane.lfos)
    {
        // The cast to int matters: compared with an unsigned size, an anchor of -1 would turn into
        // a huge number and fail. With no points, a negative anchor is the one kind that passes.
        ASSERT_LT (lfo.startAnchor, (int) lane.points.size());
        ASSERT_LT (lfo.endAnchor, (int) lane.points.size());
    }
}

/** Runs one element through every reader and checks what comes back. */
void readEverything (const juce::XmlElement& e)
{
    checkNote (readNoteXml (e));

    for (const auto& lane : readCCLanesXml (e))
        checkLane (lane);

    NoteSequence seq;
    seq.readStates (&e);
    const auto states = seq.getStates();
    ASSERT_LE (states->size(), (size_t) NoteSequence::maxStates);
    // insert().second is false for an id already seen, which is how duplicates are caught here and
    // in the arrangement checks below.
    std::set<int> stateIds;
    for (const auto& s : *states)
    {
        ASSERT_GT (s.id, 0);
        ASSERT_TRUE (stateIds.insert (s.id).second);
        for (const auto& n : *s.notes)
            checkNote (n);
    }

    // The checks describe the arrangement after both calls, so they cover what the reader and
    // ensureArrangement produce together.
    auto main = std::make_shared<NoteSequence>();
    Arrangement arr;
    readArrangementXml (arr, e, main);
    ensureArrangement (arr, main);
    // Ids must be unique within their own kind. Clip ids share one set across the tracks, so two
    // tracks may not hold the same clip id.
    std::set<int> patternIds, clipIds, trackIds;
    for (const auto& p : arr.patterns())
    {
        ASSERT_TRUE (patternIds.insert (p->id).second);
        ASSERT_GE (p->length, 0.25);
        ASSERT_NE (p->sequence(), nullptr);
    }
    for (const auto& t : arr.tracks())
    {
        ASSERT_TRUE (trackIds.insert (t.id).second);
        for (const auto& c : t.clips)
        {
            ASSERT_TRUE (clipIds.insert (c.id).second);
            ASSERT_GE (c.length, 0.25);
            ASSERT_TRUE (c.kind == 0 || c.kind == 1);
        }
    }
    ASSERT_GE (arr.nextPatternId(), 1);
}

/** Wraps a random tree so that each reader finds what it looks for at its own level. */
std::unique_ptr<juce::XmlElement> wrapped (std::unique_ptr<juce::XmlElement> e, const char* tag)
{
    auto outer = std::make_unique<juce::XmlElement> (tag);
    outer->addChildElement (e.release());
    return outer;
}
} // namespace

TEST (ModelXmlFuzz, RandomDocumentsNeverBreakTheReaders)
{
    // The seed is fixed, so a failing round can be repeated, but the generator's state carries
    // over: reaching round i means running the ones before it.
    juce::Random r (0x5eed1234);
    for (int i = 0; i < iterations(); ++i)
    {
        SCOPED_TRACE (i);
        auto e = randomElement (r, 0);
        // The bare tree is read first, because wrapping it moves it out of e.
        readEverything (*e);
        readEverything (*wrapped (std::move (e), r.nextBool() ? "Arrangement" : "States"));
        if (HasFatalFailure())
            return;
    }
}

TEST (ModelXmlFuzz, MutatedDocumentsNeverBreakTheReaders)
{
    // Seeds: a rich arrangement with notes, lanes and states.
    auto main = std::make_shared<NoteSequence>();
    // The seed has to be a valid document with many features in use, so that a small change to its
    // text still reaches deep into the readers.
    Arrangement arr;
    arr.reset (16.0);
    auto& p = arr.addPattern ("Seed", 8.0);
    NoteData n;
    n.chopOn = true;
    n.chop.mode = 1;
    n.chop.rhythmRanges = { { 0.0, 0.5 } };
    n.pitchPoints.resize (3);
    n.pitchPoints[1].time = 0.5;
    n.pitchPoints[1].pitch = 2.0;
    n.pitchPoints[2].time = 1.0;
    PitchLfo lfo;
    // Anchors 0 and 2 are the first and last of the three pitch points above.
    lfo.startAnchor = 0;
    lfo.endAnchor = 2;
    lfo.shapePoints.resize (2);
    n.pitchLfos = { lfo };
    ExpressionLfo expr;
    expr.generatedPoints.resize (2);
    n.expressionLfos = { expr };
    n.expressionColour = 2;
    n.expressionGradientStops = { { 0.5f, 0xff00ff00 } };
    p.sequence()->addNote (n);
    const int lane = p.sequence()->addCCLane (1, "Mod");
    p.sequence()->setCCLanePoints (lane, { AutomationPoint { 0.0, 0.2, 0, 0, 0.1, 0, false }, AutomationPoint { 4.0, 0.8, 0, 0, 0, 0, false } });
    p.sequence()->changeCCLane (lane, [] (CCAutomationLane& l) { l.lfos.push_back (CCLaneLfo {}); });
    // The arguments (1, n) build a list holding one copy of n.
    NoteSequence::StateList states;
    states.push_back ({ 1, "A", std::make_shared<const NoteSequence::NoteList> (1, n), nullptr, true });
    p.sequence()->setStates (states, 1, 2);
    auto* clip = arr.addClip (arr.tracks()[0], p.id, 0.0, 8.0);
    clip->hasTake = true;
    clip->takeCues = { { 1, 0.5, 1.0, 36, 10, 100 } };
    arr.addMarker ({ 4.0, "M", 3, 4 });

    const juce::String seeds[] = { writeArrangementXml (arr)->toString(), writeNoteXml (n)->toString(),
                                   p.sequence()->writeStates()->toString() };

    juce::Random r (0xfeedbeef);
    int parsed = 0;
    for (int i = 0; i < iterations(); ++i)
    {
        SCOPED_TRACE (i);
        // The limit 3 must match the number of seeds.
        const auto text = mutate (r, seeds[(size_t) r.nextInt (3)]);
        // Changes often leave text that is not well-formed. A null result is skipped, and the
        // count of parsed documents shows that some got through to the readers.
        if (auto e = xml::XmlInput::parse (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        {
            ++parsed;
            readEverything (*e);
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_GT (parsed, 0);
}
