/*
 * Checks how the attributes of a saved "Glimmerkey" root element are written, read back,
 * defaulted, clamped and carried through a processor. Two field lists, one of struct members and
 * one of view keys, are expanded with a different check macro in several tests, so a new field
 * joins those tests through its list and the fixture. `writtenRoot` turns the fixture into XML and
 * `readRootAttributes` turns that back into a struct to compare. Tables of small hand-built roots
 * cover the reader's rules for odd input. The last test sends the XML through a real
 * `GlimmerkeyAudioProcessor` and compares its next save.
 */
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/SavedRootAttributes.h"
#include "processor/state/SavedRootWith.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>
#include <functional>
#include <optional>

using namespace glimmerkey;
using processor::TriggerModRoute;
using processor::state::SavedRootAttributes;
using processor::state::readRootAttributes;
using processor::state::writeRootAttributes;
namespace viewkeys = processor::state::viewkeys;

namespace
{
// Every scalar field; the trigger routes and presence facts are checked on their own.
#define GK_ROOT_FIELDS(X)                                                                                                \
    X (version) X (schema) X (sketchId) X (revisionId) X (parentRevisionId) X (revisionKind) X (createdAt)               \
    X (displayName) X (dirty) X (boundPattern) X (liveState) X (patternCount) X (noteCount) X (nativeSha256)             \
    X (instanceName) X (voiceBus) X (timeSigNum) X (timeSigDen) X (timeSigFollowHost) X (loopStartBar)                   \
    X (loopEndBeat) X (loopEndManual) X (tempoBpm) X (loopWrapStart) X (loopEndEffective) X (grooveOn)                   \
    X (grooveSwing) X (grooveAmount) X (grooveTighten) X (grooveAccent) X (grooveDiv) X (loopCount)                      \
    X (outputEnabled) X (midiOutputEnabled) X (internalAudioEnabled) X (iaOffBitwig) X (mpePitchBendRange)               \
    X (mpeManagerBendRange) X (mpeWheelEnabled) X (midiOutputMode) X (multiChannelOut) X (multiChLo) X (multiChHi)       \
    X (monoBendRange) X (playbackMode) X (triggerNote) X (triggerEnabled) X (triggerLoopWhileHeld)                       \
    X (triggerTieAtLoop) X (stateAutoTiming) X (triggerPolyMode) X (scaleHighlight) X (scaleRoot) X (scaleMode)          \
    X (scaleFlats) X (scaleKeyChosen) X (assignWidthSrc) X (useBuiltInSynth) X (useSamplerMode) X (useSoundFontMode)     \
    X (bisSfFile) X (bisSfPreset) X (bisSfLevel) X (bisSfPress) X (bisSfBendAuto) X (bisSfBend) X (bisSfPitch)           \
    X (bisSfXfadeMs) X (bisSfBends) X (bisSmpFile) X (bisSmpRoot) X (bisSmpLoopMode) X (bisSmpLoopStart)                 \
    X (bisSmpLoopEnd) X (bisSmpStart) X (bisSmpEnd) X (bisSmpOct) X (bisSmpSemi) X (bisSmpLevel) X (bisSmpInterp)        \
    X (bisSmpAtk) X (bisSmpHold) X (bisSmpDec) X (bisSmpSus) X (bisSmpRel) X (bisSmpFiltOn) X (bisSmpFiltType)           \
    X (bisSmpFiltCut) X (bisSmpFiltRes) X (bisSmpFiltDrv) X (bisSmpFiltMix) X (bisSmpXfade) X (metroVol)                 \
    X (metroSound) X (midiClickCh) X (midiClickNote) X (midiInDev) X (midiOutDev) X (midiOutRate)                        \
    X (midiInIgnoreHost) X (sketchPath) X (playlistMode)

// The window values, kept by key in the attributes' view values.
#define GK_VIEW_FIELDS(X)                                                                                                \
    X (editorW) X (editorH) X (loopMarkerGhosted) X (gridTuningOn) X (gridTuningEdo) X (gridTuningRoot)                  \
    X (scaleLock) X (scaleFold) X (scalePredictor) X (viewScrollX) X (viewScrollY) X (viewZoomX) X (viewZoomY)           \
    X (exprPanelOpen) X (joinLen) X (joinRand) X (joinSmart) X (joinRMin) X (joinRMax) X (noteWidthFactor)               \
    X (pitchPointSize) X (playheadColor) X (playheadOpacity) X (playheadThickness) X (spaceBarDAW) X (uiTool)            \
    X (uiTriplet) X (uiGridFixed) X (uiGridDotted) X (uiGridVis) X (uiGridOp) X (uiClean) X (uiLinkPanel)                \
    X (uiReveal) X (uiFollow) X (uiMarker) X (uiExprH) X (uiEDO) X (uiTab) X (uiRampD) X (uiRampT) X (uiRampExt)         \
    X (uiRampEnd) X (uiStrumAmt) X (uiStrumDir) X (uiStrumKeep) X (uiNoteLen) X (uiKbOctave) X (autoColor)               \
    X (exprPitchGlobal) X (exprPitchMin) X (exprPitchMax) X (exprPitchHz) X (videoPath) X (videoAnchorBeat)              \
    X (videoAnchorSec) X (videoFps) X (videoTimeOffset) X (videoOnTop) X (tuneSnapOn) X (tuneSnapIdx) X (tuneSnapHz)     \
    X (tuneRootSrc)

/** A value of every field different from the reader's default, and inside every clamp. */
SavedRootAttributes everyFieldChanged()
{
    // Starting from a default struct means that a field added to a list but not set here keeps its
    // default, and EveryFieldSurvivesWriteThenRead then reports it by name. A value set here must
    // also be one the reader leaves alone: a `multiChHi` of 16 would come back as 15 and fail the
    // comparison.
    SavedRootAttributes a;
    a.version = "0.9.9";
    a.schema = "glimmerkey-sketch/0";
    a.sketchId = "3f2a1c9e-0000-4000-8000-000000000001";
    a.revisionId = "rev-2";
    a.parentRevisionId = "rev-1";
    a.revisionKind = "saveas";
    a.createdAt = "2026-12-16T23:59:00.123+01:00";
    a.displayName = "Tune";
    a.dirty = 1;
    a.boundPattern = 3;
    a.liveState = 2;
    a.patternCount = 4;
    // The writer includes `nativeSha256` up to 20000 notes, so the count has to stay within that
    // for the hash to survive the trip.
    a.noteCount = 17;
    // Two characters repeated 32 times make 64, the length of a SHA-256 digest in hex.
    a.nativeSha256 = juce::String::repeatedString ("ab", 32);
    a.instanceName = "Lead";
    a.voiceBus = 5;
    a.view.set (viewkeys::editorW, 1280);
    a.view.set (viewkeys::editorH, 720);
    // The reader accepts 7/8 as a pair. It replaces a pair it rejects as a whole, so 7/6 would
    // come back as 4/4 and change both fields.
    a.timeSigNum = 7;
    a.timeSigDen = 8;
    a.timeSigFollowHost = false; // always saved as off
    a.loopStartBar = 3.5;
    a.loopEndBeat = 24.25;
    a.loopEndManual = true;
    a.tempoBpm = 133.5;
    a.view.set (viewkeys::loopMarkerGhosted, false);
    a.loopWrapStart = 2.75;
    // With a manual end and no stored playback end, the reader would fill in `loopEndBeat`, here
    // 24.25. As 30.5 differs from that and from the other fallback of 16, getting it back shows
    // that the stored value was read.
    a.loopEndEffective = 30.5;
    a.grooveOn = true;
    a.grooveSwing = 0.25f;
    a.grooveAmount = 0.5f;
    a.grooveTighten = 0.125f;
    a.grooveAccent = 0.75f;
    a.grooveDiv = 8;
    a.loopCount = 3.0;
    a.outputEnabled = false;
    a.midiOutputEnabled = true;     // the reader forces it on
    a.internalAudioEnabled = false; // the reader forces it off
    // A default struct writes no attribute for this flag, so it has to be true for the name to
    // appear in the order test's list.
    a.iaOffBitwig = true;
    a.mpePitchBendRange = 96;
    a.mpeManagerBendRange = 12;
    a.mpeWheelEnabled = true;
    a.midiOutputMode = 2;
    a.multiChannelOut = true;
    // The pair must satisfy 1 <= low <= high <= 15, or the reader moves one of the ends.
    a.multiChLo = 3;
    a.multiChHi = 11;
    a.monoBendRange = 24;
    a.playbackMode = 1;
    a.triggerNote = 36;
    a.triggerEnabled = true;
    a.triggerLoopWhileHeld = false;
    a.triggerTieAtLoop = true;
    a.stateAutoTiming = 2;
    a.triggerPolyMode = 1;
    a.playlistMode = 1;
    a.view.set (viewkeys::gridTuningOn, true);
    a.view.set (viewkeys::gridTuningEdo, 31);
    a.view.set (viewkeys::gridTuningRoot, 2);
    a.scaleHighlight = true;
    a.scaleRoot = 10;
    a.scaleMode = 4;
    a.scaleFlats = true;
    a.view.set (viewkeys::scaleLock, true);
    // A root other than 0 already makes the reader infer a chosen key, so this fixture cannot tell
    // a stored flag from an inferred one. The clamp table does that with root 7 and a stored 0.
    a.scaleKeyChosen = true;
    a.view.set (viewkeys::scaleFold, true);
    a.view.set (viewkeys::scalePredictor, true);
    a.view.set (viewkeys::viewScrollX, 120.5f);
    a.view.set (viewkeys::viewScrollY, 40.25f);
    a.view.set (viewkeys::viewZoomX, 3.5f);
    a.view.set (viewkeys::viewZoomY, 7.75f);
    a.view.set (viewkeys::exprPanelOpen, true);
    a.view.set (viewkeys::joinLen, 0.75);
    a.view.set (viewkeys::joinRand, true);
    a.view.set (viewkeys::joinSmart, false);
    a.view.set (viewkeys::joinRMin, 0.05);
    a.view.set (viewkeys::joinRMax, 0.9);
    a.view.set (viewkeys::noteWidthFactor, 0.5f);
    a.assignWidthSrc = 2;
    a.view.set (viewkeys::pitchPointSize, 14.0f);
    // With ff in the top byte the value does not fit a signed 32-bit int, so it travels through
    // the XML as the negative decimal -14498466.
    a.view.set (viewkeys::playheadColor, 0xff22c55e);
    a.view.set (viewkeys::playheadOpacity, 0.6f);
    a.view.set (viewkeys::playheadThickness, 3.5f);
    a.view.set (viewkeys::spaceBarDAW, true);
    // Both mode flags are set while the built-in instrument is off, which
    // `instrumentModeFromFlags` resolves to mode 0. A processor need not save the same two mode
    // flags again, so the restore test compares the resolved mode instead.
    a.useBuiltInSynth = false;
    a.useSamplerMode = true;
    a.useSoundFontMode = true;
    a.bisSfFile = "/fonts/piano.sf2";
    a.bisSfPreset = 7;
    a.bisSfLevel = -6.5f;
    a.bisSfPress = 0.4f;
    a.bisSfBendAuto = false;
    a.bisSfBend = 12.0;
    a.bisSfPitch = 1;
    // The XML round trip keeps 20, but the player's lower limit is 50, so the restore test expects
    // 50 from the processor's next save.
    a.bisSfXfadeMs = 20.0f;
    a.bisSfBends = 2;
    a.bisSmpFile = "/samples/voice.wav";
    a.bisSmpRoot = 48;
    a.bisSmpLoopMode = 2;
    a.bisSmpLoopStart = 100;
    a.bisSmpLoopEnd = 2000;
    a.bisSmpStart = 10;
    a.bisSmpEnd = 4000;
    a.bisSmpOct = -1;
    a.bisSmpSemi = 5;
    a.bisSmpLevel = -3.0f;
    a.bisSmpInterp = 2;
    a.bisSmpAtk = 0.02;
    a.bisSmpHold = 0.1;
    a.bisSmpDec = 0.3;
    a.bisSmpSus = 0.5;
    a.bisSmpRel = 0.4;
    a.bisSmpFiltOn = false;
    a.bisSmpFiltType = 3;
    a.bisSmpFiltCut = 1200.0;
    a.bisSmpFiltRes = 0.3;
    a.bisSmpFiltDrv = 0.2;
    a.bisSmpFiltMix = 0.8;
    a.bisSmpXfade = 64;
    a.view.set (viewkeys::uiTool, 3);
    a.view.set (viewkeys::uiTriplet, true);
    a.view.set (viewkeys::uiGridFixed, 8);
    a.view.set (viewkeys::uiGridDotted, true);
    a.view.set (viewkeys::uiGridVis, false);
    a.view.set (viewkeys::uiGridOp, 0.25f);
    a.view.set (viewkeys::uiClean, true);
    a.metroVol = 0.5f;
    a.metroSound = 1;
    a.midiClickCh = 10;
    a.midiClickNote = 42;
    // Several input identifiers share one string with a bar between them; `midiInputIdentifiers`
    // splits them again.
    a.midiInDev = "in-a|in-b";
    a.midiOutDev = "out-a";
    a.midiOutRate = 2;
    a.midiInIgnoreHost = false; // never read: always false after a restore
    a.view.set (viewkeys::uiLinkPanel, true);
    a.view.set (viewkeys::uiReveal, true);
    a.view.set (viewkeys::uiFollow, 2);
    a.view.set (viewkeys::uiMarker, 5.5);
    a.view.set (viewkeys::uiExprH, 220);
    // Inside the reader's range of 1 to 128. The tab set next is at the top of its own range of 0
    // to 1.
    a.view.set (viewkeys::uiEDO, 19);
    a.view.set (viewkeys::uiTab, 1);
    a.sketchPath = "/home/user/sketch.gky";
    a.view.set (viewkeys::uiRampD, 3.0);
    a.view.set (viewkeys::uiRampT, 0.5);
    a.view.set (viewkeys::uiRampExt, true);
    a.view.set (viewkeys::uiRampEnd, true);
    a.view.set (viewkeys::uiStrumAmt, 0.25);
    a.view.set (viewkeys::uiStrumDir, 1);
    a.view.set (viewkeys::uiStrumKeep, false);
    a.view.set (viewkeys::uiNoteLen, 0.5);
    a.view.set (viewkeys::uiKbOctave, 5);
    a.view.set (viewkeys::autoColor, false);
    a.view.set (viewkeys::exprPitchGlobal, true);
    a.view.set (viewkeys::exprPitchMin, 36.0);
    a.view.set (viewkeys::exprPitchMax, 96.0);
    a.view.set (viewkeys::exprPitchHz, true);
    // The path has to be set for the other video values to be tested: a default struct writes
    // neither `videoAnchorBeat` nor `videoOnTop`, and the latter appears once there is a path.
    a.view.set (viewkeys::videoPath, juce::String ("/video/clip.mp4"));
    a.view.set (viewkeys::videoAnchorBeat, 4.0);
    a.view.set (viewkeys::videoAnchorSec, 1.5);
    a.view.set (viewkeys::videoFps, 29.97);
    a.view.set (viewkeys::videoTimeOffset, -0.25);
    a.view.set (viewkeys::videoOnTop, false);
    a.view.set (viewkeys::tuneSnapOn, true);
    a.view.set (viewkeys::tuneSnapIdx, 4);
    a.view.set (viewkeys::tuneSnapHz, 432.0);
    // An unset value leaves the attribute out, while an explicit 0 is written, so absent and 0 are
    // different states here.
    a.view.set (viewkeys::tuneRootSrc, 2);
    return a;
}

// Builds one route with its scalar members and curve filled in, and a second that sets little more
// than a source and a target. The second shows what the reader supplies for a curve that was not
// stored.
std::vector<TriggerModRoute> twoRoutes()
{
    TriggerModRoute a;
    a.enabled = false;
    a.source = 5;
    a.controller = 11;
    a.target = 4;
    a.targetController = 74;
    a.override = true;
    a.anchor = 0.25;
    a.bind = 1;
    a.boundCue = 3;
    a.outMin = -2.0;
    a.outMax = 7.5;
    // `p0` keeps the default point, `p1` carries both handles and the broken flag, and `p2` closes
    // the curve at time 1. Together they cover a plain point and a fully described one.
    model::AutomationPoint p0, p1, p2;
    p1.time = 0.5;
    p1.value = 0.8;
    p1.handleInX = -0.1;
    p1.handleInY = 0.05;
    p1.handleOutX = 0.2;
    p1.handleOutY = -0.05;
    p1.broken = true;
    p2.time = 1.0;
    p2.value = 0.3;
    a.curve = { p0, p1, p2 };

    TriggerModRoute b;
    b.source = 2;
    b.target = 2;
    b.curve = { p1 }; // one point: not saved, comes back straight
    return { a, b };
}

// Both arguments share one type `T`, so a field cannot be compared with a value of another type by
// accident. Floating-point fields are compared exactly, without a tolerance, so the text written
// for 29.97 has to parse back to the very same double.
template <typename T>
void expectFieldEqual (const char* name, const T& actual, const T& expected)
{
    SCOPED_TRACE (name);
    // The branch is chosen at compile time because numbers and flags have no `toStdString`.
    // Strings are converted so that a failure prints them as readable text.
    if constexpr (std::is_same_v<T, juce::String>)
        EXPECT_EQ (actual.toStdString(), expected.toStdString());
    else
        EXPECT_EQ (actual, expected);
}

// Does nothing for types that are not floating point. This lets the field lists be expanded over
// strings, ints and flags as well, where `std::isfinite` would not fit.
template <typename T>
void expectFinite (const char* name, const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
    {
        EXPECT_TRUE (std::isfinite (value)) << name;
    }
}

// Passes a check macro to each field list, which expands it once per name. `#name` turns the
// identifier into the trace label, so a failure names its field although the checks all come from
// one line. View values have no member of their own and are fetched through their key.
void expectSameFields (const SavedRootAttributes& actual, const SavedRootAttributes& expected)
{
#define GK_EXPECT_FIELD(name) expectFieldEqual (#name, actual.name, expected.name);
    GK_ROOT_FIELDS (GK_EXPECT_FIELD)
#undef GK_EXPECT_FIELD
#define GK_EXPECT_VIEW_FIELD(name) expectFieldEqual (#name, actual.view.get (viewkeys::name), expected.view.get (viewkeys::name));
    GK_VIEW_FIELDS (GK_EXPECT_VIEW_FIELD)
#undef GK_EXPECT_VIEW_FIELD
}

// Builds the complete saved root, owned by the caller. Curves need the second call: the attributes
// that `writeRootAttributes` produces for a route hold its numbers and flags but no curve points.
// `readRootAttributes` later takes both from this one element.
std::unique_ptr<juce::XmlElement> writtenRoot (const SavedRootAttributes& a)
{
    auto root = std::make_unique<juce::XmlElement> ("Glimmerkey");
    writeRootAttributes (a, *root);
    processor::state::writeTriggerRouteCurves (a.triggerModRoutes, *root);
    return root;
}

using Check = std::function<void (const SavedRootAttributes&)>;

using glimmerkey::test::savedRootWith;

// Compares two curves point by point. A size mismatch leaves this helper at once, which keeps the
// loop from indexing past the shorter curve, but the calling test carries on. Positions and
// handles may differ by a few units in the last place; `broken` must match exactly.
void expectCurve (const std::vector<model::AutomationPoint>& actual, const std::vector<model::AutomationPoint>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_DOUBLE_EQ (actual[i].time, expected[i].time);
        EXPECT_DOUBLE_EQ (actual[i].value, expected[i].value);
        EXPECT_DOUBLE_EQ (actual[i].handleInX, expected[i].handleInX);
        EXPECT_DOUBLE_EQ (actual[i].handleInY, expected[i].handleInY);
        EXPECT_DOUBLE_EQ (actual[i].handleOutX, expected[i].handleOutX);
        EXPECT_DOUBLE_EQ (actual[i].handleOutY, expected[i].handleOutY);
        EXPECT_EQ (actual[i].broken, expected[i].broken);
    }
}
} // namespace

