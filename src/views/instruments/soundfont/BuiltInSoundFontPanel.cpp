/*
 * Connects the SoundFont page to its parts: mouse and file events are turned into design units or
 * files and handed to SoundFontPanelInput, which changes the player or the panel state. Presses
 * that need a menu, a chooser or another tab come back through the SoundFontPanelActions
 * overrides. Layout is computed afresh for each paint and for each press, drag or wheel event, so
 * both work from the current player and state. A timer keeps the picture in step with changes made
 * elsewhere.
 */
#include "views/instruments/soundfont/BuiltInSoundFontPanel.h"

#include "instruments/SoundFontControls.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/common/InstrumentFileChoice.h"
#include "views/instruments/soundfont/SoundFontPanelPainter.h"
#include "uikit/MenuPlacement.h"

using glimmerkey::views::InstrumentCanvas;
using glimmerkey::views::SoundFontPanelInput;
using glimmerkey::views::SoundFontPanelLayout;
using glimmerkey::views::SoundFontPanelPainter;

BuiltInSoundFontPanel::BuiltInSoundFontPanel (const glimmerkey::prefs::ThemeStore& themeStore) : themes (themeStore)
{
    setWantsKeyboardFocus (true);
    // About 15 ticks a second, enough to show player changes that send no message to the panel.
    startTimer (66);
}

BuiltInSoundFontPanel::~BuiltInSoundFontPanel()
{
    stopTimer();
    // The chooser's callback holds a bare this, so the chooser is dropped while the rest of the
    // panel still exists.
    chooser.reset();
}

void BuiltInSoundFontPanel::setPlayer (glimmerkey::instruments::SoundFontControls* p)
{
    player = p;
    repaint();
}

SoundFontPanelLayout BuiltInSoundFontPanel::currentLayout()
{
    return SoundFontPanelLayout::compute (player, state);
}

juce::Point<float> BuiltInSoundFontPanel::toDesign (juce::Point<float> position) const
{
    // This must be the same fit that paint uses, or presses would land beside the controls as
    // drawn.
    return InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SoundFontPanelLayout::designWidth, SoundFontPanelLayout::designHeight)
        .toDesign (position);
}

void BuiltInSoundFontPanel::resized()
{
    // The limit of 100 has to match the early return in paint: an opaque component must fill all
    // its pixels, and below that width nothing is drawn.
    setOpaque (getWidth() >= 100);
}

void BuiltInSoundFontPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 100)
        return;
    glimmerkey::views::fillVerticalBands (g, getLocalBounds().toFloat(), juce::Colour (0xff0c1120), juce::Colour (0xff090d18));
    // The background is already down, so the opaque promise holds without a player too.
    if (player == nullptr)
        return;
    const auto canvas = InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SoundFontPanelLayout::designWidth,
                                               SoundFontPanelLayout::designHeight);
    // Set after the background, which is filled in component pixels to the edges; from here on
    // drawing is in design units.
    g.addTransform (canvas.transform());
    SoundFontPanelPainter::paint (g, themes, *player, currentLayout(), state);
}

void BuiltInSoundFontPanel::mouseMove (const juce::MouseEvent& e)
{
    state.mouse = toDesign (e.position);
    repaint();
}

void BuiltInSoundFontPanel::mouseExit (const juce::MouseEvent&)
{
    state.mouse = { -1.0f, -1.0f };
    repaint();
}

void BuiltInSoundFontPanel::mouseDown (const juce::MouseEvent& e)
{
    // The focus lets the space key reach keyPressed; a panel that is not on screen cannot take it.
    if (isShowing())
        grabKeyboardFocus();
    // A false result only skips the immediate repaint; while the panel is showing, the next timer
    // tick redraws it anyway.
    if (SoundFontPanelInput::press (player, state, currentLayout(), toDesign (e.position), *this))
        repaint();
}

void BuiltInSoundFontPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (SoundFontPanelInput::drag (player, state, currentLayout(), toDesign (e.position)))
        repaint();
}

void BuiltInSoundFontPanel::mouseUp (const juce::MouseEvent&)
{
    if (SoundFontPanelInput::release (state))
        repaint();
}

void BuiltInSoundFontPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (SoundFontPanelInput::wheel (state, currentLayout(), toDesign (e.position), wheel.deltaY))
        repaint();
}

bool BuiltInSoundFontPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // An empty result means no file passed the filter. One font among other files is enough to
    // accept the drag, and filesDropped applies the same filter.
    return glimmerkey::views::firstAcceptedFile (files, SoundFontPanelInput::isFontFile).isNotEmpty();
}

void BuiltInSoundFontPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    state.fileDragOver = true;
    repaint();
}

void BuiltInSoundFontPanel::fileDragExit (const juce::StringArray&)
{
    state.fileDragOver = false;
    repaint();
}

void BuiltInSoundFontPanel::filesDropped (const juce::StringArray& files, int, int)
{
    // A drop ends the drag as well, so the flag is cleared here and not only in fileDragExit.
    state.fileDragOver = false;
    if (const auto file = glimmerkey::views::firstAcceptedFile (files, SoundFontPanelInput::isFontFile); file.isNotEmpty())
        loadSoundFontFile (juce::File (file));
    else
        repaint();
}

void BuiltInSoundFontPanel::loadSoundFontFile (const juce::File& file)
{
    SoundFontPanelInput::loadFile (player, state, file);
    repaint();
}

void BuiltInSoundFontPanel::timerCallback()
{
    // Runs even while the page is hidden, unlike the repaint, so reclaiming does not wait for the
    // panel to be shown.
    if (player != nullptr)
        player->reclaimRetired();
    if (isShowing())
        repaint();
}

void BuiltInSoundFontPanel::instrumentTab (int tab)
{
    // Calling an empty std::function would throw, and the owner may not have set one.
    if (onInstrumentTab)
        onInstrumentTab (tab);
}

void BuiltInSoundFontPanel::chooseFontFile()
{
    glimmerkey::views::chooseInstrumentFile (chooser, "Load SoundFont", "*.sf2", *this,
                                             [this] (const juce::File& file) { loadSoundFontFile (file); });
}

void BuiltInSoundFontPanel::showGearMenu()
{
    juce::PopupMenu menu;
    menu.addItem (SoundFontPanelInput::resetControls, "Reset controls  (level 0 dB, pressure off, bend Auto, Resample, Smooth)");
    menu.addItem (SoundFontPanelInput::unloadFont, "Unload SoundFont", player != nullptr && player->isLoaded());
    // The menu returns at once and the choice arrives later, when the panel may be deleted or its
    // player taken away. The SafePointer turns null in the first case, and the player is read
    // again for the second.
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideComponent (menu, *this),
                        [safe = juce::Component::SafePointer<BuiltInSoundFontPanel> (this)] (int choice) {
                            if (safe == nullptr || safe->player == nullptr)
                                return;
                            SoundFontPanelInput::applyMenuChoice (*safe->player, choice);
                            safe->repaint();
                        });
}
