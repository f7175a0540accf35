/*
 * Connects the synthesiser page's JUCE events to the engine through helpers that share one panel
 * state. Mouse events are converted to design units and passed to SynthPanelInput, whose result
 * says whether to repaint; a press can call back into the panel to open a menu. Painting lays down
 * the settled layer first and the live parts over it. The engine pointer may be null at any time,
 * so the menu and painting paths check it before use.
 */
#include "views/instruments/synth/BuiltInSynthPanel.h"

#include "instruments/BuiltInSynthControls.h"
#include "prefs/Preferences.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/synth/SynthPanelMenus.h"
#include "views/instruments/synth/SynthPanelPainter.h"
#include "uikit/MenuPlacement.h"

#include <juce_audio_processors/juce_audio_processors.h>

using glimmerkey::views::InstrumentCanvas;
using glimmerkey::views::SynthPanelInput;
using glimmerkey::views::SynthPanelState;
namespace menus = glimmerkey::views::SynthPanelMenus;

BuiltInSynthPanel::BuiltInSynthPanel (const glimmerkey::prefs::Preferences& preferenceStore) : preferences (preferenceStore)
{
    setWantsKeyboardFocus (true);
    // Ticks about 30 times a second; timerCallback decides whether a tick costs a repaint.
    startTimer (33);
}

BuiltInSynthPanel::~BuiltInSynthPanel()
{
    stopTimer();
    onInstrumentTab = nullptr;
}

// Accepts null to detach. The kept image shows the previous engine's values, so it has to be
// dropped before the next paint.
void BuiltInSynthPanel::setEngine (glimmerkey::instruments::BuiltInSynthControls* synth)
{
    engine = synth;
    settledLayer.invalidate();
    repaint();
}

// Uses the same fit as paint(), so a pointer position lands on the control drawn there at any
// panel size.
juce::Point<float> BuiltInSynthPanel::toDesign (juce::Point<float> position) const
{
    return InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SynthPanelState::designWidth, SynthPanelState::designHeight)
        .toDesign (position);
}

void BuiltInSynthPanel::resized()
{
    // The limit has to match the early return in paint(): an opaque component promises to fill its
    // bounds, and below 100 units of width nothing is drawn.
    setOpaque (getWidth() >= 100);
}

void BuiltInSynthPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 100)
        return;
    if (engine == nullptr)
    {
        glimmerkey::views::fillVerticalBands (g, getLocalBounds().toFloat(), juce::Colour (0xff0c1120), juce::Colour (0xff090d18));
        return;
    }
    // Set before either layer is drawn, from the same clock that mouseMove passes on, so hover
    // times and paint times can be compared.
    state.paintTimeMs = nowMs();
    if (settledLayerKept)
        settledLayer.draw (g, getWidth(), getHeight(), *engine, state);
    else
        glimmerkey::views::SynthSettledLayer::paintDirect (g, getWidth(), getHeight(), *engine, state);
    // Applied only now because the settled layer is handed the component's own size, while
    // paintLive draws in design units.
    g.addTransform (InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SynthPanelState::designWidth, SynthPanelState::designHeight)
                        .transform());
    glimmerkey::views::SynthPanelPainter::paintLive (g, *engine, state);
}

void BuiltInSynthPanel::mouseMove (const juce::MouseEvent& e)
{
    SynthPanelInput::move (state, toDesign (e.position), nowMs());
    repaint();
}

void BuiltInSynthPanel::mouseExit (const juce::MouseEvent&)
{
    // Clearing the hover also ends the repaints the timer makes on its account.
    state.hoverItem = -1;
    repaint();
}

void BuiltInSynthPanel::mouseDown (const juce::MouseEvent& e)
{
    // The focus lets the space key reach keyPressed; a panel that is not on screen cannot take it.
    if (isShowing())
        grabKeyboardFocus();
    if (SynthPanelInput::press (engine, state, toDesign (e.position), e.mods.isRightButtonDown(), *this))
        repaint();
}

void BuiltInSynthPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (SynthPanelInput::drag (engine, state, toDesign (e.position)))
    {
        // A drag can change something other than a knob, in which case draggedKnob is negative and
        // no knob is reported.
        if (state.draggedKnob >= 0 && onKnobMoved)
            onKnobMoved (state.draggedKnob);
        repaint();
    }
}

void BuiltInSynthPanel::mouseUp (const juce::MouseEvent& e)
{
    if (SynthPanelInput::release (engine, state, toDesign (e.position)))
        repaint();
}

void BuiltInSynthPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (SynthPanelInput::doubleClick (engine, state, toDesign (e.position)))
        repaint();
}

bool BuiltInSynthPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    // The space key plays the roll from the plug-in window while the space lock says so;
    // otherwise it stays here.
    if (! preferences.synthSpaceLock)
        return true;
    if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        return editor->keyPressed (key);
    // Outside a plug-in editor the key is left unhandled, so JUCE can offer it to the parent
    // components.
    return false;
}

void BuiltInSynthPanel::timerCallback()
{
    // Repaints only while something can change without an event: the last voice's envelope is in a
    // non-zero stage, or hover help is waiting for its time.
    if (engine != nullptr && (engine->lastVoiceEnvelopeStage() != 0 || state.hoverItem >= 0))
        repaint();
}

void BuiltInSynthPanel::instrumentTab (int tab)
{
    if (onInstrumentTab)
        onInstrumentTab (tab);
}

void BuiltInSynthPanel::present (const juce::PopupMenu& menu, std::function<void (BuiltInSynthPanel&, int)> onChoice)
{
    // The choice may come after the panel is gone or its engine detached: it then does nothing.
    auto handler = [safe = juce::Component::SafePointer<BuiltInSynthPanel> (this), onChoice = std::move (onChoice)] (int choice) {
        if (safe != nullptr && safe->engine != nullptr && choice != 0)
            onChoice (*safe, choice);
    };
    if (menuPresenter)
    {
        menuPresenter (menu, std::move (handler));
        return;
    }
    const auto at = juce::Desktop::getMousePosition();
    juce::PopupMenu shown (menu);
    shown.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (shown, at, this, 2), std::move (handler));
}

void BuiltInSynthPanel::showPatchMenu()
{
    if (engine == nullptr)
        return;
    // Captures nothing and goes through the panel it is handed: present() has already checked that
    // panel's engine, which may differ from the one the menu was built for.
    present (menus::patchMenu (*engine), [] (BuiltInSynthPanel& panel, int choice) {
        if (menus::applyPatchChoice (*panel.engine, choice))
            panel.repaint();
    });
}

// Target and source are copied into the callback because they have to outlast this call until the
// user chooses. Knob menus fix the target, source menus the source, and a route's own menu
// neither.
void BuiltInSynthPanel::presentRouteMenu (const juce::PopupMenu& menu, int target, int source)
{
    present (menu, [target, source] (BuiltInSynthPanel& panel, int choice) {
        if (menus::applyRouteChoice (*panel.engine, choice, target, source))
            panel.repaint();
    });
}

void BuiltInSynthPanel::showKnobMenu (int target)
{
    if (engine != nullptr)
        presentRouteMenu (menus::knobMenu (*engine, target), target, -1);
}

void BuiltInSynthPanel::showSourceMenu (int source)
{
    if (engine != nullptr)
        presentRouteMenu (menus::sourceMenu (*engine, source), -1, source);
}

void BuiltInSynthPanel::showRouteMenu (int route)
{
    if (engine != nullptr)
        presentRouteMenu (menus::routeMenu (*engine, route), -1, -1);
}

// Acts at once without a menu, and does nothing while no engine is attached.
void BuiltInSynthPanel::initializePatch()
{
    if (engine == nullptr)
        return;
    menus::initializePatch (*engine);
    repaint();
}
