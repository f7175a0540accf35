#include "processor/state/SavedRootAttributes.h"

#include "model/NotesDocument.h"
#include "processor/state/BuiltInViewKeys.h"
#include "processor/state/SavedRootAttributesValues.h"
#include "theory/ScaleTable.h"

#include <array>
#include <type_traits>
#include <variant>

namespace glimmerkey::processor::state
{
namespace
{
using S = SavedRootAttributes;

/** A window value: kept in the attributes' view values, by its key. */
struct ViewSlot
{
    int index;
};

using Field = std::variant<int S::*, double S::*, float S::*, bool S::*, juce::uint32 S::*, juce::String S::*, ViewSlot>;

/** When the writer sets an attribute. */
enum class Written
{
    always,
    whenNotEmpty,
    whenSet,
    whenNonNegative,
    whenFingerprinted, ///< noteCount within maxFingerprintNotes
    asZero             ///< the value is not saved: always 0
};

/** Groups the reader takes only when their key attribute says so. */
enum class Group
{
    always,
    soundFont,    ///< "bisSfPreset" present
    samplerFile,  ///< "bisSmpFile" not empty
    samplerSound  ///< "bisSmpLevel" present
};

struct RootAttribute
{
    const char* name;
    Field field;
    Written written = Written::always;
    Group group = Group::always;
};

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
    { "instanceName", &S::instanceName, Written::whenNotEmpty },
    { "voiceBus", &S::voiceBus },
    { "editorW", ViewSlot { viewkeys::editorW.index } },
    { "editorH", ViewSlot { viewkeys::editorH.index } },
    { "timeSigNum", &S::timeSigNum },
    { "timeSigDen", &S::timeSigDen },
    { "timeSigFollowHost", &S::timeSigFollowHost, Written::asZero },
    { "loopStartBar", &S::loopStartBar },
    { "loopEndBeat", &S::loopEndBeat },
    { "loopEndManual", &S::loopEndManual },
    { "tempoBpm", &S::tempoBpm },
    { "loopMarkerGhosted", ViewSlot { viewkeys::loopMarkerGhosted.index } },
    { "loopWrapStart", &S::loopWrapStart },
    { "loopEndEffective", &S::loopEndEffective },
    { "grooveOn", &S::grooveOn },
    { "grooveSwing", &S::grooveSwing },
    { "grooveAmount", &S::grooveAmount },
    { "grooveTighten", &S::grooveTighten },
    { "grooveAccent", &S::grooveAccent },
    { "grooveDiv", &S::grooveDiv },
    { "loopCount", &S::loopCount },
    { "outputEnabled", &S::outputEnabled },
    { "midiOutputEnabled", &S::midiOutputEnabled },
    { "internalAudioEnabled", &S::internalAudioEnabled },
    { "iaOffBitwig", &S::iaOffBitwig, Written::whenSet },
    { "mpePitchBendRange", &S::mpePitchBendRange },
    { "mpeManagerBendRange", &S::mpeManagerBendRange },
    { "mpeWheelEnabled", &S::mpeWheelEnabled },
    { "midiOutputMode", &S::midiOutputMode },
    { "multiChannelOut", &S::multiChannelOut },
    { "multiChLo", &S::multiChLo },
    { "multiChHi", &S::multiChHi },
    { "monoBendRange", &S::monoBendRange },
    { "playbackMode", &S::playbackMode },
    { "triggerNote", &S::triggerNote },
    { "triggerEnabled", &S::triggerEnabled },
    { "triggerLoopWhileHeld", &S::triggerLoopWhileHeld },
    { "triggerTieAtLoop", &S::triggerTieAtLoop },
    { "stateAutoTiming", &S::stateAutoTiming },
    { "triggerPolyMode", &S::triggerPolyMode },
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
    { "assignWidthSrc", &S::assignWidthSrc },
    { "pitchPointSize", ViewSlot { viewkeys::pitchPointSize.index } },
    { "playheadColor", ViewSlot { viewkeys::playheadColor.index } },
    { "playheadOpacity", ViewSlot { viewkeys::playheadOpacity.index } },
    { "playheadThickness", ViewSlot { viewkeys::playheadThickness.index } },
    { "spaceBarDAW", ViewSlot { viewkeys::spaceBarDAW.index } },
    { "useBuiltInSynth", &S::useBuiltInSynth },
    { "useSamplerMode", &S::useSamplerMode },
    { "useSoundFontMode", &S::useSoundFontMode },
    { "bisSfFile", &S::bisSfFile, Written::whenNotEmpty, Group::soundFont },
    { "bisSfPreset", &S::bisSfPreset, Written::always, Group::soundFont },
    { "bisSfLevel", &S::bisSfLevel, Written::always, Group::soundFont },
    { "bisSfPress", &S::bisSfPress, Written::always, Group::soundFont },
    { "bisSfBendAuto", &S::bisSfBendAuto, Written::always, Group::soundFont },
    { "bisSfBend", &S::bisSfBend, Written::always, Group::soundFont },
    { "bisSfPitch", &S::bisSfPitch, Written::always, Group::soundFont },
    { "bisSfXfadeMs", &S::bisSfXfadeMs, Written::always, Group::soundFont },
    { "bisSfBends", &S::bisSfBends, Written::always, Group::soundFont },
};

// Rows after the built-in synthesiser's attributes, to the end.
const RootAttribute tailAttributes[] = {
    { "bisSmpFile", &S::bisSmpFile, Written::whenNotEmpty },
    { "bisSmpRoot", &S::bisSmpRoot, Written::always, Group::samplerFile },
    { "bisSmpLoopMode", &S::bisSmpLoopMode, Written::always, Group::samplerFile },
    { "bisSmpLoopStart", &S::bisSmpLoopStart, Written::always, Group::samplerFile },
    { "bisSmpLoopEnd", &S::bisSmpLoopEnd, Written::always, Group::samplerFile },
    { "bisSmpStart", &S::bisSmpStart, Written::always, Group::samplerFile },
    { "bisSmpEnd", &S::bisSmpEnd, Written::always, Group::samplerFile },
    { "bisSmpOct", &S::bisSmpOct, Written::always, Group::samplerSound },
    { "bisSmpSemi", &S::bisSmpSemi, Written::always, Group::samplerSound },
    { "bisSmpLevel", &S::bisSmpLevel, Written::always, Group::samplerSound },
    { "bisSmpInterp", &S::bisSmpInterp, Written::always, Group::samplerSound },
    { "bisSmpAtk", &S::bisSmpAtk, Written::always, Group::samplerSound },
    { "bisSmpHold", &S::bisSmpHold, Written::always, Group::samplerSound },
    { "bisSmpDec", &S::bisSmpDec, Written::always, Group::samplerSound },
    { "bisSmpSus", &S::bisSmpSus, Written::always, Group::samplerSound },
    { "bisSmpRel", &S::bisSmpRel, Written::always, Group::samplerSound },
    { "bisSmpFiltOn", &S::bisSmpFiltOn, Written::always, Group::samplerSound },
    { "bisSmpFiltType", &S::bisSmpFiltType, Written::always, Group::samplerSound },
    { "bisSmpFiltCut", &S::bisSmpFiltCut, Written::always, Group::samplerSound },
    { "bisSmpFiltRes", &S::bisSmpFiltRes, Written::always, Group::samplerSound },
    { "bisSmpFiltDrv", &S::bisSmpFiltDrv, Written::always, Group::samplerSound },
    { "bisSmpFiltMix", &S::bisSmpFiltMix, Written::always, Group::samplerSound },
    { "bisSmpXfade", &S::bisSmpXfade, Written::always, Group::samplerFile },
    { "uiTool", ViewSlot { viewkeys::uiTool.index } },
    { "uiTriplet", ViewSlot { viewkeys::uiTriplet.index } },
    { "uiGridFixed", ViewSlot { viewkeys::uiGridFixed.index } },
    { "uiGridDotted", ViewSlot { viewkeys::uiGridDotted.index } },
    { "uiGridVis", ViewSlot { viewkeys::uiGridVis.index } },
    { "uiGridOp", ViewSlot { viewkeys::uiGridOp.index } },
    { "uiClean", ViewSlot { viewkeys::uiClean.index } },
    { "metroVol", &S::metroVol },
    { "metroSound", &S::metroSound },
    { "midiClickCh", &S::midiClickCh },
    { "midiClickNote", &S::midiClickNote },
    { "midiInDev", &S::midiInDev },
    { "midiOutDev", &S::midiOutDev },
    { "midiOutRate", &S::midiOutRate },
    { "midiInIgnoreHost", &S::midiInIgnoreHost },
    { "uiLinkPanel", ViewSlot { viewkeys::uiLinkPanel.index } },
    { "uiReveal", ViewSlot { viewkeys::uiReveal.index } },
    { "uiFollow", ViewSlot { viewkeys::uiFollow.index } },
    { "uiMarker", ViewSlot { viewkeys::uiMarker.index } },
    { "uiExprH", ViewSlot { viewkeys::uiExprH.index } },
    { "uiEDO", ViewSlot { viewkeys::uiEDO.index } },
    { "uiTab", ViewSlot { viewkeys::uiTab.index } },
    { "sketchPath", &S::sketchPath },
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
};

template <typename T>
bool isNonNegative (const T& value)
{
    if constexpr (std::is_signed_v<T>)
        return value >= 0;
    else
        return true;
}

template <typename T>
bool isSet (const T& value)
{
    if constexpr (std::is_same_v<T, juce::String>)
        return value.isNotEmpty();
    else
        return value != T {};
}

bool shouldWrite (const RootAttribute& attribute, const S& a)
{
    return std::visit (
        [&] (auto member)
        {
            if constexpr (std::is_same_v<decltype (member), ViewSlot>)
            {
                return a.view.isWritten (member.index);
            }
            else
            {
                const auto& value = a.*member;
                switch (attribute.written)
                {
                    case Written::always:
                    case Written::asZero: return true;
                    case Written::whenNotEmpty:
                    case Written::whenSet: return isSet (value);
                    case Written::whenNonNegative: return isNonNegative (value);
                    case Written::whenFingerprinted: return a.noteCount <= maxFingerprintNotes;
                }
                return true;
            }
        },
        attribute.field);
}

void writeOne (const RootAttribute& attribute, const S& a, juce::XmlElement& root)
{
    const juce::Identifier name (attribute.name);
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

template <size_t N>
void writeAll (const RootAttribute (&attributes)[N], const S& a, juce::XmlElement& root)
{
    for (const auto& attribute : attributes)
        if (shouldWrite (attribute, a))
            writeOne (attribute, a, root);
}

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
                value = values::read (root, attribute.name, value);
            }
        },
        attribute.field);
}

