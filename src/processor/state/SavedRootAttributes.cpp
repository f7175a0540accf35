/*
 * Carries the saved state's root attributes between three places: the XML element, the plain
 * SavedRootAttributes value and the running processor. The three row tables drive all of it, and
 * their order is the order in which attributes are written. On a save, takeLiveValues fills the
 * value from the processor and writeRootAttributes turns it into XML. On a load,
 * readRootAttributes parses and corrects the value, and applyLiveValues then hands it back one
 * LiveStep at a time, as its caller asks. Trigger routes and the built-in synthesiser's attributes
 * have no rows here; they are written at fixed places between the tables.
 */
#include "processor/state/SavedRootAttributes.h"

#include "model/NotesDocument.h"
#include "processor/SketchDocument.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/RootAttributeRows.h"
#include "processor/state/SavedRootAttributesValues.h"
#include "theory/ScaleTable.h"

#include <type_traits>
#include <variant>
#include <vector>

namespace glimmerkey::processor::state
{
namespace
{
using namespace rows;

// Rows up to the trigger routes, in the saved order.
const RootAttribute headAttributes[] = {
    { "version", &S::version },
    { "schema", &S::schema },
    { "sketchId", &S::sketchId },
    { "revisionId", &S::revisionId },
    { "parentRevisionId", &S::parentRevisionId },
    { "revisionKind", &S::revisionKind },
    { "createdAt", &S::createdAt },
    { "displayName", &S::displayName },
    { "dirty", &S::dirty },
    { "boundPattern", &S::boundPattern },
    { "liveState", &S::liveState },
    { "patternCount", &S::patternCount },
    { "noteCount", &S::noteCount },
    { "nativeSha256", &S::nativeSha256, Written::whenFingerprinted },
    { "instanceName", &S::instanceName, Written::whenNotEmpty, Group::always, instanceName() },
    settingSavedRow<&S::voiceBus, &ProcessorSettings::voiceBus> ("voiceBus"),
    { "editorW", ViewSlot { viewkeys::editorW.index } },
    { "editorH", ViewSlot { viewkeys::editorH.index } },
    { "timeSigNum", &S::timeSigNum, Written::always, Group::always, timeSignature() },
    { "timeSigDen", &S::timeSigDen },
    { "timeSigFollowHost", &S::timeSigFollowHost, Written::asZero, Group::always, followHost() },
    settingRow<&S::loopStartBar, &ProcessorSettings::loopStartBar> ("loopStartBar", LiveStep::transport),
    { "loopEndBeat", &S::loopEndBeat },
    { "loopEndManual", &S::loopEndManual },
    { "tempoBpm", &S::tempoBpm, Written::always, Group::always, tempo() },
    { "loopMarkerGhosted", ViewSlot { viewkeys::loopMarkerGhosted.index } },
    { "loopWrapStart", &S::loopWrapStart, Written::always, Group::always, playbackRange() },
    { "loopEndEffective", &S::loopEndEffective },
    settingRow<&S::grooveOn, &ProcessorSettings::grooveOn> ("grooveOn", LiveStep::groove),
    settingRow<&S::grooveSwing, &ProcessorSettings::grooveSwing> ("grooveSwing", LiveStep::groove),
    settingRow<&S::grooveAmount, &ProcessorSettings::grooveAmount> ("grooveAmount", LiveStep::groove),
    settingRow<&S::grooveTighten, &ProcessorSettings::grooveTighten> ("grooveTighten", LiveStep::groove),
    settingRow<&S::grooveAccent, &ProcessorSettings::grooveAccent> ("grooveAccent", LiveStep::groove),
    settingRow<&S::grooveDiv, &ProcessorSettings::grooveDiv> ("grooveDiv", LiveStep::groove),
    settingRow<&S::loopCount, &ProcessorSettings::loopCount> ("loopCount", LiveStep::groove),
    settingRow<&S::outputEnabled, &ProcessorSettings::outputEnabled> ("outputEnabled", LiveStep::output),
    settingRow<&S::midiOutputEnabled, &ProcessorSettings::midiOutputEnabled> ("midiOutputEnabled", LiveStep::output),
    settingRow<&S::internalAudioEnabled, &ProcessorSettings::internalAudioEnabled> ("internalAudioEnabled", LiveStep::output),
    { "iaOffBitwig", &S::iaOffBitwig, Written::whenSet, Group::always, bitwigAudioNotice() },
    settingRow<&S::mpePitchBendRange, &ProcessorSettings::mpePitchBendRange> ("mpePitchBendRange", LiveStep::output),
    settingRow<&S::mpeManagerBendRange, &ProcessorSettings::mpeManagerBendRange> ("mpeManagerBendRange", LiveStep::output),
    settingRow<&S::mpeWheelEnabled, &ProcessorSettings::mpeWheelEnabled> ("mpeWheelEnabled", LiveStep::output),
    settingRow<&S::midiOutputMode, &ProcessorSettings::midiOutputMode> ("midiOutputMode", LiveStep::output),
    settingRow<&S::multiChannelOut, &ProcessorSettings::multiChannelOut> ("multiChannelOut", LiveStep::output),
    settingRow<&S::multiChLo, &ProcessorSettings::multiChLo> ("multiChLo", LiveStep::output),
    settingRow<&S::multiChHi, &ProcessorSettings::multiChHi> ("multiChHi", LiveStep::output),
    settingRow<&S::monoBendRange, &ProcessorSettings::monoBendRange> ("monoBendRange", LiveStep::output),
    settingRow<&S::playbackMode, &ProcessorSettings::playbackMode> ("playbackMode", LiveStep::triggers),
    settingRow<&S::triggerNote, &ProcessorSettings::triggerNote> ("triggerNote", LiveStep::triggers),
    settingRow<&S::triggerEnabled, &ProcessorSettings::triggerEnabled> ("triggerEnabled", LiveStep::triggers),
    settingRow<&S::triggerLoopWhileHeld, &ProcessorSettings::triggerLoopWhileHeld> ("triggerLoopWhileHeld", LiveStep::triggers),
    settingRow<&S::triggerTieAtLoop, &ProcessorSettings::triggerTieAtLoop> ("triggerTieAtLoop", LiveStep::triggers),
    settingRow<&S::stateAutoTiming, &ProcessorSettings::stateAutoTiming> ("stateAutoTiming", LiveStep::triggers),
    settingRow<&S::triggerPolyMode, &ProcessorSettings::triggerPolyMode> ("triggerPolyMode", LiveStep::triggers),
};

// Rows after the trigger routes up to the built-in synthesiser's own attributes.
const RootAttribute middleAttributes[] = {
    { "gridTuningOn", ViewSlot { viewkeys::gridTuningOn.index } },
    { "gridTuningEdo", ViewSlot { viewkeys::gridTuningEdo.index } },
    { "gridTuningRoot", ViewSlot { viewkeys::gridTuningRoot.index } },
    { "scaleHighlight", &S::scaleHighlight },
    { "scaleRoot", &S::scaleRoot },
    { "scaleMode", &S::scaleMode },
    { "scaleFlats", &S::scaleFlats },
    { "scaleLock", ViewSlot { viewkeys::scaleLock.index } },
    { "scaleKeyChosen", &S::scaleKeyChosen },
    { "scaleFold", ViewSlot { viewkeys::scaleFold.index } },
    { "scalePredictor", ViewSlot { viewkeys::scalePredictor.index } },
    { "viewScrollX", ViewSlot { viewkeys::viewScrollX.index } },
    { "viewScrollY", ViewSlot { viewkeys::viewScrollY.index } },
    { "viewZoomX", ViewSlot { viewkeys::viewZoomX.index } },
    { "viewZoomY", ViewSlot { viewkeys::viewZoomY.index } },
    { "exprPanelOpen", ViewSlot { viewkeys::exprPanelOpen.index } },
    { "joinLen", ViewSlot { viewkeys::joinLen.index } },
    { "joinRand", ViewSlot { viewkeys::joinRand.index } },
    { "joinSmart", ViewSlot { viewkeys::joinSmart.index } },
    { "joinRMin", ViewSlot { viewkeys::joinRMin.index } },
    { "joinRMax", ViewSlot { viewkeys::joinRMax.index } },
    { "noteWidthFactor", ViewSlot { viewkeys::noteWidthFactor.index } },
    { "assignWidthSrc", &S::assignWidthSrc, Written::always, Group::always, widthSource() },
    { "pitchPointSize", ViewSlot { viewkeys::pitchPointSize.index } },
    { "playheadColor", ViewSlot { viewkeys::playheadColor.index } },
    { "playheadOpacity", ViewSlot { viewkeys::playheadOpacity.index } },
    { "playheadThickness", ViewSlot { viewkeys::playheadThickness.index } },
    { "spaceBarDAW", ViewSlot { viewkeys::spaceBarDAW.index } },
    { "useBuiltInSynth", &S::useBuiltInSynth, Written::always, Group::always, instrumentChoice() },
    { "useSamplerMode", &S::useSamplerMode },
    { "useSoundFontMode", &S::useSoundFontMode },
    { "bisSfFile", &S::bisSfFile, Written::whenNotEmpty, Group::soundFont, soundFontFile() },
    instrumentRow<&S::bisSfPreset, &soundFontOf, &SoundFontPlayer::getPresetIndex> ("bisSfPreset", LiveStep::none,
                                                                                   Written::always, Group::soundFont),
    soundFontRow<&S::bisSfLevel, &SoundFontPlayer::getLevelDb,
                 &SoundFontPlayer::setLevelDb> ("bisSfLevel"),
    soundFontRow<&S::bisSfPress, &SoundFontPlayer::getPressureAmount,
                 &SoundFontPlayer::setPressureAmount> ("bisSfPress"),
    soundFontRow<&S::bisSfBendAuto, &SoundFontPlayer::getBendAuto,
                 &SoundFontPlayer::setBendAuto> ("bisSfBendAuto"),
    soundFontRow<&S::bisSfBend, &SoundFontPlayer::getFixedBendRange,
                 &SoundFontPlayer::setFixedBendRange> ("bisSfBend"),
    soundFontRow<&S::bisSfPitch, &SoundFontPlayer::getPitchMode,
                 &SoundFontPlayer::setPitchMode> ("bisSfPitch"),
    soundFontRow<&S::bisSfXfadeMs, &SoundFontPlayer::getCrossfadeMs,
                 &SoundFontPlayer::setCrossfadeMs> ("bisSfXfadeMs"),
    soundFontRow<&S::bisSfBends, &SoundFontPlayer::getBendsMode,
                 &SoundFontPlayer::setBendsMode> ("bisSfBends"),
};

// Rows after the built-in synthesiser's attributes, to the end.
const RootAttribute tailAttributes[] = {
    { "bisSmpFile", &S::bisSmpFile, Written::whenNotEmpty, Group::always, samplerFile() },
    samplerZoneRow ("bisSmpRoot", &S::bisSmpRoot),
    samplerZoneRow ("bisSmpLoopMode", &S::bisSmpLoopMode),
    samplerZoneRow ("bisSmpLoopStart", &S::bisSmpLoopStart),
    samplerZoneRow ("bisSmpLoopEnd", &S::bisSmpLoopEnd),
    samplerZoneRow ("bisSmpStart", &S::bisSmpStart),
    samplerZoneRow ("bisSmpEnd", &S::bisSmpEnd),
    samplerSoundRow<&S::bisSmpOct, &BuiltInSampler::getOctave,
                    &BuiltInSampler::setOctave> ("bisSmpOct"),
    samplerSoundRow<&S::bisSmpSemi, &BuiltInSampler::getSemitone,
                    &BuiltInSampler::setSemitone> ("bisSmpSemi"),
    samplerSoundRow<&S::bisSmpLevel, &BuiltInSampler::getLevel,
                    &BuiltInSampler::setLevel> ("bisSmpLevel"),
    samplerSoundRow<&S::bisSmpInterp, &BuiltInSampler::getInterpolation,
                    &BuiltInSampler::setInterpolation> ("bisSmpInterp"),
    samplerSoundRow<&S::bisSmpAtk, &BuiltInSampler::getAttack,
                    &BuiltInSampler::setAttack> ("bisSmpAtk"),
    samplerSoundRow<&S::bisSmpHold, &BuiltInSampler::getHold,
                    &BuiltInSampler::setHold> ("bisSmpHold"),
    samplerSoundRow<&S::bisSmpDec, &BuiltInSampler::getDecay,
                    &BuiltInSampler::setDecay> ("bisSmpDec"),
    samplerSoundRow<&S::bisSmpSus, &BuiltInSampler::getSustain,
                    &BuiltInSampler::setSustain> ("bisSmpSus"),
    samplerSoundRow<&S::bisSmpRel, &BuiltInSampler::getRelease,
                    &BuiltInSampler::setRelease> ("bisSmpRel"),
    samplerSoundRow<&S::bisSmpFiltOn, &BuiltInSampler::isFilterEnabled,
                    &BuiltInSampler::setFilterEnabled> ("bisSmpFiltOn"),
    samplerSoundRow<&S::bisSmpFiltType, &BuiltInSampler::getFilterType,
                    &BuiltInSampler::setFilterType> ("bisSmpFiltType"),
    samplerSoundRow<&S::bisSmpFiltCut, &BuiltInSampler::getFilterCutoff,
                    &BuiltInSampler::setFilterCutoff> ("bisSmpFiltCut"),
    samplerSoundRow<&S::bisSmpFiltRes, &BuiltInSampler::getFilterResonance,
                    &BuiltInSampler::setFilterResonance> ("bisSmpFiltRes"),
    samplerSoundRow<&S::bisSmpFiltDrv, &BuiltInSampler::getFilterDrive,
                    &BuiltInSampler::setFilterDrive> ("bisSmpFiltDrv"),
    samplerSoundRow<&S::bisSmpFiltMix, &BuiltInSampler::getFilterMix,
                    &BuiltInSampler::setFilterMix> ("bisSmpFiltMix"),
    samplerZoneRow ("bisSmpXfade", &S::bisSmpXfade),
    { "uiTool", ViewSlot { viewkeys::uiTool.index } },
    { "uiTriplet", ViewSlot { viewkeys::uiTriplet.index } },
    { "uiGridFixed", ViewSlot { viewkeys::uiGridFixed.index } },
    { "uiGridDotted", ViewSlot { viewkeys::uiGridDotted.index } },
    { "uiGridVis", ViewSlot { viewkeys::uiGridVis.index } },
    { "uiGridOp", ViewSlot { viewkeys::uiGridOp.index } },
    { "uiClean", ViewSlot { viewkeys::uiClean.index } },
    metronomeRow<&S::metroVol, &Metronome::volume> ("metroVol"),
    metronomeRow<&S::metroSound, &Metronome::sound> ("metroSound"),
    metronomeRow<&S::midiClickCh, &Metronome::midiClickChannel> ("midiClickCh"),
    metronomeRow<&S::midiClickNote, &Metronome::midiClickNote> ("midiClickNote"),
    { "midiInDev", &S::midiInDev, Written::always, Group::always, inputPorts() },
    { "midiOutDev", &S::midiOutDev, Written::always, Group::always, outputPort() },
    { "midiOutRate", &S::midiOutRate, Written::always, Group::always, outputRate() },
    settingRow<&S::midiInIgnoreHost, &ProcessorSettings::midiInIgnoreHost> ("midiInIgnoreHost", LiveStep::ports),
    { "uiLinkPanel", ViewSlot { viewkeys::uiLinkPanel.index } },
    { "uiReveal", ViewSlot { viewkeys::uiReveal.index } },
    { "uiFollow", ViewSlot { viewkeys::uiFollow.index } },
    { "uiMarker", ViewSlot { viewkeys::uiMarker.index } },
    { "uiExprH", ViewSlot { viewkeys::uiExprH.index } },
    { "uiEDO", ViewSlot { viewkeys::uiEDO.index } },
    { "uiTab", ViewSlot { viewkeys::uiTab.index } },
    { "sketchPath", &S::sketchPath, Written::always, Group::always, sketchFile() },
    { "uiRampD", ViewSlot { viewkeys::uiRampD.index } },
    { "uiRampT", ViewSlot { viewkeys::uiRampT.index } },
    { "uiRampExt", ViewSlot { viewkeys::uiRampExt.index } },
    { "uiRampEnd", ViewSlot { viewkeys::uiRampEnd.index } },
    { "uiStrumAmt", ViewSlot { viewkeys::uiStrumAmt.index } },
    { "uiStrumDir", ViewSlot { viewkeys::uiStrumDir.index } },
    { "uiStrumKeep", ViewSlot { viewkeys::uiStrumKeep.index } },
    { "uiNoteLen", ViewSlot { viewkeys::uiNoteLen.index } },
    { "uiKbOctave", ViewSlot { viewkeys::uiKbOctave.index } },
    { "autoColor", ViewSlot { viewkeys::autoColor.index } },
    { "exprPitchGlobal", ViewSlot { viewkeys::exprPitchGlobal.index } },
    { "exprPitchMin", ViewSlot { viewkeys::exprPitchMin.index } },
    { "exprPitchMax", ViewSlot { viewkeys::exprPitchMax.index } },
    { "exprPitchHz", ViewSlot { viewkeys::exprPitchHz.index } },
    { "videoPath", ViewSlot { viewkeys::videoPath.index } },
    { "videoAnchorBeat", ViewSlot { viewkeys::videoAnchorBeat.index } },
    { "videoAnchorSec", ViewSlot { viewkeys::videoAnchorSec.index } },
    { "videoFps", ViewSlot { viewkeys::videoFps.index } },
    { "videoTimeOffset", ViewSlot { viewkeys::videoTimeOffset.index } },
    { "videoOnTop", ViewSlot { viewkeys::videoOnTop.index } },
    { "tuneSnapOn", ViewSlot { viewkeys::tuneSnapOn.index } },
    { "tuneSnapIdx", ViewSlot { viewkeys::tuneSnapIdx.index } },
    { "tuneSnapHz", ViewSlot { viewkeys::tuneSnapHz.index } },
    { "tuneRootSrc", ViewSlot { viewkeys::tuneRootSrc.index } },
    // Last, so that a sketch from before it was kept reads the same up to here.
    settingRow<&S::playlistMode, &ProcessorSettings::playlistMode> ("playlistMode", LiveStep::triggers, Written::whenNonNegative),
};

// Has to compile for every field type, since the visitor in shouldWrite is instantiated for
// strings and flags as well as numbers.
template <typename T>
bool isNonNegative (const T& value)
{
    // True for int, float and double, which are compared with zero; bool, uint32 and String have
    // no negative values, so they pass. For playlistMode this means -1 is left out of the XML
    // while 0 is written.
    if constexpr (std::is_signed_v<T>)
        return value >= 0;
    else
        return true;
}

// Decides both whenNotEmpty and whenSet, so the two differ in name only: a string counts when it
// has text, and other types count when they differ from their zero value.
template <typename T>
bool isSet (const T& value)
{
    // A flag of false or a number of 0 is not set, so its attribute is left out and the reader
    // later falls back to the field's default.
    if constexpr (std::is_same_v<T, juce::String>)
        return value.isNotEmpty();
    else
        return value != T {};
}

// Answers for one row whether its attribute belongs in the XML; writeAll asks this before it calls
// writeOne.
bool shouldWrite (const RootAttribute& attribute, const S& a)
{
    // The row's field is a variant of member pointers, so the visitor learns the value's type here
    // and one body serves all of them.
    return std::visit (
        [&] (auto member)
        {
            if constexpr (std::is_same_v<decltype (member), ViewSlot>)
            {
                // The row's own `written` rule is not consulted for a window value; the view
                // values keep track of which keys are to be written.
                return a.view.isWritten (member.index);
            }
            else
            {
                const auto& value = a.*member;
                // No default label, so a compiler that warns about unhandled enumerators can point
                // here when a new Written value is added.
                switch (attribute.written)
                {
                    case Written::always:
                    case Written::asZero: return true;
                    case Written::whenNotEmpty:
                    case Written::whenSet: return isSet (value);
                    case Written::whenNonNegative: return isNonNegative (value);
                    // Tests the note count and not the fingerprint text: with a count of exactly
                    // maxFingerprintNotes the attribute is written even if the string is empty,
                    // and with one note more it is left out.
                    case Written::whenFingerprinted: return a.noteCount <= maxFingerprintNotes;
                }
                // Reached only by a value outside the enumerators; it gives every path a result.
                return true;
            }
        },
        attribute.field);
}

// Expects shouldWrite to have agreed already. The identifier comes in separately because building
// one from attribute.name would mean a string pool lookup for each row on each save.
void writeOne (const RootAttribute& attribute, const juce::Identifier& name, const S& a, juce::XmlElement& root)
{
    // Handled before the visit because the field's value plays no part: timeSigFollowHost is saved
    // as 0 even when the live value taken was true. The reader has no such exception and reads
    // whatever the XML holds.
    if (attribute.written == Written::asZero)
    {
        root.setAttribute (name, 0);
        return;
    }

    std::visit (
        [&] (auto member)
        {
            if constexpr (std::is_same_v<decltype (member), ViewSlot>)
                a.view.writeKey (member.index, root);
            else
                values::write (root, name, a.*member);
        },
        attribute.field);
}

/** The rows' names as identifiers, made once: making one looks its name up in JUCE's shared
    string pool, under the pool's lock, and every save (and every look of the saved-state watcher,
    a few times a second) writes each row. */
template <size_t N>
std::vector<juce::Identifier> identifiersOf (const RootAttribute (&attributes)[N])
{
    std::vector<juce::Identifier> names;
    // One entry is added for each row in table order, so names[i] belongs to attributes[i];
    // writeAll relies on that pairing.
    names.reserve (N);
    for (const auto& attribute : attributes)
        names.emplace_back (attribute.name);
    return names;
}

// `names` must come from identifiersOf on this same table. A vector made from another table would
// write values under the wrong names, or be indexed past its end if shorter.
template <size_t N>
void writeAll (const RootAttribute (&attributes)[N], const std::vector<juce::Identifier>& names, const S& a,
               juce::XmlElement& root, WindowKeys windowKeys)
{
    for (size_t i = 0; i < N; ++i)
    {
        const auto& attribute = attributes[i];
        // Window rows drop out first unless the caller wants window keys, so the view values are
        // not even asked about them. A row that is skipped leaves `root` untouched: nothing
        // removes an attribute that is already there.
        if ((windowKeys == WindowKeys::written || ! std::holds_alternative<ViewSlot> (attribute.field)) && shouldWrite (attribute, a))
            writeOne (attribute, names[i], a, root);
    }
}

// Fills one field from the XML without looking at the row's group; readAll has settled that
// beforehand.
void readOne (const RootAttribute& attribute, const juce::XmlElement& root, S& a)
{
    std::visit (
        [&] (auto member)
        {
            if constexpr (std::is_same_v<decltype (member), ViewSlot>)
            {
                a.view.readKey (member.index, root);
            }
            else
            {
                auto& value = a.*member;
                // The field's present value goes in as the fallback, so a missing attribute leaves
                // the default that SavedRootAttributes was built with.
                value = values::read (root, attribute.name, value);
            }
        },
        attribute.field);
}

// Needs the has...Group flags in `a` to be set before it runs; with them still false, the grouped
// rows would be passed over.
template <size_t N>
void readAll (const RootAttribute (&attributes)[N], const juce::XmlElement& root, S& a)
{
    for (const auto& attribute : attributes)
    {
        // A group stands or falls by its key attribute: if "bisSfPreset" is missing, a
        // "bisSfLevel" in the XML is ignored and the field keeps its default. The row for
        // "bisSmpFile" itself is in Group::always, so it is read even when empty.
        const bool groupPresent = attribute.group == Group::always
                                  || (attribute.group == Group::soundFont && a.hasSoundFontGroup)
                                  || (attribute.group == Group::samplerFile && a.hasSamplerFileGroup)
                                  || (attribute.group == Group::samplerSound && a.hasSamplerSoundGroup);
        if (groupPresent)
            readOne (attribute, root, a);
    }
}

// Accepts numerators from 1 to 32 over a power of two up to 32, so 7/8 passes while 5/6 and 0/4
// fail.
bool isValidTimeSignature (int numerator, int denominator)
{
    const bool denominatorValid = denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8
                                  || denominator == 16 || denominator == 32;
    return numerator >= 1 && numerator <= 32 && denominatorValid;
}

/** The clamps and derived values that depend on other attributes or on presence. */
void applyReaderRules (const juce::XmlElement& root, S& a)
{
    // Revision details have no meaning without a sketch to belong to, so a root with a
    // "revisionId" but an empty or missing "sketchId" ends up with none of them.
    if (! a.hasSketchId)
    {
        a.sketchId = {};
        a.revisionId = {};
        a.parentRevisionId = {};
        a.revisionKind = {};
        a.createdAt = {};
    }

    // Both numbers are replaced together: 5/6 becomes 4/4 and not 5/4, since half of a bad pair
    // says nothing reliable.
    if (! isValidTimeSignature (a.timeSigNum, a.timeSigDen))
    {
        a.timeSigNum = 4;
        a.timeSigDen = 4;
    }

    // Replaces what the tempo row read a moment ago, so the model's own reader has the last word
    // on the tempo.
    const auto tempo = model::readTempoBpm (root);
    // Kept apart from the value, because a default tempo filled in below could not be told from a
    // saved one.
    a.hasTempoBpm = tempo.has_value();
    // The fallback comes from a fresh S and not from a.tempoBpm, which may hold the text that the
    // model's reader turned down.
    a.tempoBpm = tempo.value_or (S().tempoBpm);

    // Only matters when "loopEndEffective" is missing. A manual end at beat 24 then gives 24.0; an
    // end that is not manual, or a manual one at 0 or below, gives 16.0.
    const double endDefault = a.loopEndManual && a.loopEndBeat > 0.0 ? a.loopEndBeat : 16.0;
    a.loopEndEffective = values::readDouble (root, "loopEndEffective", endDefault);

    // This and the next line override the XML: after a read, MIDI output is on and internal audio
    // is off, whatever was saved.
    a.midiOutputEnabled = true;
    a.internalAudioEnabled = false;
    a.mpeManagerBendRange = juce::jlimit (1, 96, a.mpeManagerBendRange);
    // The low channel must be clamped first, because it is the lower bound for the high one. Saved
    // values 5 and 3 become 5 and 5, and 20 and 3 become 15 and 15, so low never exceeds high and
    // jlimit gets a valid range.
    a.multiChLo = juce::jlimit (1, 15, a.multiChLo);
    a.multiChHi = juce::jlimit (a.multiChLo, 15, a.multiChHi);

    // Out-of-range values move to the nearest end, so 7 becomes 2 and -1 becomes 0.
    a.stateAutoTiming = juce::jlimit (0, 2, a.stateAutoTiming);

    // Tests for presence, because a saved false is a real choice that must stand. The spelling is
    // derived from the root and mode, so both must have been read by now.
    if (! root.hasAttribute ("scaleFlats"))
        a.scaleFlats = theory::keyPrefersFlats (a.scaleRoot, scaleMaskForMode (a.scaleMode));
    // Without the attribute, any sign of a choice counts: root 7 with the highlight off gives
    // true, while highlight off, root 0 and mode 0 give false.
    if (! root.hasAttribute ("scaleKeyChosen"))
        a.scaleKeyChosen = a.scaleHighlight || a.scaleRoot != 0 || a.scaleMode != 0;

    // Not a clamp: only 1 stays 1, and everything else, such as 2, falls back to 0.
    a.bisSfPitch = a.bisSfPitch == 1 ? 1 : 0;
    a.bisSfBends = juce::jlimit (0, 2, a.bisSfBends);

    // MIDI channels count from 1 here, so 0 becomes 1, whereas note 0 below is valid and stays.
    a.midiClickCh = juce::jlimit (1, 16, a.midiClickCh);
    a.midiClickNote = juce::jlimit (0, 120, a.midiClickNote);
    // Always off after a read, although the attribute has a row and is written with its live
    // value.
    a.midiInIgnoreHost = false;
}
} // namespace

// The calls run in the saved order, so moving one changes the order of attributes in the file.
// Pass an element without old root attributes: a row whose rule says not to write leaves an
// earlier value in place.
void writeRootAttributes (const SavedRootAttributes& attributes, juce::XmlElement& root,
                          const std::function<void (juce::XmlElement&)>& writeSynthAttributes, WindowKeys windowKeys)
{
    // Function-level statics are built on the first call, and the language makes that
    // initialisation thread-safe; later saves reuse the identifiers without the pool lookup.
    static const auto headNames = identifiersOf (headAttributes);
    static const auto middleNames = identifiersOf (middleAttributes);
    static const auto tailNames = identifiersOf (tailAttributes);
    writeAll (headAttributes, headNames, attributes, root, windowKeys);
    writeTriggerRouteAttributes (attributes.triggerModRoutes, root);
    writeAll (middleAttributes, middleNames, attributes, root, windowKeys);
    // Calling an empty std::function throws, so a caller that passes none just gets no synthesiser
    // attributes.
    if (writeSynthAttributes)
        writeSynthAttributes (root);
    writeAll (tailAttributes, tailNames, attributes, root, windowKeys);
    // Keys the view values declare for themselves are window keys too, so they follow the same
    // switch as the ViewSlot rows.
    if (windowKeys == WindowKeys::written)
        attributes.view.writeDeclaredKeys (root);
}

// Overwrites only fields whose row has a `take`. Others, such as "schema" or the scale settings,
// keep what the caller put in `attributes`, so fill those from the saved document separately.
void takeLiveValues (const StateParts& parts, SavedRootAttributes& attributes)
{
    // Generic because the three tables are arrays of different lengths and therefore of different
    // types.
    auto take = [&] (const auto& rows)
    {
        for (const auto& row : rows)
            if (row.live.take != nullptr)
                row.live.take (parts, attributes);
    };
    take (headAttributes);
    take (middleAttributes);
    take (tailAttributes);
    // The routes are a list and have no row, so they are copied by hand.
    attributes.triggerModRoutes = parts.sketch.triggers().copyRoutes();
}

// Call it once for each step the load goes through; a single call applies that step's rows only.
// Rows without an `apply`, such as "voiceBus" and "bisSfPreset", and the trigger routes must be
// put back elsewhere.
void applyLiveValues (const StateParts& parts, const SavedRootAttributes& attributes, LiveStep step)
{
    auto apply = [&] (const auto& rows)
    {
        for (const auto& row : rows)
            if (row.live.apply != nullptr && row.live.step == step)
                row.live.apply (parts, attributes);
    };
    // All three tables are searched for every step, since a step's rows can be spread out:
    // LiveStep::triggers has playbackMode in the head and playlistMode at the very end of the
    // tail. Within a step, rows run in table order.
    apply (headAttributes);
    apply (middleAttributes);
    apply (tailAttributes);
}

// Builds the value from defaults, so an element with no attributes still gives a usable result
// after the reader's rules.
SavedRootAttributes readRootAttributes (const juce::XmlElement& root)
{
    SavedRootAttributes a;
    // These flags come first because readAll checks the group ones. Two kinds of test are used: an
    // empty "sketchId" or "bisSmpFile" counts as absent, while an empty "sketchPath" or
    // "instanceName" still counts as present.
    a.hasSketchId = root.getStringAttribute ("sketchId").isNotEmpty();
    a.hasInstanceName = root.hasAttribute ("instanceName");
    a.hasVoiceBus = root.hasAttribute ("voiceBus");
    a.hasSoundFontGroup = root.hasAttribute ("bisSfPreset");
    a.hasSamplerFileGroup = root.getStringAttribute ("bisSmpFile").isNotEmpty();
    a.hasSamplerSoundGroup = root.hasAttribute ("bisSmpLevel");
    a.hasSketchPath = root.hasAttribute ("sketchPath");

    readAll (headAttributes, root, a);
    a.triggerModRoutes = readTriggerRoutes (root, maxSavedTriggerRoutes);
    readAll (middleAttributes, root, a);
    readAll (tailAttributes, root, a);
    a.view.readDeclaredKeys (root);
    // Has no row in the tables, so it is read by name here and listed by name in
    // isProcessorRootAttributeName.
    a.keepArrangement = values::readFlag (root, "keepArrangement", false);

    // Must come after all three tables, as it corrects fields from each of them: the time
    // signature from the head, the scale from the middle and the click channel from the tail.
    applyReaderRules (root, a);
    return a;
}

// Tells the processor's own attributes from window values and unknown names: "tempoBpm" gives
// true, "editorW" gives false.
bool isProcessorRootAttributeName (const juce::String& name)
{
    // The prefixes cover names that have no row, namely the numbered routes and the synthesiser's
    // attributes. Any new name that starts with "bis" is claimed as well.
    if (name.startsWith ("triggerModRoute") || name.startsWith ("bis") || name == "keepArrangement")
        return true;
    auto owned = [&name] (const auto& attributes)
    {
        for (const auto& attribute : attributes)
            if (! std::holds_alternative<ViewSlot> (attribute.field) && name == attribute.name)
                return true;
        return false;
    };
    return owned (headAttributes) || owned (middleAttributes) || owned (tailAttributes);
}

// The order of the tests settles flags that disagree: with useBuiltInSynth off the result is 0
// whatever the others say, and with all three on the sampler wins with 2.
int instrumentModeFromFlags (const SavedRootAttributes& attributes)
{
    if (! attributes.useBuiltInSynth)
        return 0;
    if (attributes.useSamplerMode)
        return 2;
    if (attributes.useSoundFontMode)
        return 3;
    return 1;
}

// The inverse of instrumentModeFromFlags for 0 to 3: mode 3 sets the first and last flags and
// reads back as 3. Another non-zero number, such as 7, sets only the first and reads back as 1.
void setInstrumentFlags (SavedRootAttributes& attributes, int instrumentMode)
{
    attributes.useBuiltInSynth = instrumentMode != 0;
    attributes.useSamplerMode = instrumentMode == 2;
    attributes.useSoundFontMode = instrumentMode == 3;
}

// Enabled triggers force mode 1, but only if there is at least one cue; with cueCount 0 the saved
// playbackMode stands.
int resolvePlaybackMode (const SavedRootAttributes& attributes, int cueCount)
{
    return attributes.triggerEnabled && cueCount > 0 ? 1 : attributes.playbackMode;
}

// Shared by the reader's flat-spelling rule and savedKeyChoice, so both work from the same mask
// for a mode.
uint16_t scaleMaskForMode (int scaleMode)
{
    return theory::scaleTableMask (scaleMode);
}

// Root, spelling and mask are filled in even when the highlight is off; `enabled` alone tells the
// caller whether it is on.
theory::KeyChoice savedKeyChoice (const SavedRootAttributes& attributes)
{
    theory::KeyChoice choice;
    choice.root = attributes.scaleRoot;
    choice.preferFlats = attributes.scaleFlats;
    choice.scaleMask = scaleMaskForMode (attributes.scaleMode);
    choice.enabled = attributes.scaleHighlight;
    return choice;
}

// The saved text joins identifiers with "|", so "a||b" gives "a" and "b", and an empty text gives
// an empty list.
juce::StringArray midiInputIdentifiers (const SavedRootAttributes& attributes)
{
    juce::StringArray ids;
    ids.addTokens (attributes.midiInDev, "|", {});
    // Passing false removes only entries of zero length; one made of spaces stays in the list.
    ids.removeEmptyStrings (false);
    return ids;
}
} // namespace glimmerkey::processor::state