// Round trip of the whole struct: fixture to XML, XML to text, text to XML, XML to struct. It
// first checks the fixture itself, because a field still at its default would pass even if it were
// neither written nor read.
TEST (SavedRootAttributes, EveryFieldSurvivesWriteThenRead)
{
    auto saved = everyFieldChanged();
    saved.triggerModRoutes = twoRoutes();
    // The reference for the fixture check below. It is the same default struct that
    // AbsentAttributesGiveTheReaderDefaults expects from an empty root.
    const auto defaults = SavedRootAttributes();
#define GK_EXPECT_CHANGED(name)                                                                                        \
    if (saved.name == defaults.name && std::string (#name) != "timeSigFollowHost" && std::string (#name) != "midiOutputEnabled" \
        && std::string (#name) != "internalAudioEnabled" && std::string (#name) != "midiInIgnoreHost")                 \
        ADD_FAILURE() << #name << " keeps its default in the fixture";
    // Four names are exempt because the reader gives them one fixed value, which is also their
    // default, so no fixture value could both differ and survive. `ADD_FAILURE` does not stop the
    // test, so a single run lists all the fields left at their defaults.
    GK_ROOT_FIELDS (GK_EXPECT_CHANGED)
#undef GK_EXPECT_CHANGED
#define GK_EXPECT_VIEW_CHANGED(name)                                                                                   \
    if (saved.view.get (viewkeys::name) == defaults.view.get (viewkeys::name))                                         \
        ADD_FAILURE() << #name << " keeps its default in the fixture";
    GK_VIEW_FIELDS (GK_EXPECT_VIEW_CHANGED)
#undef GK_EXPECT_VIEW_CHANGED

    auto root = writtenRoot (saved);
    // Through the text form, as a host stores it.
    const auto parsed = juce::parseXML (root->toString());
    // `parseXML` returns null for text it cannot parse, and the next statement dereferences the
    // result.
    ASSERT_NE (parsed, nullptr);
    const auto read = readRootAttributes (*parsed);

    expectSameFields (read, saved);

    // The presence flags follow from what the fixture writes: a non-empty sketch id, a tempo above
    // 0, a SoundFont preset, a sampler file and a sampler level, among others.
    EXPECT_TRUE (read.hasSketchId);
    EXPECT_TRUE (read.hasInstanceName);
    EXPECT_TRUE (read.hasVoiceBus);
    EXPECT_TRUE (read.hasTempoBpm);
    EXPECT_TRUE (read.hasSoundFontGroup);
    EXPECT_TRUE (read.hasSamplerFileGroup);
    EXPECT_TRUE (read.hasSamplerSoundGroup);
    EXPECT_TRUE (read.hasSketchPath);
    // The writer emits no `keepArrangement`, even with the fixture's values, so the flag stays
    // false unless something else has put the attribute on the root.
    EXPECT_FALSE (read.keepArrangement);

    // The routes are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ (read.triggerModRoutes.size(), 2u);
    const auto& r = read.triggerModRoutes[0];
    const auto& s = saved.triggerModRoutes[0];
    EXPECT_EQ (r.enabled, s.enabled);
    EXPECT_EQ (r.source, s.source);
    EXPECT_EQ (r.controller, s.controller);
    EXPECT_EQ (r.target, s.target);
    EXPECT_EQ (r.targetController, s.targetController);
    EXPECT_EQ (r.override, s.override);
    EXPECT_DOUBLE_EQ (r.anchor, s.anchor);
    EXPECT_EQ (r.bind, s.bind);
    EXPECT_EQ (r.boundCue, s.boundCue);
    EXPECT_DOUBLE_EQ (r.outMin, s.outMin);
    EXPECT_DOUBLE_EQ (r.outMax, s.outMax);
    expectCurve (r.curve, s.curve);
    // The second route's single point was not stored, so its curve is compared with
    // `straightCurve()` and not with what was put in.
    EXPECT_EQ (read.triggerModRoutes[1].source, 2);
    expectCurve (read.triggerModRoutes[1].curve, TriggerModRoute::straightCurve());
}

// Ties the reader's fallbacks to the struct's own initial values. Changing a default in one place
// and not in the other fails here, and the hand-written numbers at the end also catch a change
// made to both.
TEST (SavedRootAttributes, AbsentAttributesGiveTheReaderDefaults)
{
    const auto read = readRootAttributes (juce::XmlElement ("Glimmerkey"));
    expectSameFields (read, SavedRootAttributes());
    EXPECT_TRUE (read.triggerModRoutes.empty());
    // These flags record what the element held, not what the fields contain, so they stay false
    // although the fields now have usable default values.
    EXPECT_FALSE (read.hasSketchId || read.hasInstanceName || read.hasVoiceBus || read.hasTempoBpm || read.hasSoundFontGroup
                  || read.hasSamplerFileGroup || read.hasSamplerSoundGroup || read.hasSketchPath || read.keepArrangement);
    // Defaults that differ from what a new processor starts with.
    EXPECT_EQ (read.view.get (viewkeys::editorW), 1000);
    EXPECT_EQ (read.view.get (viewkeys::editorH), 650);
    EXPECT_FLOAT_EQ (read.view.get (viewkeys::pitchPointSize), 10.0f);
}

// Pins the exact sequence of attribute names. An added, dropped or moved attribute fails this
// test, so a new one must be entered in the list at the position where the writer puts it.
TEST (SavedRootAttributes, WrittenInTheSavedOrderWithTheSynthAttributesAfterTheSoundFontGroup)
{
    auto a = everyFieldChanged();
    // The fixture has no routes of its own. Growing the vector to one adds a default route, which
    // produces a single `triggerModRoute0` block after the count.
    a.triggerModRoutes.resize (1);
    juce::XmlElement root ("Glimmerkey");
    // The callback stands in for the synth's own attributes and adds one marker name. It must land
    // between `bisSfBends` and `bisSmpFile`, which shows when the writer calls it.
    writeRootAttributes (a, root, [] (juce::XmlElement& e) { e.setAttribute ("bisSynthHook", 1); });

    // This holds the conditional names too, such as `nativeSha256`, `iaOffBitwig` and the video
    // group, because the fixture meets their conditions. `XmlElement` keeps attributes in the
    // order they were first set, so reading them by index gives the writing order.
    const juce::StringArray expected {
        "version", "schema", "sketchId", "revisionId", "parentRevisionId", "revisionKind", "createdAt", "displayName",
        "dirty", "boundPattern", "liveState", "patternCount", "noteCount", "nativeSha256", "instanceName", "voiceBus",
        "editorW", "editorH", "timeSigNum", "timeSigDen", "timeSigFollowHost", "loopStartBar", "loopEndBeat",
        "loopEndManual", "tempoBpm", "loopMarkerGhosted", "loopWrapStart", "loopEndEffective", "grooveOn", "grooveSwing",
        "grooveAmount", "grooveTighten", "grooveAccent", "grooveDiv", "loopCount", "outputEnabled", "midiOutputEnabled",
        "internalAudioEnabled", "iaOffBitwig", "mpePitchBendRange", "mpeManagerBendRange", "mpeWheelEnabled",
        "midiOutputMode", "multiChannelOut", "multiChLo", "multiChHi", "monoBendRange", "playbackMode", "triggerNote",
        "triggerEnabled", "triggerLoopWhileHeld", "triggerTieAtLoop", "stateAutoTiming", "triggerPolyMode",
        "triggerModRouteCount", "triggerModRoute0Src", "triggerModRoute0CC", "triggerModRoute0En", "triggerModRoute0Tgt",
        "triggerModRoute0TgtCC", "triggerModRoute0Ovr", "triggerModRoute0Anchor", "triggerModRoute0OutMin",
        "triggerModRoute0OutMax", "triggerModRoute0Bind", "triggerModRoute0BndCue", "gridTuningOn", "gridTuningEdo",
        "gridTuningRoot", "scaleHighlight", "scaleRoot", "scaleMode", "scaleFlats", "scaleLock", "scaleKeyChosen",
        "scaleFold", "scalePredictor", "viewScrollX", "viewScrollY", "viewZoomX", "viewZoomY", "exprPanelOpen", "joinLen",
        "joinRand", "joinSmart", "joinRMin", "joinRMax", "noteWidthFactor", "assignWidthSrc", "pitchPointSize",
        "playheadColor", "playheadOpacity", "playheadThickness", "spaceBarDAW", "useBuiltInSynth", "useSamplerMode",
        "useSoundFontMode", "bisSfFile", "bisSfPreset", "bisSfLevel", "bisSfPress", "bisSfBendAuto", "bisSfBend",
        "bisSfPitch", "bisSfXfadeMs", "bisSfBends", "bisSynthHook", "bisSmpFile", "bisSmpRoot", "bisSmpLoopMode",
        "bisSmpLoopStart", "bisSmpLoopEnd", "bisSmpStart", "bisSmpEnd", "bisSmpOct", "bisSmpSemi", "bisSmpLevel",
        "bisSmpInterp", "bisSmpAtk", "bisSmpHold", "bisSmpDec", "bisSmpSus", "bisSmpRel", "bisSmpFiltOn",
        "bisSmpFiltType", "bisSmpFiltCut", "bisSmpFiltRes", "bisSmpFiltDrv", "bisSmpFiltMix", "bisSmpXfade", "uiTool",
        "uiTriplet", "uiGridFixed", "uiGridDotted", "uiGridVis", "uiGridOp", "uiClean", "metroVol", "metroSound",
        "midiClickCh", "midiClickNote", "midiInDev", "midiOutDev", "midiOutRate", "midiInIgnoreHost", "uiLinkPanel",
        "uiReveal", "uiFollow", "uiMarker", "uiExprH", "uiEDO", "uiTab", "sketchPath", "uiRampD", "uiRampT", "uiRampExt",
        "uiRampEnd", "uiStrumAmt", "uiStrumDir", "uiStrumKeep", "uiNoteLen", "uiKbOctave", "autoColor",
        "exprPitchGlobal", "exprPitchMin", "exprPitchMax", "exprPitchHz", "videoPath", "videoAnchorBeat",
        "videoAnchorSec", "videoFps", "videoTimeOffset", "videoOnTop", "tuneSnapOn", "tuneSnapIdx", "tuneSnapHz",
        "tuneRootSrc", "playlistMode"
    };
    juce::StringArray written;
    for (int i = 0; i < root.getNumAttributes(); ++i)
        written.add (root.getAttributeName (i));
    // Joining both lists gives one comparison whose failure shows the full sequences, which makes
    // a shifted name easier to find than a run of mismatches by index.
    EXPECT_EQ (written.joinIntoString (" ").toStdString(), expected.joinIntoString (" ").toStdString());

    // The processor and the struct each hold a version and a schema. These two checks keep the
    // copies from drifting apart.
    EXPECT_EQ (juce::String (GlimmerkeyAudioProcessor::stateVersion), SavedRootAttributes().version);
    EXPECT_EQ (juce::String (GlimmerkeyAudioProcessor::stateSchema), SavedRootAttributes().schema);
}

// One small root per reader rule: ranges, forced flags, values derived from other attributes, and
// groups that are read only under a condition. An attribute missing from a row is absent, so its
// default or derived value applies.
TEST (SavedRootAttributes, ReaderClampsAndDerivedValues)
{
    struct Case
    {
        const char* what;
        juce::XmlElement root;
        // `Check` is a `std::function`, so lambdas of different types fit in one array. Their
        // `auto&` parameter becomes a const reference to the attributes.
        Check check;
    };
    // Some rows depend on the order of the rules. For channels 9 to 3, the low end stays 9 and the
    // high end is then raised to it, giving 9 to 9. For 7/6, the bad denominator discards the
    // numerator as well, giving 4/4 and not 7/4. The playback end is 12 when a manual end of 12
    // exists, 16 when that end is -1 or not manual, and 9 when 9 is stored. Both derived scale
    // flags likewise give way to a stored value.
    const Case cases[] = {
        { "7/8 stays", savedRootWith ({ { "timeSigNum", "7" }, { "timeSigDen", "8" } }),
          [] (auto& a) { EXPECT_EQ (a.timeSigNum, 7); EXPECT_EQ (a.timeSigDen, 8); } },
        { "7/6 becomes 4/4", savedRootWith ({ { "timeSigNum", "7" }, { "timeSigDen", "6" } }),
          [] (auto& a) { EXPECT_EQ (a.timeSigNum, 4); EXPECT_EQ (a.timeSigDen, 4); } },
        { "33/4 becomes 4/4", savedRootWith ({ { "timeSigNum", "33" }, { "timeSigDen", "4" } }),
          [] (auto& a) { EXPECT_EQ (a.timeSigNum, 4); EXPECT_EQ (a.timeSigDen, 4); } },
        { "0/4 becomes 4/4", savedRootWith ({ { "timeSigNum", "0" }, { "timeSigDen", "4" } }),
          [] (auto& a) { EXPECT_EQ (a.timeSigNum, 4); } },
        { "channels 9 to 3 read as 9 to 9", savedRootWith ({ { "multiChLo", "9" }, { "multiChHi", "3" } }),
          [] (auto& a) { EXPECT_EQ (a.multiChLo, 9); EXPECT_EQ (a.multiChHi, 9); } },
        { "channel 0 reads as 1, 16 as 15", savedRootWith ({ { "multiChLo", "0" }, { "multiChHi", "16" } }),
          [] (auto& a) { EXPECT_EQ (a.multiChLo, 1); EXPECT_EQ (a.multiChHi, 15); } },
        { "manager bend 0 reads as 1, member bend 200 kept", savedRootWith ({ { "mpeManagerBendRange", "0" }, { "mpePitchBendRange", "200" } }),
          [] (auto& a) { EXPECT_EQ (a.mpeManagerBendRange, 1); EXPECT_EQ (a.mpePitchBendRange, 200); } },
        { "manager bend 200 reads as 96", savedRootWith ({ { "mpeManagerBendRange", "200" } }),
          [] (auto& a) { EXPECT_EQ (a.mpeManagerBendRange, 96); } },
        { "MIDI output forced on, internal audio off, follow-host and ignore-host off",
          savedRootWith ({ { "midiOutputEnabled", "0" }, { "internalAudioEnabled", "1" }, { "midiInIgnoreHost", "1" } }),
          [] (auto& a) { EXPECT_TRUE (a.midiOutputEnabled); EXPECT_FALSE (a.internalAudioEnabled); EXPECT_FALSE (a.midiInIgnoreHost); } },
        { "automatic state timing 5 reads as 2", savedRootWith ({ { "stateAutoTiming", "5" } }),
          [] (auto& a) { EXPECT_EQ (a.stateAutoTiming, 2); } },
        { "automatic state timing -1 reads as 0", savedRootWith ({ { "stateAutoTiming", "-1" } }),
          [] (auto& a) { EXPECT_EQ (a.stateAutoTiming, 0); } },
        { "SoundFont pitch 2 reads as off, bends 3 as 2", savedRootWith ({ { "bisSfPreset", "0" }, { "bisSfPitch", "2" }, { "bisSfBends", "3" } }),
          [] (auto& a) { EXPECT_EQ (a.bisSfPitch, 0); EXPECT_EQ (a.bisSfBends, 2); } },
        { "SoundFont pitch 1 reads as on", savedRootWith ({ { "bisSfPreset", "0" }, { "bisSfPitch", "1" } }),
          [] (auto& a) { EXPECT_EQ (a.bisSfPitch, 1); } },
        { "click channel and note clamped", savedRootWith ({ { "midiClickCh", "0" }, { "midiClickNote", "121" } }),
          [] (auto& a) { EXPECT_EQ (a.midiClickCh, 1); EXPECT_EQ (a.midiClickNote, 120); } },
        { "click channel 17 and note -3", savedRootWith ({ { "midiClickCh", "17" }, { "midiClickNote", "-3" } }),
          [] (auto& a) { EXPECT_EQ (a.midiClickCh, 16); EXPECT_EQ (a.midiClickNote, 0); } },
        { "roll EDO and tab clamped", savedRootWith ({ { "uiEDO", "0" }, { "uiTab", "2" } }),
          [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::uiEDO), 1); EXPECT_EQ (a.view.get (viewkeys::uiTab), 1); } },
        { "roll EDO 500 and tab -1", savedRootWith ({ { "uiEDO", "500" }, { "uiTab", "-1" } }),
          [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::uiEDO), 128); EXPECT_EQ (a.view.get (viewkeys::uiTab), 0); } },
        { "no flats attribute: Db major prefers flats", savedRootWith ({ { "scaleRoot", "1" }, { "scaleMode", "0" } }),
          [] (auto& a) { EXPECT_TRUE (a.scaleFlats); } },
        { "no flats attribute: C# minor keeps sharps", savedRootWith ({ { "scaleRoot", "1" }, { "scaleMode", "1" } }),
          [] (auto& a) { EXPECT_FALSE (a.scaleFlats); } },
        { "stored flats attribute wins", savedRootWith ({ { "scaleRoot", "1" }, { "scaleMode", "0" }, { "scaleFlats", "0" } }),
          [] (auto& a) { EXPECT_FALSE (a.scaleFlats); } },
        { "no key chosen for root 0, mode 0, no highlight", savedRootWith ({ { "scaleRoot", "0" } }),
          [] (auto& a) { EXPECT_FALSE (a.scaleKeyChosen); } },
        { "root 7 alone reads as a key chosen", savedRootWith ({ { "scaleRoot", "7" } }),
          [] (auto& a) { EXPECT_TRUE (a.scaleKeyChosen); } },
        { "a scale mode alone reads as a key chosen", savedRootWith ({ { "scaleMode", "3" } }),
          [] (auto& a) { EXPECT_TRUE (a.scaleKeyChosen); } },
        { "highlight alone reads as a key chosen", savedRootWith ({ { "scaleHighlight", "1" } }),
          [] (auto& a) { EXPECT_TRUE (a.scaleKeyChosen); } },
        { "stored key-chosen flag wins", savedRootWith ({ { "scaleRoot", "7" }, { "scaleKeyChosen", "0" } }),
          [] (auto& a) { EXPECT_FALSE (a.scaleKeyChosen); } },
        { "playback end defaults to the manual loop end",
          savedRootWith ({ { "loopEndManual", "1" }, { "loopEndBeat", "12" } }),
          [] (auto& a) { EXPECT_DOUBLE_EQ (a.loopEndEffective, 12.0); } },
        { "playback end defaults to 16 without a manual end", savedRootWith ({ { "loopEndBeat", "12" } }),
          [] (auto& a) { EXPECT_DOUBLE_EQ (a.loopEndEffective, 16.0); } },
        { "playback end defaults to 16 when the manual end is unset",
          savedRootWith ({ { "loopEndManual", "1" }, { "loopEndBeat", "-1" } }),
          [] (auto& a) { EXPECT_DOUBLE_EQ (a.loopEndEffective, 16.0); } },
        { "stored playback end wins", savedRootWith ({ { "loopEndManual", "1" }, { "loopEndBeat", "12" }, { "loopEndEffective", "9" } }),
          [] (auto& a) { EXPECT_DOUBLE_EQ (a.loopEndEffective, 9.0); } },
        { "tempo used when above 0, clamped to 20..999", savedRootWith ({ { "tempoBpm", "1500" } }),
          [] (auto& a) { EXPECT_TRUE (a.hasTempoBpm); EXPECT_DOUBLE_EQ (a.tempoBpm, 999.0); } },
        { "tempo 0 is no tempo", savedRootWith ({ { "tempoBpm", "0" } }),
          [] (auto& a) { EXPECT_FALSE (a.hasTempoBpm); EXPECT_DOUBLE_EQ (a.tempoBpm, 120.0); } },
        { "no sketch id: revision fields come back empty",
          savedRootWith ({ { "sketchId", "" }, { "revisionId", "r" }, { "parentRevisionId", "p" }, { "revisionKind", "save" }, { "createdAt", "t" } }),
          [] (auto& a) {
              // An empty id counts as no id, so the four revision values are dropped although they
              // are present. The instance name works differently: there, an empty attribute still
              // counts as present.
              EXPECT_FALSE (a.hasSketchId);
              EXPECT_TRUE (a.revisionId.isEmpty() && a.parentRevisionId.isEmpty() && a.revisionKind.isEmpty() && a.createdAt.isEmpty());
          } },
        { "a sketch id keeps empty revision fields as they are", savedRootWith ({ { "sketchId", "id" } }),
          [] (auto& a) { EXPECT_TRUE (a.hasSketchId); EXPECT_EQ (a.sketchId, "id"); EXPECT_TRUE (a.revisionId.isEmpty()); } },
        { "SoundFont group ignored without a preset", savedRootWith ({ { "bisSfFile", "/x.sf2" }, { "bisSfLevel", "-3" } }),
          [] (auto& a) { EXPECT_FALSE (a.hasSoundFontGroup); EXPECT_TRUE (a.bisSfFile.isEmpty()); EXPECT_FLOAT_EQ (a.bisSfLevel, 0.0f); } },
        { "sampler file values ignored without a file",
          savedRootWith ({ { "bisSmpFile", "" }, { "bisSmpRoot", "40" }, { "bisSmpXfade", "9" }, { "bisSmpOct", "2" } }),
          [] (auto& a) {
              // An empty file name counts as no file. Root and crossfade belong to the file group,
              // so the stored 40 and 9 are ignored and the defaults 60 and -1 remain.
              EXPECT_FALSE (a.hasSamplerFileGroup);
              EXPECT_EQ (a.bisSmpRoot, 60);
              EXPECT_EQ (a.bisSmpXfade, -1);
              EXPECT_EQ (a.bisSmpOct, 0); // no level either
          } },
        { "sampler sound values read with a level and no file", savedRootWith ({ { "bisSmpLevel", "-2" }, { "bisSmpOct", "2" }, { "bisSmpRoot", "40" }, { "bisSmpXfade", "9" } }),
          [] (auto& a) {
              // The level opens the sound group on its own, so the octave 2 is read. Root and
              // crossfade still need a file and keep 60 and -1, which shows that the two sampler
              // groups are decided separately.
              EXPECT_TRUE (a.hasSamplerSoundGroup);
              EXPECT_EQ (a.bisSmpOct, 2);
              EXPECT_EQ (a.bisSmpRoot, 60);
              EXPECT_EQ (a.bisSmpXfade, -1);
          } },
        { "keep-arrangement flag", savedRootWith ({ { "keepArrangement", "1" } }), [] (auto& a) { EXPECT_TRUE (a.keepArrangement); } },
        { "instance name present but empty", savedRootWith ({ { "instanceName", "" } }),
          [] (auto& a) { EXPECT_TRUE (a.hasInstanceName); EXPECT_TRUE (a.instanceName.isEmpty()); } },
    };
    for (const auto& c : cases)
    {
        // Adds the row's description to any failure inside the lambda, which would otherwise give
        // no hint of which root was being read.
        SCOPED_TRACE (c.what);
        c.check (readRootAttributes (c.root));
    }
}