template <size_t N>
void readAll (const RootAttribute (&attributes)[N], const juce::XmlElement& root, S& a)
{
    for (const auto& attribute : attributes)
    {
        const bool groupPresent = attribute.group == Group::always
                                  || (attribute.group == Group::soundFont && a.hasSoundFontGroup)
                                  || (attribute.group == Group::samplerFile && a.hasSamplerFileGroup)
                                  || (attribute.group == Group::samplerSound && a.hasSamplerSoundGroup);
        if (groupPresent)
            readOne (attribute, root, a);
    }
}

bool isValidTimeSignature (int numerator, int denominator)
{
    const bool denominatorValid = denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8
                                  || denominator == 16 || denominator == 32;
    return numerator >= 1 && numerator <= 32 && denominatorValid;
}

/** The clamps and derived values that depend on other attributes or on presence. */
void applyReaderRules (const juce::XmlElement& root, S& a)
{
    if (! a.hasSketchId)
    {
        a.sketchId = {};
        a.revisionId = {};
        a.parentRevisionId = {};
        a.revisionKind = {};
        a.createdAt = {};
    }

    if (! isValidTimeSignature (a.timeSigNum, a.timeSigDen))
    {
        a.timeSigNum = 4;
        a.timeSigDen = 4;
    }

    const auto tempo = model::readTempoBpm (root);
    a.hasTempoBpm = tempo.has_value();
    a.tempoBpm = tempo.value_or (S().tempoBpm);

    const double endDefault = a.loopEndManual && a.loopEndBeat > 0.0 ? a.loopEndBeat : 16.0;
    a.loopEndEffective = values::readDouble (root, "loopEndEffective", endDefault);

    a.midiOutputEnabled = true;
    a.internalAudioEnabled = false;
    a.mpeManagerBendRange = juce::jlimit (1, 96, a.mpeManagerBendRange);
    a.multiChLo = juce::jlimit (1, 15, a.multiChLo);
    a.multiChHi = juce::jlimit (a.multiChLo, 15, a.multiChHi);

    a.stateAutoTiming = juce::jlimit (0, 2, a.stateAutoTiming);

    if (! root.hasAttribute ("scaleFlats"))
        a.scaleFlats = theory::keyPrefersFlats (a.scaleRoot, scaleMaskForMode (a.scaleMode));
    if (! root.hasAttribute ("scaleKeyChosen"))
        a.scaleKeyChosen = a.scaleHighlight || a.scaleRoot != 0 || a.scaleMode != 0;

    a.bisSfPitch = a.bisSfPitch == 1 ? 1 : 0;
    a.bisSfBends = juce::jlimit (0, 2, a.bisSfBends);

    a.midiClickCh = juce::jlimit (1, 16, a.midiClickCh);
    a.midiClickNote = juce::jlimit (0, 120, a.midiClickNote);
    a.midiInIgnoreHost = false;
}
} // namespace

