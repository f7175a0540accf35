#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

class DetachedSynthWindow;
class FloatContentHost;

namespace glimmerkey::editor
{
struct EditorContext;

/** The window's small view operations: which pattern the roll edits, the effect mixer's and the
    playlist's visibility with their saved preferences, the status bar over the roll, switching
    between the roll and the synth view, the built-in instrument in the synth view (docked or
    floating) and the automation side panel. */
class PanelToggles
{
public:
    explicit PanelToggles (EditorContext& context);
    ~PanelToggles();

    /** Opens a pattern of the arrangement in the roll with its model's beat 0 at `origin`; an
        unknown id does nothing. */
    void openPatternInRoll (int patternId, double origin);
    /** Where a pattern's beat 0 lies in the arrangement: a clip that plays it, the last track's
        first such clip winning; 0 when no clip plays it. */
    double patternOrigin (int patternId);

    void hideEffectMixer();
    /** Opens the mixer (remembered as open) where the user last left it. */
    void showEffectMixer();
    /** The mixer button: opens the mixer when it is hidden, else closes it. */
    void toggleEffectMixer();
    /** Shows or hides the mixer and remembers it ("mixerPanelOpen", saved). */
    void setEffectMixerOpen (bool open);
    /** When the mixer was last opened (the roll's stacking number), 0 while it is hidden: Escape
        closes it when nothing of the roll's opened after it. */
    unsigned effectMixerOpenStamp();
    void placeEffectMixer();
    void setPlaylistOpen (bool open);
    void syncPlaylistVisibility();
    /** Places the status bar over the rectangle the roll gives it (roll coordinates). */
    void placeStatusBar (juce::Rectangle<int> anchor);
    juce::Rectangle<int> statusAnchor() const noexcept { return anchor; }
    void hideViewSwitchTip();

    /** The roll comes back (the synth view and the instrument shell hide, the tab is the roll's). */
    void refreshSynthSlot();
    void showRollIfHidden();
    /** The synth tab's label: "Piano Roll" on the synth view, else the instrument that plays. */
    void relabelSynthTab();
    /** Names the synth tab `label`, except on the synth view, where it names the roll it leads
        back to ("Piano Roll"). */
    void updateSynthTabLabel (const juce::String& label);
    /** Lays out again the view of the current tab after its instrument changed: the synth view on
        the synth tab, else the roll (refreshSynthSlot). */
    void showCurrentView();
    /** The synth view shows in place of the roll (the tab is the synth view's). */
    void showSynthView();
    /** The synth tab's press on the roll: the instrument's own view (the built-in panel when that
        was last shown, else the synth view with the hosted synth or the browser). */
    void showInstrumentView();
    /** The synth tab: the instrument's view from the roll, the roll from the instrument's view. */
    void toggleInstrumentView();
    /** A built-in instrument in the synth view: 0 synthesiser, 1 sampler, 2 SoundFont player. */
    void showBuiltInInstrument (int kind, bool unloadHosted);
    /** While the synth view is up, the built-in synthesiser's panel takes its place (its area,
        the parameter controls); with the roll up nothing moves. */
    void putBuiltInSynthInSynthViewsPlace();
    void detachBuiltInPanel();
    void dockBuiltInPanel();
    bool isBuiltInPanelFloating() const noexcept { return floatWindow != nullptr; }
    void updateAutomationPanel();
    void placeParamControls();
    /** Where the strip's learn controls are: 0 the strip, 1 the side panel, 2 the mixer. */
    int paramControlsHost() const noexcept { return controlsHost; }

private:
    EditorContext& ctx;
    juce::Rectangle<int> anchor;
    std::unique_ptr<DetachedSynthWindow> floatWindow;
    std::unique_ptr<FloatContentHost> floatHost;
    int controlsHost = 0;
    unsigned mixerOpenStamp = 0;
};
} // namespace glimmerkey::editor