// Covers the writer's side: which attributes are left out, under what condition they appear, and
// the exact text used for flags and colours.
TEST (SavedRootAttributes, WrittenOnlyWhen)
{
    // Writes into a fresh root on each call, so nothing from an earlier state of `a` can remain.
    // An empty optional means that the attribute is absent, which is distinct from one present
    // with empty text.
    auto attributeOf = [] (const SavedRootAttributes& a, const char* name) -> std::optional<juce::String>
    {
        juce::XmlElement root ("Glimmerkey");
        writeRootAttributes (a, root);
        // `getStringAttribute` returns an empty string for a missing name, so absence has to be
        // tested first.
        if (! root.hasAttribute (name))
            return std::nullopt;
        return root.getStringAttribute (name);
    };

    SavedRootAttributes a;
    // 20000 is the last count for which the hash is written; one note more and it is left out,
    // even though the struct still holds it.
    a.noteCount = 20000;
    a.nativeSha256 = "abc";
    EXPECT_EQ (attributeOf (a, "nativeSha256"), juce::String ("abc"));
    a.noteCount = 20001;
    EXPECT_FALSE (attributeOf (a, "nativeSha256"));

    // A default struct leaves these names out, and the reader then falls back to the same
    // defaults, so nothing is lost by the omission.
    const SavedRootAttributes plain;
    for (auto* name : { "instanceName", "iaOffBitwig", "bisSfFile", "bisSmpFile", "videoPath", "videoAnchorBeat",
                        "videoOnTop", "tuneRootSrc", "keepArrangement" })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (attributeOf (plain, name));
    }
    // The route count is not conditional: it is written as 0 when there are no routes.
    EXPECT_EQ (attributeOf (plain, "triggerModRouteCount"), juce::String ("0"));

    // Set to true so that the "0" expected below can only come from the writer overriding the
    // field.
    a.timeSigFollowHost = true;
    a.iaOffBitwig = true;
    // An explicit 0 must not be taken for an unset value, so the attribute has to appear here
    // although `plain` leaves it out.
    a.view.set (viewkeys::tuneRootSrc, 0);
    a.view.set (viewkeys::playheadColor, 0xff22c55e);
    a.view.set (viewkeys::videoPath, juce::String ("/v.mp4"));
    EXPECT_EQ (attributeOf (a, "timeSigFollowHost"), juce::String ("0"));
    EXPECT_EQ (attributeOf (a, "iaOffBitwig"), juce::String ("1"));
    EXPECT_EQ (attributeOf (a, "tuneRootSrc"), juce::String ("0"));
    // 0xff22c55e is 4280468830 unsigned; less 4294967296, that is -14498466, the signed 32-bit
    // form the writer uses.
    EXPECT_EQ (attributeOf (a, "playheadColor"), juce::String ("-14498466"));
    // `videoOnTop` was not set here. It is written with its default because a video path now
    // exists.
    EXPECT_EQ (attributeOf (a, "videoOnTop"), juce::String ("1"));
    EXPECT_EQ (attributeOf (a, "loopMarkerGhosted"), juce::String ("1"));
}

