/*
 * Checks that a voice preset comes back as it was written, and that text with missing, odd or
 * out-of-range values still leaves engine, recorder and editor state at known values. Most tests
 * build a small XML string with preset(), send it through PresetTargets::apply and compare the
 * fields it reached; the round trip and the missing-document check go through paths in a temporary
 * folder. PresetTargets ties one set of settings to the reader and counts the store callback. A
 * second apply on the same object starts from what the first one left, so the order of calls
 * within a test matters.
 */
#include "support/TempFolder.h"
#include "views/voice/presets/VoicePresetFile.h"
#include "voice/engine/VoiceEngineSettings.h"
#include "voice/recorder/InputRecorder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::views;

namespace
{
// One preset's destination. targets is declared last because its initializer uses the members
// above it, and members are built in declaration order. Its lambda holds this, so a copied object
// would go on counting in the original; the tests build each one in place.
struct PresetTargets
{
    voice::VoiceEngineSettings engine;
    voice::InputRecorder recorder;
    VoiceEditorState state;
    int stores = 0;
    VoicePresetTargets targets { engine, recorder, state, [this] { ++stores; } };

    VoicePresetRead apply (const juce::String& text)
    {
        // The UTF-8 copy has to outlive the call, since applyText is handed a bare pointer and a
        // byte count.
        const auto utf8 = text.toStdString();
        return VoicePresetFile::applyText (utf8.data(), utf8.size(), targets);
    }
};

// Puts the given elements under the root name the reader accepts; a well-formed document with
// another root is refused.
juce::String preset (const juce::String& inner) { return "<GKVoicePreset version=\"1\">" + inner + "</GKVoicePreset>"; }
} // namespace

TEST (VoicePresetFile, WhatIsWrittenReadsBackIntoFreshTargets)
{
    test::TempFolder folder;
    PresetTargets a;
    a.engine.sensitivity.store (0.61f);
    a.engine.octaveShift.store (-1);
    a.engine.routeOn[voice::routeGrowl].store (true);
    a.engine.routeTarget[voice::routePunch].store (-1);
    a.engine.routeSmooth[voice::routeOpen].store (0.42f);
    a.engine.routeReleaseMs[3].store (500);
    a.engine.routeInvert[10].store (true);
    a.engine.routeCcScope[2].store (3);
    a.engine.renoteStepBeats.store (0.125);
    // 2741 is binary 101010110101, so bits 0, 2, 4, 5, 7, 9 and 11 are set: the notes of C major
    // when bit 0 stands for C.
    a.engine.tuneScaleMask.store (2741);
    a.engine.formantScale.store (1.25f);
    a.engine.mapShowTmpl.store (false);
    a.recorder.setLevelWindowMs (8.0f);
    a.recorder.setTemplateLock (0.3f);
    a.recorder.chain.hpfHz.store (90.0f);
    // Unsorted, so reading back also shows that the order of the rows is kept.
    a.state.routeSlots = { 5, 0, 9 };
    a.state.routeSpacingMs[4] = 8;
    a.state.exprSpacingMs = 30;
    a.state.cardWeights = { 1.0f, 2.0f, 3.0f };
    a.state.stripExtra = 120;
    a.state.gateSame = false;
    a.state.scaleSel = 4;
    a.state.padCurves[padJaw] = { { 0, 0.1f, 0 }, { 0.5f, 0.7f, 0.3f }, { 1, 1, 0 } };
    const auto file = folder / "Mine.gvp";
    ASSERT_TRUE (VoicePresetFile::writeFile (file, a.targets));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // indexOf gives -1 for text it does not find, so the second comparison holds only if "<PadDyn"
    // is present, although that pad was given no curve.
    EXPECT_TRUE (text.indexOf ("<Layout") < text.indexOf ("<Engine") && text.indexOf ("<UI") < text.indexOf ("<PadDyn"));

    PresetTargets b;
    const auto read = VoicePresetFile::readFile (file, b.targets);
    ASSERT_TRUE (read.ok) << read.error;
    // 0.61 has no exact binary form, so it is compared with a small tolerance; 0.125, 1.25 and 8
    // are exact and are compared with plain equality.
    EXPECT_FLOAT_EQ (b.engine.sensitivity.load(), 0.61f);
    EXPECT_EQ (b.engine.octaveShift.load(), -1);
    EXPECT_TRUE (b.engine.routeOn[voice::routeGrowl].load());
    EXPECT_EQ (b.engine.routeTarget[voice::routePunch].load(), -1);
    EXPECT_FLOAT_EQ (b.engine.routeSmooth[voice::routeOpen].load(), 0.42f);
    EXPECT_EQ (b.engine.routeReleaseMs[3].load(), 500);
    EXPECT_TRUE (b.engine.routeInvert[10].load());
    EXPECT_EQ (b.engine.routeCcScope[2].load(), 3);
    EXPECT_EQ (b.engine.renoteStepBeats.load(), 0.125);
    EXPECT_EQ (b.engine.tuneScaleMask.load(), 2741);
    EXPECT_EQ (b.engine.formantScale.load(), 1.25f);
    EXPECT_FALSE (b.engine.mapShowTmpl.load());
    EXPECT_EQ (b.recorder.trackerSettings.levelWindowMs.load(), 8.0f);
    EXPECT_FLOAT_EQ (b.recorder.trackerSettings.templateLock.load(), 0.3f);
    EXPECT_EQ (b.recorder.chain.hpfHz.load(), 90.0f);
    EXPECT_EQ (b.state.routeSlots, (std::vector<int> { 5, 0, 9 }));
    EXPECT_EQ (b.stores, 1);
    EXPECT_EQ (b.state.routeSpacingMs[4], 8);
    EXPECT_EQ (b.state.exprSpacingMs, 30);
    EXPECT_EQ (b.state.cardWeights[2], 3.0f);
    EXPECT_EQ (b.state.stripExtra, 120);
    EXPECT_FALSE (b.state.gateSame);
    EXPECT_EQ (b.state.scaleSel, 4);
    EXPECT_EQ (b.state.padCurves[padJaw], a.state.padCurves[padJaw]);
    EXPECT_TRUE (b.state.padCurves[padDyn].empty());
}

