// What the voice sends live and what a take keeps: two groups of three flags (notes, expression,
// trigger hits). The live group reaches the engine as its three mute flags on every panel tick, so
// a key detection or a switched-off input silences the voice without touching the user's choice.
#include "views/voice/VoiceSettingsComponent.h"

#include "voice/engine/VoiceEngineSettings.h"
#include "voice/engine/VoicePanelEngine.h"
#include "uikit/MenuPlacement.h"

namespace glimmerkey::views
{
namespace
{
std::array<bool*, 3> groupFlags (VoiceEditorState& st, VoiceSettingsComponent::OutputGroup group)
{
    if (group == VoiceSettingsComponent::OutputGroup::live)
        return { &st.monNotes, &st.monExpr, &st.monTrigs };
    return { &st.recNotes, &st.recExpr, &st.recTrigs };
}
} // namespace

juce::PopupMenu VoiceSettingsComponent::outputMenu (OutputGroup group)
{
    const auto flags = groupFlags (ctx.state, group);
    juce::PopupMenu menu;
    menu.addItem (1, "Notes", true, *flags[0]);
    menu.addItem (2, "Expression", true, *flags[1]);
    menu.addItem (3, "Trigger hits", true, *flags[2]);
    return menu;
}

void VoiceSettingsComponent::showOutputMenu (OutputGroup group, juce::Rectangle<int> area)
{
    juce::Component::SafePointer<VoiceSettingsComponent> panel (this);
    auto menu = outputMenu (group);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideArea (menu, localAreaToGlobal (area), this),
                                      [panel, group] (int id) {
                                          if (panel != nullptr)
                                              panel->outputMenuChosen (group, id);
                                      });
}

void VoiceSettingsComponent::outputMenuChosen (OutputGroup group, int id)
{
    if (id < 1 || id > 3)
        return;
    auto* flag = groupFlags (ctx.state, group)[(size_t) id - 1];
    *flag = ! *flag;
    if (group == OutputGroup::live)
        applyOutputToggles();
    else
        out.refreshCaptureCells();
    repaint();
}

void applyVoiceOutputToggles (const VoiceEditorState& st, voice::VoiceEngineSettings& s, bool listeningForKey)
{
    const bool liveOn = st.voiceInputEnabled && ! listeningForKey;
    s.notesMuted.exchange (! (st.monNotes && liveOn));
    s.expressionMuted.exchange (! (st.monExpr && liveOn));
    s.triggersMuted.exchange (! (st.monTrigs && (st.voiceInputEnabled || st.recordOnPlay)));
}

void VoiceSettingsComponent::applyOutputToggles()
{
    applyVoiceOutputToggles (ctx.state, ctx.engine.liveSettings(), tune.keyDetector.isListening());
    out.refreshCaptureCells();
}
} // namespace glimmerkey::views
