/*
 * Creates, feeds and closes the keyboard panel of a roll. copyRollValues copies the roll's switch,
 * octave and held keys into the panel state, where the dialog reads them through pointers.
 * Requests come back through the dialog's callbacks to setEnabled, setOctave and closePanel, which
 * change the roll and, for the first two, copy the values again at once. While the panel is open,
 * a 40 ms timer and a step of the roll's own timer keep the copies current.
 */
#include "pianoroll/panels/KeyboardMidiPanel.h"

#include "pianoroll/core/KeyboardNotePlayer.h"
#include "pianoroll/core/OpenStamps.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHooks.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/paint/Banners.h"
#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/core/RollPress.h"
#include "prefs/Preferences.h"

#include <set>

namespace glimmerkey::pianoroll::keyboardmidipanel
{
namespace
{
/** The panel and the roll's keyboard-MIDI values it shows. The held keys are copied from the
    roll's held computer keys while the panel is open, and it is repainted when they change. */
struct KeyboardMidiPanelState : private juce::Timer
{
    std::unique_ptr<KeyboardMidiDialog> panel;
    std::set<int> heldKeys;
    bool enabled = false;
    int octave = 3;
    const RollContext* context = nullptr;

    void follow (const RollContext& c)
    {
        context = &c;
        copyRollValues();
        startTimer (40);
    }

    void copyRollValues()
    {
        const auto& state = context->state;
        std::set<int> held;
        // Codes are folded to upper case, so a key gives the same entry whether its code arrives
        // as a small or a capital letter.
        for (const auto& key : state.audition.computerKeys)
            held.insert ((int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.keyCode));
        // Compared before the copies are overwritten; without this test the panel would repaint on
        // each timer call.
        const bool changed = held != heldKeys || enabled != state.audition.keyboardMidiOn || octave != state.quick.keyboardOctave;
        heldKeys = std::move (held);
        enabled = state.audition.keyboardMidiOn;
        octave = state.quick.keyboardOctave;
        if (changed && panel != nullptr)
            panel->repaint();
    }

    void timerCallback() override
    {
        // closePanel does not stop the timer; it ends itself on the first call that finds no
        // panel.
        if (panel == nullptr || context == nullptr)
            stopTimer();
        else
            copyRollValues();
    }
};

KeyboardMidiPanelState& panelState (const RollContext& context)
{
    return context.registries.folderStates.get<KeyboardMidiPanelState>();
}

void closePanel (const RollContext& context)
{
    auto& s = panelState (context);
    if (s.panel == nullptr)
        return;
    if (auto* parent = s.panel->getParentComponent())
        parent->removeChildComponent (s.panel.get());
    // Deleted on a later message: the close comes from inside the panel's own press.
    std::shared_ptr<KeyboardMidiDialog> doomed (s.panel.release());
    // The message holds the last reference once this method returns, so the panel dies when the
    // message is done with. release has already emptied the state, so openPanel reports null
    // straight away.
    juce::MessageManager::callAsync ([doomed] {});
    context.host.repaintRoll();
}

void setEnabled (const RollContext& context, bool on)
{
    auto& audition = context.state.audition;
    // Runs only when going from on to off, and before the flag changes.
    if (audition.keyboardMidiOn && ! on && context.services.processor != nullptr)
        keyboardnotes::releaseAll (context);
    audition.keyboardMidiOn = on;
    // The banner follows the same switch.
    context.state.overlays.computerKeyboardMidi = on;
    panelState (context).copyRollValues();
    context.host.repaintRoll();
}

void setOctave (const RollContext& context, int octave)
{
    // Done while the state still holds the old octave, before the new one is stored.
    if (context.services.processor != nullptr)
        keyboardnotes::releaseAll (context);
    context.state.quick.keyboardOctave = juce::jlimit (0, 8, octave);
    panelState (context).copyRollValues();
    context.host.repaintRoll();
}

bool pressBanner (const RollContext& context, const RollPress& press)
{
    if (! keyboardBannerBounds (context.state, context.surface.geometry()).contains (press.point()))
        return false;
    open (context);
    return true;
}
} // namespace

KeyboardMidiDialog* openPanel (const RollContext& context)
{
    return panelState (context).panel.get();
}

void open (const RollContext& context)
{
    context.state.panels.helpShown = false;
    auto& s = panelState (context);
    auto* roll = context.hooks.rollComponent();
    // An existing panel is only raised, which keeps the place the user dragged it to.
    if (s.panel != nullptr)
    {
        s.panel->setVisible (true);
        // The argument asks for keyboard focus, wanted only when the roll is actually on screen.
        s.panel->toFront (roll != nullptr && roll->isShowing());
        return;
    }
    if (roll == nullptr)
        return;
    s.panel = std::make_unique<KeyboardMidiDialog> (*context.services.preferences, *context.services.themes);
    // Fills the copies before the dialog gets its pointers, so the first paint already shows the
    // roll's values.
    s.follow (context);
    auto& panel = *s.panel;
    // These point into the panel state, not the roll state, so the state object must stay in place
    // while the dialog lives.
    panel.enabled = &s.enabled;
    panel.octave = &s.octave;
    panel.heldKeys = &s.heldKeys;
    // The callbacks keep this address beyond the call, so the context must outlive the panel.
    const auto* c = &context;
    panel.onToggle = [c] (bool on) { setEnabled (*c, on); };
    panel.onOctave = [c] (int octave) { setOctave (*c, octave); };
    panel.onClose = [c] { closePanel (*c); };

    const float scale = context.services.preferences->uiScaleFactor();
    const int w = (int) (380.0f * scale), h = (int) (420.0f * scale);
    // Places the panel near the lower right corner: in a roll of 1000 by 800 at scale 1 it lands
    // at (600, 310). In a small roll the minimums of 10 and 30 keep its top left corner inside.
    const int x = juce::jmax (10, roll->getWidth() - w - 20);
    const int y = juce::jmax (30, roll->getHeight() - h - 70);
    markRollDialog (panel, [c] { closePanel (*c); });
    roll->addAndMakeVisible (panel);
    panel.setBounds (x, y, w, h);
    panel.toFront (roll->isShowing());
    context.host.repaintRoll();
}

void registerPanel (RollRegistries& registries)
{
    registries.presses.bind ("keyboardMidiChip", pressBanner);
    // Right after the held keys are polled, so a key shows lit on the tick it went down.
    registries.timerSteps.bind ("keyboardPanelKeys", [] (const RollContext& context) {
        auto& s = panelState (context);
        // The result is empty either way, as copyRollValues repaints the panel itself when
        // something changed.
        if (s.panel != nullptr && s.context != nullptr)
            s.copyRollValues();
        return TickResult {};
    });
}
} // namespace glimmerkey::pianoroll::keyboardmidipanel