TEST (VoicePresetFile, ReadValuesAreClampedAsTheirOwnersKeepThem)
{
    PresetTargets t;
    // Presets 15, a value the attribute below does not contain, so an entry the list leaves out
    // can be told from one it wrote.
    t.state.routeSpacingMs.fill (15);
    const auto read = t.apply (preset ("<Engine routeSlots=\" 3, 3,12,-1, 0\" routeSpacingMs=\"0,1,75\" trigWait=\"0\" levelWindowMs=\"50\" "
                                       "exprSpacingMs=\"1\" autoTuneAmount=\"7\" formantScale=\"nan\" sensitivity=\"inf\" loudTarget=\"300\" "
                                       "noiseCC=\"-9\" noiseMode=\"4\" routeCcScope=\"9,,2\" tuneScaleMask=\"-1\"/>"
                                       "<Layout cardAudio=\"0.1\" cardVowel=\"99\" stripExtra=\"900\"/>"));
    ASSERT_TRUE (read.ok);
    // " 3, 3,12,-1, 0" becomes 3, 0: blanks are ignored, the second 3 is dropped as a duplicate,
    // and 12 and -1 are dropped as no route instead of being moved to the nearest one.
    EXPECT_EQ (t.state.routeSlots, (std::vector<int> { 3, 0 }));
    // Zero stays zero, while other spacings are held to 2..60: 1 is raised to 2 and 75 lowered to
    // 60. The list has three entries, so the fourth route keeps its 15.
    EXPECT_EQ (t.state.routeSpacingMs[0], 0);
    EXPECT_EQ (t.state.routeSpacingMs[1], 2);
    EXPECT_EQ (t.state.routeSpacingMs[2], 60);
    EXPECT_EQ (t.state.routeSpacingMs[3], 15);
    EXPECT_EQ (t.engine.trigWait.load(), 1);
    EXPECT_EQ (t.recorder.trackerSettings.levelWindowMs.load(), 21.0f);
    EXPECT_EQ (t.state.exprSpacingMs, 2);
    EXPECT_EQ (t.engine.autoTuneAmount.load(), 1.0f);
    EXPECT_EQ (t.engine.formantScale.load(), 1.0f); // not a number: kept
    // Infinity is treated like nan: the value from before is kept, not the upper limit.
    EXPECT_EQ (t.engine.sensitivity.load(), 0.45f);
    EXPECT_EQ (t.engine.routeTarget[voice::routeLoud].load(), 127);
    EXPECT_EQ (t.engine.routeTarget[voice::routeNoise].load(), -1);
    EXPECT_EQ (t.engine.noiseMode.load(), 1);
    // Positions count even when an item is empty: "9,,2" gives route 0 the 9, held to 3, and route
    // 2 the 2.
    EXPECT_EQ (t.engine.routeCcScope[0].load(), 3);
    EXPECT_EQ (t.engine.routeCcScope[1].load(), 0); // an empty item keeps the route's value
    EXPECT_EQ (t.engine.routeCcScope[2].load(), 2);
    // -1 has every bit set, and the low sixteen of them remain.
    EXPECT_EQ (t.engine.tuneScaleMask.load(), 0xffff);
    EXPECT_EQ (t.state.cardWeights[0], 0.35f);
    EXPECT_EQ (t.state.cardWeights[1], 6.0f);
    EXPECT_EQ (t.state.stripExtra, 400);

    // The lower end of trigWait was shown above with 0 read as 1; this shows the upper end, with 9
    // read as 3.
    EXPECT_TRUE (t.apply (preset ("<Engine trigWait=\"9\"/>")).ok);
    EXPECT_EQ (t.engine.trigWait.load(), 3);
}