// Feeds the reader text that is not a number, not finite or too large. Unusable text leaves the
// field's default in place, while an integer that is merely too large goes to the nearest int
// limit.
TEST (SavedRootAttributes, HostileValuesKeepTheDefault)
{
    struct Case
    {
        const char* what;
        juce::XmlElement root;
        Check check;
    };
    // Colours follow a rule of their own: 4280468830 and -1 are both valid 32-bit forms, giving
    // 0xff22c55e and 0xffffffff, but 4294967296 is one step past the range and gives the default
    // instead of wrapping to 0. In the time signature row the word "seven" is replaced by the
    // default 4 before the pair is judged, so 4/8 is accepted and the 8 survives.
    const Case cases[] = {
        { "non-finite and unreadable doubles",
          savedRootWith ({ { "loopStartBar", "nan" }, { "loopEndBeat", "-inf" }, { "joinLen", "1e999" }, { "tuneSnapHz", "abc" },
                      { "uiMarker", "." }, { "exprPitchMax", "  12.5" } }),
          [] (auto& a) {
              EXPECT_DOUBLE_EQ (a.loopStartBar, 1.0);
              EXPECT_DOUBLE_EQ (a.loopEndBeat, -1.0);
              // 1e999 is beyond the range of a double and is treated like a written infinity, so
              // the default 0.5 stays.
              EXPECT_DOUBLE_EQ (a.view.get (viewkeys::joinLen), 0.5);
              EXPECT_DOUBLE_EQ (a.view.get (viewkeys::tuneSnapHz), 440.0);
              EXPECT_DOUBLE_EQ (a.view.get (viewkeys::uiMarker), 0.0);
              // Leading spaces are skipped, so this is an ordinary 12.5 and not a fallback.
              EXPECT_DOUBLE_EQ (a.view.get (viewkeys::exprPitchMax), 12.5);
          } },
        { "floats that are not finite or do not fit",
          savedRootWith ({ { "viewScrollY", "1e300" }, { "viewZoomY", "NaN" }, { "metroVol", "garbage" }, { "grooveAmount", "-.5" } }),
          [] (auto& a) {
              // 1e300 is a finite double but does not fit a float. Narrowing it would not give a
              // finite value, so the default is kept.
              EXPECT_FLOAT_EQ (a.view.get (viewkeys::viewScrollY), 55.0f);
              EXPECT_FLOAT_EQ (a.view.get (viewkeys::viewZoomY), 5.12f);
              EXPECT_FLOAT_EQ (a.metroVol, 1.0f);
              // A number may start with its decimal point, and this field accepts a negative value
              // as it stands.
              EXPECT_FLOAT_EQ (a.grooveAmount, -0.5f);
          } },
        { "integers that are not numbers keep the default, huge ones saturate",
          savedRootWith ({ { "editorW", "wide" }, { "uiExprH", "-" }, { "triggerNote", "99999999999999999999" },
                      { "uiKbOctave", "-99999999999" }, { "grooveDiv", " 16th" }, { "multiChLo", "99999999999" } }),
          [] (auto& a) {
              EXPECT_EQ (a.view.get (viewkeys::editorW), 1000);
              EXPECT_EQ (a.view.get (viewkeys::uiExprH), 150);
              // Saturation happens when the text is parsed. `triggerNote` has no further clamp in
              // the reader, so the int limit itself arrives in the field.
              EXPECT_EQ (a.triggerNote, std::numeric_limits<int>::max());
              EXPECT_EQ (a.view.get (viewkeys::uiKbOctave), std::numeric_limits<int>::min());
              // Parsing skips the space, takes the leading digits and ignores the rest, so " 16th"
              // gives 16. "wide" and "-" have no digits, which is why the two fields above keep
              // their defaults.
              EXPECT_EQ (a.grooveDiv, 16);
              // Two rules apply in turn: the text saturates to the largest int, then the channel
              // clamp brings it down to 15. The high end cannot be below the low end, so it is 15
              // too.
              EXPECT_EQ (a.multiChLo, 15);
              EXPECT_EQ (a.multiChHi, 15);
          } },
        { "colours: signed and unsigned forms, garbage and out of range",
          savedRootWith ({ { "playheadColor", "4280468830" } }),
          [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::playheadColor), 0xff22c55eu); } },
        { "colour -1", savedRootWith ({ { "playheadColor", "-1" } }), [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::playheadColor), 0xffffffffu); } },
        { "colour garbage", savedRootWith ({ { "playheadColor", "red" } }), [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::playheadColor), 0xfffbbf24u); } },
        { "colour beyond 32 bits", savedRootWith ({ { "playheadColor", "4294967296" } }),
          [] (auto& a) { EXPECT_EQ (a.view.get (viewkeys::playheadColor), 0xfffbbf24u); } },
        { "route count that is negative or huge", savedRootWith ({ { "triggerModRouteCount", "-5" } }),
          [] (auto& a) { EXPECT_TRUE (a.triggerModRoutes.empty()); } },
        { "route count beyond any limit", savedRootWith ({ { "triggerModRouteCount", "2147483647" }, { "triggerModRoute3Anchor", "nan" },
                                                     { "triggerModRoute3OutMax", "inf" }, { "triggerModRoute3Src", "x" } }),
          [] (auto& a) {
              // A count of 2147483647 is cut to 16 routes. Route 3 exists because of the count
              // alone, and its unreadable attributes fall back to 0.5, 12 and 0. The assertion
              // leaves this lambda before the indexing if the size is wrong.
              ASSERT_EQ (a.triggerModRoutes.size(), 16u);
              EXPECT_DOUBLE_EQ (a.triggerModRoutes[3].anchor, 0.5);
              EXPECT_DOUBLE_EQ (a.triggerModRoutes[3].outMax, 12.0);
              EXPECT_EQ (a.triggerModRoutes[3].source, 0);
          } },
        { "time signature that is not a number", savedRootWith ({ { "timeSigNum", "seven" }, { "timeSigDen", "8" } }),
          [] (auto& a) { EXPECT_EQ (a.timeSigNum, 4); EXPECT_EQ (a.timeSigDen, 8); } },
        { "tempo that is not a number", savedRootWith ({ { "tempoBpm", "nan" } }), [] (auto& a) { EXPECT_FALSE (a.hasTempoBpm); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.check (readRootAttributes (c.root));
    }
}

