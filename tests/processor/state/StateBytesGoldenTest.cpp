// The saved state's bytes against the ones an earlier build wrote for the same sketches (kept in
// tests/data/state/): the writer may change how it makes the text, never the text itself, and the
// reader must give back exactly what those bytes held. A table of sketches covers the root values,
// the notes with every kind of curve, odd numbers, lanes, LFOs, tunings, a bound pattern, the
// notes written and read in parts on several threads, and a list too long to fingerprint.
//
// Run with GK_WRITE_STATE_GOLDEN=1 to write the files anew (only when the format is meant to
// change: an older build must still read what is written).
#include "RichSketch.h"
#include "StateTestSupport.h"

#include "model/Sha256.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using namespace glimmerkey;
using namespace glimmerkey::testsupport;

namespace stategolden
{
const juce::File goldenFolder (GK_TEST_DATA_DIR "/state");

bool writingGolden()
{
    const auto* value = std::getenv ("GK_WRITE_STATE_GOLDEN");
    return value != nullptr && juce::String (value) == "1";
}

/** A fixed identity, so the sketch id and revision are the same bytes every run. */
void fixIdentity (GlimmerkeyAudioProcessor& p)
{
    model::SketchIdentity identity;
    identity.sketchId = "0b6c1d2e-3f40-4a5b-8c6d-7e8f90a1b2c3";
    identity.revisionId = "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";
    identity.parentRevisionId = "";
    identity.revisionKind = "save";
    identity.createdAt = "2026-01-02T03:04:05Z";
    p.stateStore().revision.setIdentity (identity);
}

/** The text of a state block (between its header and its terminating zero), without the theme,
    which comes from this machine's preferences, not from the sketch. */
std::string stateText (const juce::MemoryBlock& block)
{
    EXPECT_GT (block.getSize(), 9u);
    std::string text (static_cast<const char*> (block.getData()) + 8, block.getSize() - 9);
    const auto themeAt = text.find ("<Theme ");
    if (themeAt != std::string::npos)
        text.erase (themeAt, text.find ("/>", themeAt) + 2 - themeAt);
    return text;
}

std::string hashOf (const std::string& text)
{
    model::Sha256 hash;
    hash.update (text.data(), text.size());
    juce::String hex;
    for (const auto byte : hash.finish())
        hex << juce::String::toHexString ((int) byte).paddedLeft ('0', 2);
    return (hex + " " + juce::String ((juce::int64) text.size())).toStdString();
}

/** A note of a recorded take: a bent pitch curve, three expression curves and a pitch LFO. */
model::NoteData curvedNote (int i)
{
    model::NoteData n;
    n.noteNumber = 48 + i % 36;
    n.startBeat = i * 0.25;
    n.lengthBeats = 0.5 + (i % 7) * 0.125;
    n.velocity = 60 + i % 60;
    for (int k = 0; k < 8; ++k)
        n.pitchPoints.push_back ({ k / 7.0, std::sin (i + k) * 2.0, -0.02, 0.0, 0.02, 0.0, k == 3, false });
    for (int kind = 0; kind < 3; ++kind)
        for (int k = 0; k < 6; ++k)
            n.expressionCurve (kind).push_back ({ k / 5.0, 0.5 + 0.4 * std::sin (i * 0.1 + k), 0, 0, 0, 0, false });
    model::PitchLfo lfo;
    lfo.startTime = 0.25;
    lfo.endTime = 0.75;
    lfo.shapePoints = { {}, { 0.5, 1.0, 0, 0, 0, 0, false, false } };
    n.pitchLfos.push_back (lfo);
    if (i % 5 == 0)
        n.microPitch = std::cos (i) * 0.4;
    return n;
}

/** Notes whose numbers take every form the writer has: scientific, tiny, huge, negative zero,
    not finite, integral, with colours, flags, every LFO list and both kinds of chop. */
std::vector<model::NoteData> oddNotes()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<model::NoteData> notes;

