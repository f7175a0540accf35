/*
 * Connects the component's events to the sampler's layout, painter and input helpers. Mouse
 * positions are converted to design units and passed on with a freshly computed layout, and a
 * repaint follows when the helper reports a change. View and gesture state lives in one struct
 * that painting and input share, while the sound's values are read from and written to the
 * sampler. Files from drops and from the chooser meet in loadSampleFile, and menus answer later
 * through the apply functions. A timer repaints as well, so changes made elsewhere become visible.
 */
#include "views/instruments/sampler/BuiltInSamplerPanel.h"

#include "instruments/BuiltInSamplerControls.h"
#include "prefs/Preferences.h"
#include "views/instruments/common/InstrumentCanvas.h"
#include "views/instruments/common/InstrumentFileChoice.h"
#include "views/instruments/sampler/SamplerPanelPainter.h"
#include "uikit/MenuPlacement.h"

#include <juce_audio_processors/juce_audio_processors.h>

using glimmerkey::views::InstrumentCanvas;
using glimmerkey::views::SamplerControls;
using glimmerkey::views::SamplerPanelInput;
using glimmerkey::views::SamplerPanelLayout;

BuiltInSamplerPanel::BuiltInSamplerPanel (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
    setWantsKeyboardFocus (true);
    // Every 50 ms, at most 20 repaints a second.
    startTimer (50);
}

BuiltInSamplerPanel::~BuiltInSamplerPanel()
{
    stopTimer();
    // Dropping the chooser first closes an open dialog while the members its callback would use
    // still exist.
    chooser.reset();
}

// The pointer is kept without ownership, so whoever destroys the sampler has to pass null here
// first; painting, input and the timer all use it.
void BuiltInSamplerPanel::setSampler (glimmerkey::instruments::BuiltInSamplerControls* s)
{
    sampler = s;
    repaint();
}

// Computed anew on each call, so hit tests follow the sampler and state as they are now rather
// than as last painted.
SamplerPanelLayout BuiltInSamplerPanel::currentLayout() const
{
    return SamplerPanelLayout::compute (sampler, state);
}

juce::Point<float> BuiltInSamplerPanel::toDesign (juce::Point<float> position) const
{
    return InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SamplerPanelLayout::designWidth, SamplerPanelLayout::designHeight)
        .toDesign (position);
}

void BuiltInSamplerPanel::resized()
{
    // An opaque component promises to cover all its pixels. Below 100 units paint() draws nothing,
    // so the two limits have to stay equal.
    setOpaque (getWidth() >= 100);
}

void BuiltInSamplerPanel::paint (juce::Graphics& g)
{
    if (getWidth() < 100)
        return;
    // Filled before the transform is added, so the background also reaches the margins outside the
    // design area.
    glimmerkey::views::fillVerticalBands (g, getLocalBounds().toFloat(), juce::Colour (0xff0c1120), juce::Colour (0xff090d18));
    if (sampler == nullptr)
        return;
    g.addTransform (InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SamplerPanelLayout::designWidth, SamplerPanelLayout::designHeight)
                        .transform());
    glimmerkey::views::SamplerPanelPainter::paint (g, themes, *sampler, currentLayout(), state);
}

void BuiltInSamplerPanel::mouseMove (const juce::MouseEvent& e)
{
    // The position is stored in design units, the space the painter works in, and each move
    // repaints so that hover effects can follow.
    state.hover = toDesign (e.position);
    repaint();
}

void BuiltInSamplerPanel::mouseDown (const juce::MouseEvent& e)
{
    // The focus lets the space key reach keyPressed; a panel that is not on screen cannot take it.
    if (isShowing())
        grabKeyboardFocus();
    // The panel passes itself as the actions interface, through which a press can switch tabs,
    // open the chooser or show a menu.
    if (SamplerPanelInput::press (sampler, state, currentLayout(), toDesign (e.position), *this))
        repaint();
}

void BuiltInSamplerPanel::mouseDrag (const juce::MouseEvent& e)
{
    if (SamplerPanelInput::drag (sampler, state, currentLayout(), toDesign (e.position), e.mods.isShiftDown()))
        repaint();
}

void BuiltInSamplerPanel::mouseUp (const juce::MouseEvent&)
{
    // Nothing is repainted here; the next timer tick does it.
    SamplerPanelInput::release (state);
}

void BuiltInSamplerPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (SamplerPanelInput::wheel (sampler, state, currentLayout(), toDesign (e.position), wheel.deltaY))
        repaint();
}

bool BuiltInSamplerPanel::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::spaceKey)
        return false;
    // The space key plays the roll from the plug-in window while the space lock says so;
    // otherwise it stays here.
    if (preferences.synthSpaceLock)
        if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
            return editor->keyPressed (key);
    return true;
}

void BuiltInSamplerPanel::adjustControl (int id, float amount)
{
    if (sampler != nullptr && SamplerControls::adjust (*sampler, id, amount))
        repaint();
}