TEST (VoicePresetFile, FlagsReadTheirFirstLetter)
{
    // Leading blanks are skipped and case is ignored: " yes" is judged by its y and "True" by its
    // T. A first character other than 1, t or y, as in "no" or "false", reads as false.
    for (const auto& [text, expected] : std::vector<std::pair<const char*, bool>> {
             { " yes", true }, { "1", true }, { "True", true }, { "t", true }, { "Y", true }, { "0", false }, { "no", false }, { "", false }, { "false", false } })
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (VoicePresetFile::flagValue (text), expected);
    }
}

TEST (VoicePresetFile, RouteRowsGoWithTheEngineElementOnly)
{
    PresetTargets t;
    t.state.routeSlots = { 1, 2 };
    ASSERT_TRUE (t.apply (preset ("<UI gateSame=\"0\"/>")).ok);
    EXPECT_EQ (t.state.routeSlots, (std::vector<int> { 1, 2 }));
    EXPECT_EQ (t.stores, 0);
    // An Engine element that names no routeSlots empties the rows and runs the store callback
    // once. A preset without that element, as above, leaves both alone.
    ASSERT_TRUE (t.apply (preset ("<Engine sensitivity=\"0.5\"/>")).ok);
    EXPECT_TRUE (t.state.routeSlots.empty());
    EXPECT_EQ (t.stores, 1);
}

TEST (VoicePresetFile, TheRecorderElementSwitchesAutoGainOffAndTheLegacyScopeFillsUnsetRoutes)
{
    PresetTargets t;
    t.recorder.chain.autoGain.store (true);
    // A route that already has a scope, here 3, must not be overwritten by the legacy value.
    t.engine.routeCcScope[4].store (3);
    // The old ccScope is stored one higher per route, because 0 there means unset: "1" ends as 2
    // on route 0. autoGain goes off even though the element asks for 1, while lpfHz beside it is
    // taken as given.
    ASSERT_TRUE (t.apply (preset ("<Engine ccScope=\"1\"/><Recorder autoGain=\"1\" lpfHz=\"8000\"/>")).ok);
    EXPECT_FALSE (t.recorder.chain.autoGain.load());
    EXPECT_EQ (t.recorder.chain.lpfHz.load(), 8000.0f);
    EXPECT_EQ (t.engine.routeCcScope[0].load(), 2);
    EXPECT_EQ (t.engine.routeCcScope[4].load(), 3);

    // A legacy scope past the int range is held to the largest scope (it overflowed into INT_MIN).
    PresetTargets huge;
    juce::MemoryBlock hostile;
    ASSERT_TRUE (juce::File (GK_TEST_DATA_DIR "/voice/voice-preset-ccscope-intmax.gvp").loadFileAsData (hostile));
    // A MemoryBlock has no terminating zero, so the size must go along with the pointer.
    ASSERT_TRUE (VoicePresetFile::applyText ((const char*) hostile.getData(), hostile.getSize(), huge.targets).ok);
    for (const auto& scope : huge.engine.routeCcScope)
        EXPECT_EQ (scope.load(), 3);
}

TEST (VoicePresetFile, PadsNeedTwoPointsAndAreKeptInsideThePad)
{
    PresetTargets t;
    t.state.padCurves[padLoud] = { { 0, 0, 0 }, { 1, 1, 0 } };
    juce::String many;
    // Twenty points with x falling from 1.0 to 0.05 and y above the pad: more than a curve holds,
    // and in reverse order.
    for (int i = 0; i < 20; ++i)
        many << "<Pt x=\"" << juce::String (1.0 - i / 20.0) << "\" y=\"2\"/>";
    ASSERT_TRUE (t.apply (preset ("<PadLoud><Pt x=\"0.5\" y=\"0.5\"/></PadLoud><PadReso>" + many + "</PadReso><PadClip><A y=\"0.3\"/><B x=\"1\" bend=\"nan\"/></PadClip>")).ok);
    // The single point offered for this pad is too few for a curve, so the two points set
    // beforehand stay.
    EXPECT_EQ (t.state.padCurves[padLoud].size(), 2u);
    const auto& reso = t.state.padCurves[padReso];
    // Stops the test here on a wrong count, since back() below needs at least one point.
    ASSERT_EQ (reso.size(), 12u);
    EXPECT_TRUE (std::is_sorted (reso.begin(), reso.end(), [] (auto& a, auto& b) { return a.x < b.x; }));
    EXPECT_EQ (reso.back().y, 1.0f);
    const auto& clip = t.state.padCurves[padClip]; // any tag, missing attributes read as 0
    ASSERT_EQ (clip.size(), 2u);
    EXPECT_EQ (clip[0].x, 0.0f);
    EXPECT_EQ (clip[0].y, 0.3f);
    EXPECT_EQ (clip[1].bend, 0.0f);
}