    model::NoteData a;
    a.noteNumber = 0;
    a.microPitch = -0.5;
    a.startBeat = 1.0e-9;
    a.lengthBeats = 12345678.875;
    a.velocity = 1;
    a.releaseVelocity = 127;
    a.outputChannel = 15;
    a.groupId = 1000000;
    a.ghosted = true;
    a.solo = true;
    a.slideEdited = true;
    a.panEdited = true;
    a.lineWidth = 2.5f;
    a.opacity = 0.3f;
    a.hasPointColour = true;
    a.pointColour = 0x80000001;
    a.expressionColour = 7;
    a.expressionGradient = -3;
    a.expressionCCLane = 4;
    a.expressionGradientStops = { { 0.125f, 0x00000000 }, { 0.999f, 0xffffffff } };
    a.pitchPoints = { { 0.0, -0.0, 1.0e-300, -1.0e300, 4.9e-324, 0.1 + 0.2, true, false },
                      { 0.5, nan, 0.0, 0.0, 0.0, 0.0 },
                      { 1.0, inf, -inf, 1.0e21, 123456.7890123, -999999.99999999, false, true } };
    a.pressurePoints = { { 0.0, 1.0e-5 }, { 0.999999, 0.99999999999999989, -0.25, 0.0, 0.0, 1.0e-17, true } };
    a.slidePoints = { { 1.0, 0.0 }, { 0.0, 1.0 } }; // out of order
    a.panPoints = { { 0.5, 0.5 } };
    model::PitchLfo lfo;
    lfo.startTime = 0.1;
    lfo.endTime = 0.9;
    lfo.startPitch = -24.0;
    lfo.endPitch = 1.0 / 3.0;
    lfo.startAnchor = 0;
    lfo.endAnchor = 2;
    lfo.cycles = 1.0e6;
    lfo.depth = -0.0;
    lfo.tied = false;
    lfo.perpendicular = true;
    lfo.syncMode = 2;
    lfo.keepEnd = true;
    lfo.shapePoints = { { 0.0, 0.0 }, { 0.25, 1.0, 0.1, 0.1, 0.1, 0.1, true, false }, { 1.0, 0.0 } };
    lfo.depthPoints = { { 0.0, 1.0 }, { 1.0, 0.25 } };
    lfo.speedPoints = { { 0.0, 0.5 }, { 1.0, 2.0 } };
    lfo.generatedPoints = { { 0.2, 0.3 }, { 0.1, 0.7 } };
    a.pitchLfos = { lfo, model::PitchLfo {} };
    model::ExpressionLfo expr;
    expr.type = 2;
    expr.startTime = 0.3;
    expr.endTime = 0.6;
    expr.startValue = 0.0;
    expr.endValue = 1.0;
    expr.startAnchor = 0;
    expr.keepEnd = true;
    expr.shapePoints = { { 0.0, 0.0 }, { 1.0, 1.0, 0.0, 0.0, 0.2, 0.2, true, false } };
    expr.depthPoints = { { 0.5, 0.5 } };
    expr.speedPoints = { { 0.5, 3.0 } };
    expr.generatedPoints = { { 0.0, 0.2 }, { 0.5, 0.9, 0.1, 0.0, 0.0, 0.0, true } };
    a.expressionLfos = { expr };
    a.chopOn = true;
    a.chop.mode = 3;
    a.chop.slices = 17;
    a.chop.gap = 0.0;
    a.chop.followCurve = false;
    a.chop.rangeStart = 0.25;
    a.chop.rangeEnd = 0.5;
    a.chop.rangeStartAnchor = 1;
    a.chop.rhythmLength = 3.5;
    a.chop.rate = 0.125;
    a.chop.speedEnv = { { 0.0, 1.0 }, { 1.0, 2.0 } };
    a.chop.velocityEnv = { { 0.0, 1.0, 0.0, 0.1, 0.0, 0.0 }, { 1.0, 0.0 } };
    a.chop.gapEnv = { { 0.5, 0.5, 0.0, 0.0, -0.1, 0.0 } };
    a.chop.sliceTimes = { 0.75, 0.125 };
    a.chop.rhythmRanges = { { 0.0, 0.25 }, { 0.5, 0.875 } };
    notes.push_back (a);