// Where the tables test rules one at a time, this mixes bad values across the attributes and
// checks that the ranges still hold together, including rules that link two fields.
TEST (SavedRootAttributes, RandomGarbageInEveryAttributeKeepsEveryRule)
{
    // Used only as a source of attribute names. The fixture is needed because a default struct
    // would leave out the conditional ones.
    auto names = writtenRoot (everyFieldChanged());
    // Holds a few values for each outcome: empty, not finite, overflowing, unreadable, out of
    // range and ordinary. A field can therefore also receive a valid value beside broken
    // neighbours.
    const juce::StringArray pool { "", "nan", "-inf", "1e309", "-1e309", "abc", "0x10", "-99999999999", "99999999999",
                                   "0", "1", "-1", "7", "33", "200", "0.5", "-0.5", "  3", "|", "yes" };
    // A fixed seed gives the same 200 rounds on each run, so a failure can be reproduced.
    juce::Random random (20261217);
    for (int round = 0; round < 200; ++round)
    {
        juce::XmlElement root ("Glimmerkey");
        // Each attribute has an even chance of being left out, so the defaults are mixed with the
        // garbage.
        for (int i = 0; i < names->getNumAttributes(); ++i)
            if (random.nextBool())
                root.setAttribute (names->getAttributeName (i), pool[random.nextInt (pool.size())]);
        // The fixture has no routes, so its names include the route count but no per-route
        // attribute. Anchors are added here, up to index 19, which goes past the reader's limit of
        // 16 routes.
        for (int n = 0; n < 20; ++n)
            if (random.nextInt (4) == 0)
                root.setAttribute ("triggerModRoute" + juce::String (n) + "Anchor", pool[random.nextInt (pool.size())]);

        const auto a = readRootAttributes (root);
        // Puts the round's whole root on one line in the failure message, from which the failing
        // input can be rebuilt without repeating the earlier rounds.
        SCOPED_TRACE (root.toString (juce::XmlElement::TextFormat().singleLine()).toStdString());
        EXPECT_TRUE (a.timeSigNum >= 1 && a.timeSigNum <= 32);
        // Checks the chain 1 <= low <= high <= 15, so a low end clamped separately from the high
        // end would be caught.
        EXPECT_TRUE (a.multiChLo >= 1 && a.multiChLo <= a.multiChHi && a.multiChHi <= 15);
        EXPECT_TRUE (a.mpeManagerBendRange >= 1 && a.mpeManagerBendRange <= 96);
        EXPECT_TRUE (a.midiClickCh >= 1 && a.midiClickCh <= 16 && a.midiClickNote >= 0 && a.midiClickNote <= 120);
        EXPECT_TRUE (a.view.get (viewkeys::uiEDO) >= 1 && a.view.get (viewkeys::uiEDO) <= 128 && a.view.get (viewkeys::uiTab) >= 0 && a.view.get (viewkeys::uiTab) <= 1);
        EXPECT_TRUE (a.stateAutoTiming >= 0 && a.stateAutoTiming <= 2 && a.bisSfBends >= 0 && a.bisSfBends <= 2);
        EXPECT_TRUE (a.bisSfPitch == 0 || a.bisSfPitch == 1);
        EXPECT_TRUE (a.midiOutputEnabled && ! a.internalAudioEnabled && ! a.midiInIgnoreHost);
        EXPECT_LE (a.triggerModRoutes.size(), 16u);
        // A route created by the count alone has its defaults, and one given a garbage anchor must
        // have fallen back, so all three numbers are finite either way.
        for (const auto& r : a.triggerModRoutes)
            EXPECT_TRUE (std::isfinite (r.anchor) && std::isfinite (r.outMin) && std::isfinite (r.outMax));
// Covers the floating-point fields that have no range rule above. They may hold any value as long
// as it is finite.
#define GK_EXPECT_FINITE(name) expectFinite (#name, a.name);
        GK_ROOT_FIELDS (GK_EXPECT_FINITE)
#undef GK_EXPECT_FINITE
#define GK_EXPECT_VIEW_FINITE(name) expectFinite (#name, a.view.get (viewkeys::name));
        GK_VIEW_FIELDS (GK_EXPECT_VIEW_FINITE)
#undef GK_EXPECT_VIEW_FINITE
    }
}

