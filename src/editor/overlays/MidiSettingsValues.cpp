// The MIDI settings window's values: what it is filled with at open, where each change goes, and
// the activity figures of its refresh.

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/overlays/MidiSettingsSession.h"
#include "prefs/Preferences.h"
#include "processor/ProcessorSettings.h"
#include "processor/WindowFacets.h"
#include "processor/WindowFacingInstruments.h"
#include "processor/WindowFacingMidi.h"
#include "processor/WindowFacingSettings.h"
#include "views/routing/RoutingDialog.h"

namespace glimmerkey::editor
{
namespace
{
/** The bridge's count of refused echoes at the last refresh of any settings window: the count
    belongs to the process's one bridge per plug-in, and a change since then means the host is
    routing our port back in. */
int echoCountSeen = 0;
} // namespace

void MidiSettingsSession::fillSettings()
{
    if (window == nullptr)
        return;
    auto& w = *window;
    auto& midi = processor::midiFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    const auto& s = settings.processorSettings();
    w.outputMode = s.midiOutputMode.load() == 1 ? 1 : 0;
    w.mpeBendRange = juce::jlimit (1, 96, s.mpePitchBendRange.load());
    w.globalWheelEnabled = s.mpeWheelEnabled.load();
    w.globalWheelRange = juce::jlimit (1, 96, s.mpeManagerBendRange.load());
    w.multiChannelOut = s.multiChannelOut.load();
    w.multiChannelLow = juce::jlimit (1, 15, s.multiChLo.load());
    w.multiChannelHigh = juce::jlimit (w.multiChannelLow, 15, s.multiChHi.load());
    w.pitchWheelRange = juce::jlimit (1, 96, s.monoBendRange.load());
    w.hostMidiMuted = s.midiInIgnoreHost.load();
    w.outputRate = midi.midiOutputRate();
    w.passthrough = midi.midiOutputPassthrough();
    w.perNoteBends = ctx.services.preferences.clapNoteExpressions;
    const auto wrapper = settings.pluginWrapperType();
    w.showHostSection = wrapper != juce::AudioProcessor::wrapperType_Standalone;
    // The CLAP build runs without a JUCE wrapper type.
    w.showPerNoteBends = wrapper == juce::AudioProcessor::wrapperType_Undefined && settings.hostIsBitwig();
    w.repaint();
}

void MidiSettingsSession::applySettings()
{
    if (window == nullptr)
        return;
    const auto& w = *window;
    auto& instruments = processor::instrumentsFacet (ctx.processor());
    auto& settings = processor::settingsFacet (ctx.processor());
    auto& s = settings.processorSettings();
    const int oldMode = s.midiOutputMode.load();
    const bool oldMulti = s.multiChannelOut.load();
    const int low = juce::jlimit (1, 15, w.multiChannelLow);
    s.midiOutputMode.store (w.outputMode == 1 ? 1 : 0);
    s.mpePitchBendRange.store (juce::jlimit (1, 96, w.mpeBendRange));
    s.mpeManagerBendRange.store (juce::jlimit (1, 96, w.globalWheelRange));
    s.mpeWheelEnabled.store (w.globalWheelEnabled);
    s.multiChannelOut.store (w.multiChannelOut);
    s.multiChLo.store (low);
    s.multiChHi.store (juce::jlimit (low, 15, w.multiChannelHigh));
    s.monoBendRange.store (juce::jlimit (1, 96, w.pitchWheelRange));

    // The loaded instrument learns the zone the new output needs: 15 member channels for MPE,
    // none for the pitch wheel or multi-channel output.
    if (instruments.hostedSynthLoaded())
    {
        const bool mpe = w.outputMode == 0;
        if (mpe != (oldMode == 0))
            instruments.setHostedSynthMpeMembers (mpe && ! w.multiChannelOut ? 15 : 0);
        else if (mpe && oldMulti != w.multiChannelOut)
            instruments.setHostedSynthMpeMembers (w.multiChannelOut ? 0 : 15);
    }
    refreshSynthPanelMidiFlag();
}

void MidiSettingsSession::refreshSynthPanelMidiFlag()
{
    auto& panel = ctx.views.synthPanel;
    panel.midiOutputEnabled = processor::settingsFacet (ctx.processor()).processorSettings().midiOutputEnabled.load();
    panel.repaint();
}

void MidiSettingsSession::setPassthrough (bool on)
{
    processor::midiFacet (ctx.processor()).setMidiOutputPassthrough (on);
    if (on)
        ctx.views.roll.showWarning ("Passthrough on - watch for loops",
                                    "Incoming MIDI now leaves via the port too. If your DAW also listens on it, that is a feedback loop.");
}

void MidiSettingsSession::setOutputRate (int rate)
{
    const auto& choices = RoutingDialog::rateChoices;
    // Only the offered rates: anything else would be a rate nobody chose.
    if (std::find (choices.begin(), choices.end(), rate) == choices.end())
        return;
    processor::midiFacet (ctx.processor()).setMidiOutputRate (rate);
}

void MidiSettingsSession::setHostMidiMuted()
{
    if (window != nullptr)
        processor::settingsFacet (ctx.processor()).processorSettings().midiInIgnoreHost.store (window->hostMidiMuted);
}

void MidiSettingsSession::setPerNoteBends (bool on)
{
    auto& prefs = ctx.services.preferences;
    prefs.clapNoteExpressions = on;
    prefs.save();
    processor::settingsFacet (ctx.processor()).updateNoteExpressionOutput (on);
    ctx.views.roll.repaint();
}

void MidiSettingsSession::refreshActivity (const std::vector<MidiPortInfo>& inputs, bool listChanged)
{
    auto& w = *window;
    auto& p = processor::midiFacet (ctx.processor());
    if (listChanged)
    {
        // The first ports of the new list are measured afresh.
        juce::StringArray watched;
        for (size_t i = 0; i < inputs.size() && i < (size_t) processor::WindowFacingMidi::maxWatchedMidiInputs; ++i)
            watched.add (inputs[i].identifier);
        p.watchMidiInputs (watched);
    }
    const auto now = juce::Time::getMillisecondCounter();
    auto ageOf = [now] (std::uint32_t stamp) { return stamp == 0 ? -1 : (int) juce::jmin<std::uint32_t> (now - stamp, 0x7fffffff); };
    w.inputNoteAgeMs.assign ((size_t) w.inputNames.size(), -1);
    w.inputAnyAgeMs.assign ((size_t) w.inputNames.size(), -1);
    for (int i = 0; i < juce::jmin (w.inputNames.size(), processor::WindowFacingMidi::maxWatchedMidiInputs); ++i)
    {
        const auto activity = p.watchedInputActivity (i);
        w.inputNoteAgeMs[(size_t) i] = ageOf (activity.channelMs);
        w.inputAnyAgeMs[(size_t) i] = ageOf (activity.anyMs);
    }

    w.hostSuspended = p.midiInputWaitsForHost (now);

    const int echoes = p.midiOutputEchoesDropped();
    if (echoes != echoCountSeen)
        w.echoDetected = true;
    else if (echoes <= 0)
        w.echoDetected = false;
    echoCountSeen = echoes;
}
} // namespace glimmerkey::editor