bool BuiltInSamplerPanel::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One acceptable file among several is enough to take the drag; the drop then loads the first
    // such file and ignores the rest.
    return glimmerkey::views::firstAcceptedFile (files, SamplerPanelInput::isSampleFile).isNotEmpty();
}

void BuiltInSamplerPanel::fileDragEnter (const juce::StringArray&, int, int)
{
    state.fileDragOver = true;
    repaint();
}

void BuiltInSamplerPanel::fileDragExit (const juce::StringArray&)
{
    state.fileDragOver = false;
    repaint();
}

void BuiltInSamplerPanel::filesDropped (const juce::StringArray& files, int, int)
{
    // A drop ends the drag just as leaving does, so the flag has to be cleared here too.
    state.fileDragOver = false;
    // loadSampleFile repaints by itself; the other branch repaints to remove the drag state when
    // nothing was loaded.
    if (const auto file = glimmerkey::views::firstAcceptedFile (files, SamplerPanelInput::isSampleFile); file.isNotEmpty())
        loadSampleFile (juce::File (file));
    else
        repaint();
}

void BuiltInSamplerPanel::loadSampleFile (const juce::File& file)
{
    SamplerPanelInput::loadFile (sampler, state, file);
    repaint();
}

void BuiltInSamplerPanel::timerCallback()
{
    // A hidden panel skips the work, though the timer keeps running.
    if (sampler != nullptr && isShowing())
        repaint();
}

void BuiltInSamplerPanel::instrumentTab (int tab)
{
    // Calling an empty std::function would throw, so an unset callback makes the tab press do
    // nothing.
    if (onInstrumentTab)
        onInstrumentTab (tab);
}

void BuiltInSamplerPanel::chooseSampleFile()
{
    // Capturing the bare pointer is sound because the panel is also the owner, and the load
    // function is skipped once the owner has gone.
    glimmerkey::views::chooseInstrumentFile (chooser, "Load Sample", "*.wav;*.aif;*.aiff;*.flac;*.ogg;*.mp3", *this,
                                             [this] (const juce::File& file) { loadSampleFile (file); });
}

void BuiltInSamplerPanel::applyGearMenuChoice (int choice)
{
    // A menu closed without a choice reports 0 and changes nothing. The sampler is tested again
    // because it may have been detached while the menu was open.
    if (choice == 1 && sampler != nullptr)
    {
        SamplerControls::initialise (*sampler);
        repaint();
    }
}

void BuiltInSamplerPanel::applyRootMenuChoice (int choice)
{
    if (choice > 0 && sampler != nullptr)
    {
        // Undoes the offset of one in the menu's item numbers: choice 61 sets note 60. The value
        // is passed on without an upper limit; the menu itself offers 1 to 128.
        sampler->setRootNote (choice - 1);
        repaint();
    }
}

void BuiltInSamplerPanel::showGearMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Initialize sampler  (keeps the sample)");
    const auto at = juce::Desktop::getMousePosition();
    // The menu outlives this call, so the callback holds a safe pointer that turns null if the
    // panel is deleted meanwhile.
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (menu, at, this, 2),
                        [safe = juce::Component::SafePointer<BuiltInSamplerPanel> (this)] (int choice) {
                            if (safe != nullptr)
                                safe->applyGearMenuChoice (choice);
                        });
}

void BuiltInSamplerPanel::showRootMenu()
{
    // Without a sample, note 60 is ticked.
    const int current = sampler != nullptr && sampler->hasSample() ? sampler->rootNote() : 60;
    juce::PopupMenu menu;
    for (int octave = 0; octave <= 10; ++octave)
    {
        juce::PopupMenu notes;
        // Item numbers are n + 1 because 0 means the menu was dismissed. The last octave stops at
        // 127 and so has eight notes, 120 to 127.
        for (int n = 12 * octave; n <= juce::jmin (127, 12 * octave + 11); ++n)
            notes.addItem (n + 1, SamplerControls::noteNameSharp (n), true, n == current);
        menu.addSubMenu ("Octave " + juce::String (octave), notes);
    }
    const auto canvas = InstrumentCanvas::fit ((float) getWidth(), (float) getHeight(), SamplerPanelLayout::designWidth, SamplerPanelLayout::designHeight);
    const auto origin = getScreenPosition();
    // Turns a strip of the design, 68 wide at (281, 214), into screen coordinates for the menu to
    // open beside. At scale 1.5 the strip is 102 wide.
    const juce::Rectangle<int> below ((int) (origin.x + canvas.offsetX + 281.0f * canvas.scale), (int) (origin.y + canvas.offsetY + 214.0f * canvas.scale),
                                      (int) (68.0f * canvas.scale), 1);
    menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besideArea (menu, below, this),
                        [safe = juce::Component::SafePointer<BuiltInSamplerPanel> (this)] (int choice) {
                            if (safe != nullptr)
                                safe->applyRootMenuChoice (choice);
                        });
}