// Checks the two conversions between several stored fields and one mode number, including
// combinations that the current setter need not produce.
TEST (SavedRootAttributes, InstrumentModeAndPlaybackModeHelpers)
{
    // Takes each mode through flags, XML and back, so the flags chosen by `setInstrumentFlags`
    // must be distinct and must all be stored.
    for (int mode = 0; mode <= 3; ++mode)
    {
        SCOPED_TRACE (mode);
        SavedRootAttributes a;
        processor::state::setInstrumentFlags (a, mode);
        juce::XmlElement root ("Glimmerkey");
        writeRootAttributes (a, root);
        EXPECT_EQ (processor::state::instrumentModeFromFlags (readRootAttributes (root)), mode);
    }
    // Flags as an older writer left them: the sampler flag wins over the SoundFont flag,
    // and nothing plays while the built-in instrument is off.
    SavedRootAttributes both;
    both.useSamplerMode = both.useSoundFontMode = true;
    EXPECT_EQ (processor::state::instrumentModeFromFlags (both), 2);
    both.useBuiltInSynth = false;
    EXPECT_EQ (processor::state::instrumentModeFromFlags (both), 0);

    // A stored `playbackMode` of 1 wins whatever the trigger switch says. With the stored 0, the
    // result is 1 only if triggers are enabled and the second argument is not 0: here 2 gives 1
    // and 0 gives 0. The checks build on each other, as `t` is changed between them.
    SavedRootAttributes t;
    EXPECT_EQ (processor::state::resolvePlaybackMode (t, 2), 0);
    t.triggerEnabled = true;
    EXPECT_EQ (processor::state::resolvePlaybackMode (t, 0), 0);
    EXPECT_EQ (processor::state::resolvePlaybackMode (t, 2), 1);
    t.playbackMode = 1;
    t.triggerEnabled = false;
    EXPECT_EQ (processor::state::resolvePlaybackMode (t, 0), 1);
}

