#include "editor/overlays/MidiSettingsSession.h"

#include "editor/core/EditorContext.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorState.h"
#include "editor/core/EditorViews.h"
#include "prefs/Preferences.h"
#include "uikit/RemoveAndDeleteLater.h"
#include "views/routing/RoutingDialog.h"

namespace glimmerkey::editor
{
MidiSettingsSession::MidiSettingsSession (EditorContext& context) : ctx (context) {}

MidiSettingsSession::~MidiSettingsSession()
{
    // The window may outlive this session by a message (it is deleted later): it must not call back.
    if (window != nullptr)
        window->stopCallingBack();
}

int MidiSettingsSession::resolvePage (int requested, int remembered) noexcept
{
    const int page = requested < 0 ? remembered : requested;
    return juce::jlimit (0, RoutingDialog::pageCount - 1, page);
}

void MidiSettingsSession::showMidiSettings (int page)
{
    // A native plug-in window would cover the settings.
    ctx.views.synthView.hidePluginView();
    if (window == nullptr)
    {
        window = std::make_unique<RoutingDialog> (ctx.services.preferences, ctx.services.themes);
        auto* context = &ctx;
        window->onClose = [context] { context->parts.midiSettings.closeMidiSettings(); };
        window->onInputToggled = [this] (const juce::String& name, bool enable) { toggleInput (name, enable); };
        window->onOutputChosen = [this] (const juce::String& name) { chooseOutput (name); };
        window->onApply = [this] { applySettings(); };
        window->onPassthroughChanged = [this] (bool on) { setPassthrough (on); };
        window->onRateChanged = [this] (int rate) { setOutputRate (rate); };
        window->onHostMuteChanged = [this] { setHostMidiMuted(); };
        window->onPerNoteBendsChanged = [this] (bool on) { setPerNoteBends (on); };
    }
    refreshMidiSettings();
    fillSettings();
    window->onRefresh = [this] { refreshMidiSettings(); };
    lastPage = resolvePage (page, lastPage);
    window->setPage (lastPage);
    window->onTabChanged = [this] (int shown) { lastPage = shown; };
    ctx.window.addAndMakeVisible (*window);
    window->setBounds (ctx.window.getLocalBounds());
    window->toFront (true);
    // Keys go to the settings while they are open; an editor that is not on screen (no host window
    // yet) has no focus to give.
    if (window->isShowing())
        window->grabKeyboardFocus();
}

juce::StringArray MidiSettingsSession::enabledInputNames (const std::vector<MidiPortInfo>& inputs) const
{
    juce::StringArray names;
    for (const auto& id : ports->enabledInputs (ctx.processor()))
    {
        // A port that vanished keeps its identifier in the processor until it is closed.
        const auto name = MidiPortDirectory::nameOf (inputs, id);
        names.add (name.isNotEmpty() ? name : id);
    }
    return names;
}

void MidiSettingsSession::refreshMidiSettings()
{
    if (window == nullptr)
        return;
    auto& w = *window;
    const auto inputs = ports->inputs();
    juce::StringArray names;
    for (const auto& port : inputs)
        names.add (port.name);
    const bool listChanged = names != w.inputNames;
    if (listChanged)
    {
        const auto old = w.inputNames;
        w.inputNames = names;
        // At the first listing every port is "new": nothing is highlighted then.
        for (int i = 0; ! old.isEmpty() && i < names.size(); ++i)
        {
            if (old.contains (names[i]))
                continue;
            // The newly connected port scrolls into view and is highlighted for a moment.
            if (i > w.inputScroll + 3)
                w.inputScroll = i - 3;
            else if (i < w.inputScroll)
                w.inputScroll = i;
            w.inputScroll = names.size() < 5 ? 0 : juce::jlimit (0, names.size() - 4, w.inputScroll);
            w.newInputIndex = i;
            w.newInputTime = juce::Time::getMillisecondCounter();
            break;
        }
        if (w.inputScroll > juce::jmax (0, names.size() - RoutingDialog::maxVisibleInputRows))
            w.inputScroll = juce::jmax (0, names.size() - RoutingDialog::maxVisibleInputRows);
        if (w.newInputIndex >= names.size())
            w.newInputIndex = -1;
        w.repaint();
    }
    refreshActivity (inputs, listChanged);
    const auto outputs = ports->outputs();
    w.outputNames.clear();
    for (const auto& port : outputs)
        w.outputNames.add (port.name);
    const auto openId = ports->openOutput (ctx.processor());
    const auto openName = MidiPortDirectory::nameOf (outputs, openId);
    w.outputName = openId.isEmpty() ? juce::String() : (openName.isNotEmpty() ? openName : openId);
    w.enabledInputs = enabledInputNames (inputs);
}

void MidiSettingsSession::toggleInput (const juce::String& name, bool enable)
{
    if (window == nullptr)
        return;
    auto& roll = ctx.views.roll;
    if (enable && name == window->outputName)
    {
        roll.showWarning ("That port is our MIDI OUTPUT", "Enabling it as an input too would loop our own MIDI back into itself forever. "
                                                           "Pick a different port, or change the output.");
        return;
    }
    auto& prefs = ctx.services.preferences;
    prefs.midiInputsChosen = true;
    prefs.save();
    const auto inputs = ports->inputs();
    auto id = MidiPortDirectory::identifierOf (inputs, name);
    if (id.isEmpty() && ! enable)
        id = name; // a port that vanished is closed by the identifier it was listed under
    const bool ok = id.isNotEmpty() && ports->setInputEnabled (ctx.processor(), id, enable);
    // Closing a port that is not open succeeds.
    if (ok || ! enable)
        window->failedInputs.removeString (name);
    else
    {
        window->failedInputs.addIfNotAlreadyThere (name);
        roll.showWarning ("Could not open " + name, "Another program holds that port - usually your DAW. Free it there, then enable it here again.");
    }
    window->enabledInputs = enabledInputNames (inputs);
    window->repaint();
}

void MidiSettingsSession::chooseOutput (const juce::String& name)
{
    if (window == nullptr)
        return;
    auto& roll = ctx.views.roll;
    if (name.isNotEmpty() && window->enabledInputs.contains (name))
    {
        roll.showWarning ("That port is already a MIDI INPUT", "Sending to a port we also listen on would loop our own MIDI back into "
                                                                "itself. Turn it off as an input first.");
        return;
    }
    const auto id = name.isEmpty() ? juce::String() : MidiPortDirectory::identifierOf (ports->outputs(), name);
    // The port that was open is let go first, also when the new one has vanished meanwhile: the
    // window then says "None - host only" and nothing is sent behind it.
    if (id.isEmpty())
        ports->setOutput (ctx.processor(), {});
    const bool ok = name.isEmpty() || (id.isNotEmpty() && ports->setOutput (ctx.processor(), id));
    window->outputOpenFailed = name.isNotEmpty() && ! ok;
    window->outputName = ok ? name : juce::String();
    if (! ok)
        roll.showWarning ("Could not open " + name, "Another program may hold that port. Free it and try again.");
    else if (name.isNotEmpty())
        roll.showWarning ("MIDI out: " + name, "MPE goes straight to the port, around the host. Thin it below if the receiver chokes on dense data.");
    window->repaint();
}

void MidiSettingsSession::closeMidiSettings()
{
    if (window == nullptr)
        return;
    refreshSynthPanelMidiFlag();
    // Deleted on a later message: the window's own close call returns first. Until then it
    // refreshes nothing.
    window->stopCallingBack();
    uikit::removeAndDeleteLater (ctx.window, window);
    if (ctx.state.tab == Tab::synth)
        ctx.views.synthView.restorePluginView();
    ctx.window.repaint();
}
} // namespace glimmerkey::editor