    model::NoteData b;
    b.noteNumber = 127;
    b.startBeat = 65536.0;
    b.lengthBeats = model::NoteData::minimumLength;
    b.hasCustomColours = true;
    b.colourA = 0xff000000;
    b.colourB = 0x00ffffff;
    b.designDefault = true;
    b.chopOn = true; // slice times, rhythm settings left out
    b.chop.sliceTimes = { 0.0, 1.0 / 3.0 };
    b.chop.rhythmRanges = { { 0.1, 0.2 } };
    // Looks like an older file's unmarked end point: written with org="0", it reads back the
    // user's own point (odd-before-explicit-org.xml keeps what an earlier build wrote for it).
    b.pitchPoints = { { 0.0, 0.0 }, { 0.7, 2.0 }, { 1.0, 0.0 } };
    notes.push_back (b);

    notes.push_back (model::NoteData {}); // every default
    return notes;
}

using SketchBuilder = std::function<void (GlimmerkeyAudioProcessor&)>;

struct GoldenSketch
{
    const char* name;
    SketchBuilder build;
    bool textInFile; ///< the whole text is kept (small sketches); otherwise its SHA-256 and length
};

void addCurvedNotes (GlimmerkeyAudioProcessor& p, int count)
{
    model::NoteSequence::NoteList notes;
    for (int i = 0; i < count; ++i)
        notes.push_back (curvedNote (i));
    p.getMainSequence().setNotesWithNewIds (notes);
}

const GoldenSketch goldenSketches[] = {
    { "empty", [] (GlimmerkeyAudioProcessor&) {}, true },
    { "rich", [] (GlimmerkeyAudioProcessor& p) { buildRichSketch (p); }, true },
    { "odd",
      [] (GlimmerkeyAudioProcessor& p)
      {
          p.getMainSequence().setNotesWithNewIds (oddNotes());
          auto& main = p.getMainSequence();
          const int lane = main.addCCLane (127, juce::String (juce::CharPointer_UTF8 ("Odd & <lane> \"quoted\" \xc3\xa9\xe2\x82\xac")));
          main.setCCLanePoints (lane, { { 0.0, 1.0e-12 }, { 1.0e6, 0.5, 1.0e-7, -0.0, 0.0, 1.0, true } });
          main.addCCLane (0, "");
          auto& store = p.stateStore();
          store.viewState.set (viewkeys::gridTuningOn, true);
          store.viewState.set (viewkeys::gridTuningEdo, 31);
          store.viewState.set (viewkeys::gridTuningRoot, 11);
          store.viewState.set (viewkeys::tuneSnapOn, true);
          store.viewState.set (viewkeys::tuneSnapIdx, 3);
          store.viewState.set (viewkeys::tuneSnapHz, 432.10000000000002);
          store.viewState.set (viewkeys::scaleLock, true);
          store.document.scaleRoot = 11;
          store.document.scaleMode = 5;
          store.instanceName = "Tab\there & <there>";
          p.processorSettings().mpePitchBendRange.store (96);
          p.transportState().setTimeSignature (13, 16);
      },
      true },
    { "boundPattern",
      [] (GlimmerkeyAudioProcessor& p)
      {
          buildRichSketch (p);
          auto& pattern = *p.arrangement().patterns()[1];
          pattern.sequence()->addNote (curvedNote (7));
          p.stateStore().boundPatternId = pattern.id;
      },
      true },
    { "curved3000", [] (GlimmerkeyAudioProcessor& p) { addCurvedNotes (p, 3000); }, false },
    { "unfingerprinted20001",
      [] (GlimmerkeyAudioProcessor& p)
      {
          model::NoteSequence::NoteList notes (20001);
          for (size_t i = 0; i < notes.size(); ++i)
          {
              notes[i].startBeat = (double) i * 0.125;
              notes[i].noteNumber = 36 + (int) (i % 48);
              notes[i].pitchPoints = { { 0.0, 0.0 }, { 0.5, std::sin ((double) i) }, { 1.0, 0.0 } };
          }
          p.getMainSequence().setNotesWithNewIds (notes);
      },
      false },
};