TEST (VoicePresetFile, OtherDocumentsAreRefusedAndChangeNothing)
{
    test::TempFolder folder;
    PresetTargets t;
    t.state.routeSlots = { 4 };
    // The first text is well formed and its Engine element, if it were read, would set sensitivity
    // to 0.9 and empty the route rows. One target serves the whole loop, so the checks after it
    // cover each refusal.
    for (const char* text : { "<VoiceProfile name=\"x\"><Engine sensitivity=\"0.9\"/></VoiceProfile>", "<GKVoicePreset", "" })
    {
        SCOPED_TRACE (text);
        const auto read = t.apply (text);
        EXPECT_FALSE (read.ok);
        EXPECT_TRUE (read.error.isNotEmpty());
    }
    EXPECT_FALSE (VoicePresetFile::readFile (folder / "none.gvp", t.targets).ok);
    EXPECT_EQ (t.engine.sensitivity.load(), 0.45f);
    EXPECT_EQ (t.state.routeSlots, (std::vector<int> { 4 }));
}

// The Tune tab's key box follows what the preset chose: "Roll" only when the preset says so, and
// otherwise the scale it names on the key whose scale gives the preset's targets.
TEST (VoicePresetFile, TheKeyBoxShowsThePresetsChoiceSoAFixedKeyIsNotFollowedAway)
{
    // Bit n stands for the note n semitones above C: D, E, F sharp, G, A, B and C sharp.
    const int dMajor = (1 << 2) | (1 << 4) | (1 << 6) | (1 << 7) | (1 << 9) | (1 << 11) | (1 << 1);
    const int cMajor = 0b101010110101;
    struct Case
    {
        const char* name;
        juce::String ui;
        int mask, rootBefore;
        // What the key box must show. A fixed key is its root plus one, so D (2) gives 3 and A (9)
        // gives 10; 100 is Roll. scaleSel 0 ends as scale 1 whatever the scale attribute says, and
        // scaleSel 1 means Roll, with the scale taken from that attribute.
        int keyChoice, scale, scaleRoot;
    } cases[] = {
        { "D major", "scaleSel=\"2\" scale=\"2\"", dMajor, 0, 3, 2, 2 },
        { "A minor, the same notes as C major", "scaleSel=\"3\" scale=\"3\"", cMajor, 0, 10, 3, 9 },
        { "C major wanted, the key shown before kept", "scaleSel=\"2\" scale=\"2\"", cMajor, 0, 1, 2, 0 },
        { "chromatic keeps the key shown before", "scaleSel=\"0\" scale=\"4\"", 0xfff, 5, 6, 1, 5 },
        { "no key gives these targets", "scaleSel=\"7\" scale=\"7\"", 0b1, 4, 5, 7, 4 },
        { "roll", "scaleSel=\"1\" scale=\"5\"", dMajor, 2, 100, 5, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetTargets t;
        t.state.scaleRoot = c.rootBefore;
        // Starts on Roll, so a fixed key has to be chosen actively in the cases that expect one.
        t.state.keyChoice = 100;
        // The root follows from the mask: the first and third cases have the same UI attributes
        // and earlier root, yet end on roots 2 and 0. Where several keys fit, as with 0xfff, or
        // none does, as with 0b1, the earlier root stays.
        ASSERT_TRUE (t.apply (preset ("<Engine tuneScaleMask=\"" + juce::String (c.mask) + "\"/><UI " + c.ui + "/>")).ok);
        EXPECT_EQ (t.engine.tuneScaleMask.load(), c.mask);
        EXPECT_EQ (t.state.keyChoice, c.keyChoice);
        EXPECT_EQ (t.state.scale, c.scale);
        EXPECT_EQ (t.state.scaleRoot, c.scaleRoot);
    }

    // A preset that says nothing of the key leaves the box as it was.
    PresetTargets t;
    t.state.keyChoice = 8;
    ASSERT_TRUE (t.apply (preset ("<UI style=\"2\"/>")).ok);
    EXPECT_EQ (t.state.keyChoice, 8);
}