void writeRootAttributes (const SavedRootAttributes& attributes, juce::XmlElement& root,
                          const std::function<void (juce::XmlElement&)>& writeSynthAttributes)
{
    writeAll (headAttributes, attributes, root);
    writeTriggerRouteAttributes (attributes.triggerModRoutes, root);
    writeAll (middleAttributes, attributes, root);
    if (writeSynthAttributes)
        writeSynthAttributes (root);
    writeAll (tailAttributes, attributes, root);
    attributes.view.writeDeclaredKeys (root);
}

SavedRootAttributes readRootAttributes (const juce::XmlElement& root)
{
    SavedRootAttributes a;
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
    a.keepArrangement = values::readFlag (root, "keepArrangement", false);

    applyReaderRules (root, a);
    return a;
}

bool isProcessorRootAttributeName (const juce::String& name)
{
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

void setInstrumentFlags (SavedRootAttributes& attributes, int instrumentMode)
{
    attributes.useBuiltInSynth = instrumentMode != 0;
    attributes.useSamplerMode = instrumentMode == 2;
    attributes.useSoundFontMode = instrumentMode == 3;
}

int resolvePlaybackMode (const SavedRootAttributes& attributes, int cueCount)
{
    return attributes.triggerEnabled && cueCount > 0 ? 1 : attributes.playbackMode;
}

uint16_t scaleMaskForMode (int scaleMode)
{
    return theory::scaleTableMask (scaleMode);
}

theory::KeyChoice savedKeyChoice (const SavedRootAttributes& attributes)
{
    theory::KeyChoice choice;
    choice.root = attributes.scaleRoot;
    choice.preferFlats = attributes.scaleFlats;
    choice.scaleMask = scaleMaskForMode (attributes.scaleMode);
    choice.enabled = attributes.scaleHighlight;
    return choice;
}

juce::StringArray midiInputIdentifiers (const SavedRootAttributes& attributes)
{
    juce::StringArray ids;
    ids.addTokens (attributes.midiInDev, "|", {});
    ids.removeEmptyStrings (false);
    return ids;
}
} // namespace glimmerkey::processor::state