class StateBytesGolden : public testing::TestWithParam<GoldenSketch>
{
};

juce::MemoryBlock blockOf (const std::string& text)
{
    juce::MemoryBlock block;
    const juce::uint32 header[] = { juce::ByteOrder::swapIfBigEndian ((juce::uint32) 0x21324356),
                                    juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size()) };
    block.append (header, sizeof (header));
    block.append (text.data(), text.size());
    block.append ("", 1);
    return block;
}

/** The text a fresh processor saves after restoring `block`. */
std::string savedAfterRestoring (const juce::MemoryBlock& block)
{
    GlimmerkeyAudioProcessor restored;
    restoreState (restored, block);
    juce::MemoryBlock saved;
    restored.getStateInformation (saved);
    return stateText (saved);
}

/** A golden file's content: the whole text, or its SHA-256 and length. */
std::string goldenContent (const std::string& text, bool wholeText)
{
    return wholeText ? text : hashOf (text) + "\n";
}

/** The sketch saved, and that save restored into a fresh processor and saved again, give the
    bytes the earlier build gave for both (a restore brings values into their ranges, so the two
    may differ); the earlier build's first save, restored here, saves its second. */
TEST_P (StateBytesGolden, SavesAndRestoresAsTheEarlierBuildDid)
{
    const auto& sketch = GetParam();
    // A save writes some preferences (the width source); a test before this one may have
    // restored a state that changed them. The golden bytes are a fresh install's.
    prefs::Preferences::resetForTesting();
    GlimmerkeyAudioProcessor original;
    sketch.build (original);
    fixIdentity (original);
    juce::MemoryBlock block;
    original.getStateInformation (block);
    const auto first = stateText (block);
    const auto second = savedAfterRestoring (block);

    const auto extension = sketch.textInFile ? ".xml" : ".sha256";
    const auto firstFile = goldenFolder.getChildFile (juce::String (sketch.name) + extension);
    const auto secondFile = goldenFolder.getChildFile (juce::String (sketch.name) + "-restored" + extension);
    if (writingGolden())
    {
        ASSERT_TRUE (goldenFolder.createDirectory());
        for (const auto& [file, text] : { std::pair { firstFile, first }, std::pair { secondFile, second } })
        {
            const auto content = goldenContent (text, sketch.textInFile);
            ASSERT_TRUE (file.replaceWithData (content.data(), content.size()));
        }
        return;
    }

    const auto load = [] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        return std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
    };
    const auto expectedFirst = load (firstFile);
    const auto expectedSecond = load (secondFile);
    EXPECT_TRUE (goldenContent (first, sketch.textInFile) == expectedFirst) << "the save differs from " << firstFile.getFileName();
    EXPECT_TRUE (goldenContent (second, sketch.textInFile) == expectedSecond)
        << "the save after a restore differs from " << secondFile.getFileName();
    if (sketch.textInFile)
        EXPECT_TRUE (savedAfterRestoring (blockOf (expectedFirst)) == expectedSecond)
            << "the earlier build's save restores to another state";
}

INSTANTIATE_TEST_SUITE_P (Sketches, StateBytesGolden, testing::ValuesIn (goldenSketches),
                          [] (const testing::TestParamInfo<GoldenSketch>& info) { return std::string (info.param.name); });
} // namespace stategolden