// Checks helpers that turn stored values into something usable: a scale mode into a note mask, and
// the input string into a list of identifiers.
TEST (SavedRootAttributes, KeyAndInputHelpers)
{
    EXPECT_EQ (processor::state::scaleMaskForMode (0), theory::majorScaleMask);
    EXPECT_EQ (processor::state::scaleMaskForMode (1), theory::naturalMinorScaleMask);
    EXPECT_EQ (processor::state::scaleMaskForMode (11), 0x4E9);
    // A mode past the last one is held to the end of the table, so 40 gives the mask of mode 11,
    // and -3 below gives that of mode 0.
    EXPECT_EQ (processor::state::scaleMaskForMode (40), 0x4E9);
    EXPECT_EQ (processor::state::scaleMaskForMode (-3), theory::majorScaleMask);

    SavedRootAttributes a;
    // Bars at both ends and a doubled bar in the middle would make empty entries in a plain split.
    // They are dropped, leaving two identifiers, and the space inside a name is kept.
    a.midiInDev = "|port one||port two|";
    const auto ids = processor::state::midiInputIdentifiers (a);
    ASSERT_EQ (ids.size(), 2);
    EXPECT_EQ (ids[0], "port one");
    EXPECT_EQ (ids[1], "port two");
}

TEST (SavedRootAttributes, EveryValueComesBackFromWhereItLivesThroughARestoreAndTheNextSave)
{
    // Each row's live value: a restore puts it in its place (settings, transport, instruments,
    // metronome, ports, store, preferences, view state) and the next save takes it from there.
    auto saved = everyFieldChanged();
    saved.triggerModRoutes = twoRoutes();
    const auto root = writtenRoot (saved);
    // The baseline is the reader's view of the stored root and not `saved` itself. The processor
    // is then held to what the reader delivers, with the reader's own adjustments already
    // included.
    const auto expected = readRootAttributes (*root);

    // The width source lives in the user's preferences, which the restore changes: the tests
    // after this one get the user's own back.
    struct KeepWidthSource
    {
        // Runs on each way out of the test, including the early return of a failed assertion. The
        // object is declared before the processor, so it is destroyed after it, and the preference
        // is put back once the processor is gone.
        ~KeepWidthSource() { prefs::Preferences::instance().setAssignWidthSource (kept); }
        // Read when the object is created, which has to happen before `setStateInformation`
        // changes the preference.
        const int kept = prefs::Preferences::instance().assignWidthSource;
    } keepWidthSource;

    GlimmerkeyAudioProcessor p;
    const juce::MemoryBlock block = [&root] {
        juce::MemoryBlock b;
        juce::AudioProcessor::copyXmlToBinary (*root, b);
        return b;
    }();
    // `copyXmlToBinary` produces the same binary form a host would hand back, so this goes through
    // the processor's public restore path.
    p.setStateInformation (block.getData(), (int) block.getSize());
    juce::MemoryBlock again;
    p.getStateInformation (again);
    const auto resaved = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
    // `getXmlFromBinary` returns null if the data is not in the expected form, and the result is
    // dereferenced next.
    ASSERT_NE (resaved, nullptr);
    const auto actual = readRootAttributes (*resaved);

    // Not taken back as stored: the writer's own summary and identity of the save, the tempo
    // (a plug-in follows its host's), files that do not exist here and what loading them gives.
    const juce::StringArray madeBySaving { "version", "schema", "revisionId", "parentRevisionId", "revisionKind",
                                           "createdAt", "displayName", "dirty", "boundPattern", "liveState",
                                           "patternCount", "noteCount", "nativeSha256", "tempoBpm", "bisSfFile",
                                           "bisSfPreset", "bisSmpFile", "bisSmpRoot", "bisSmpLoopMode", "bisSmpLoopStart",
                                           "bisSmpLoopEnd", "bisSmpStart", "bisSmpEnd", "bisSmpXfade", "sketchPath",
                                           // the three flags stand for one instrument mode; the player holds its crossfade to 50..300 ms
                                           "useSamplerMode", "useSoundFontMode", "bisSfXfadeMs" };
#define GK_EXPECT_KEPT(name)                                                                                           \
    if (! madeBySaving.contains (#name))                                                                               \
        expectFieldEqual (#name, actual.name, expected.name);
    // The filter compares the stringized field name with the exclusion list, so an entry there
    // must match the member's spelling exactly, or the field is still compared. View values have
    // no exclusions.
    GK_ROOT_FIELDS (GK_EXPECT_KEPT)
#undef GK_EXPECT_KEPT
#define GK_EXPECT_VIEW_KEPT(name) expectFieldEqual (#name, actual.view.get (viewkeys::name), expected.view.get (viewkeys::name));
    GK_VIEW_FIELDS (GK_EXPECT_VIEW_KEPT)
#undef GK_EXPECT_VIEW_KEPT
    EXPECT_EQ (actual.triggerModRoutes.size(), expected.triggerModRoutes.size());
    // Takes the place of comparing the flags one by one: different flag combinations may stand for
    // the same mode, and the mode is what must survive.
    EXPECT_EQ (processor::state::instrumentModeFromFlags (actual), processor::state::instrumentModeFromFlags (expected));
    // The stored 20 is below the player's minimum, so the next save holds 50, the value actually
    // in use.
    EXPECT_FLOAT_EQ (actual.bisSfXfadeMs, 50.0f);
}
