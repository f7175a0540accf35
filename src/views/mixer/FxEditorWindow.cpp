/*
 * Shows a popped-out editor below a strip of three buttons, in a desktop window of its own. The
 * strip works out its button rectangles from the UI scale at each call, and painting, hover and
 * clicks share those functions, so what is drawn and what reacts stay in step. A click flips the
 * pinned flag or goes out through callbacks the owner sets. The window owns editor and strip; the
 * strip has a raw pointer to the editor, which must be cleared before the editor leaves or is
 * destroyed.
 */
#include "views/mixer/FxEditorWindow.h"

#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "uikit/UiFonts.h"
#include "views/synth/EditorRetirement.h"

#include <cstdlib>

using glimmerkey::uikit::uiFont;
using glimmerkey::uikit::uiFontSemiBold;

namespace
{
int floatStripHeight (float s)
{
    // Truncated to whole pixels: a scale of 1.25 gives 37, not 37.5. The constructor and resized()
    // both use this value, so an editor fits exactly below the strip.
    return (int) (30.0f * s);
}

/** Windows go on the desktop only where there is one (tests may run without a display). */
bool effectWindowDesktopAvailable()
{
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
}

juce::Colour scaledAccent (juce::Colour accent, float factor)
{
    // Alpha is kept. Factors stay at or below 1, so a channel cannot overflow its byte: 240 at 2/3
    // becomes 160.
    return juce::Colour ((juce::uint8) (accent.getRed() * factor), (juce::uint8) (accent.getGreen() * factor),
                         (juce::uint8) (accent.getBlue() * factor), accent.getAlpha());
}
} // namespace

FxMixerPanel::FxFloatHost::FxFloatHost (const glimmerkey::prefs::Preferences& preferenceStore, const glimmerkey::prefs::ThemeStore& themeStore)
    : preferences (preferenceStore), themes (themeStore)
{
}

juce::Rectangle<float> FxMixerPanel::FxFloatHost::redockButtonArea() const
{
    const float s = preferences.uiScaleFactor();
    return { 6.0f * s, 5.0f * s, 58.0f * s, 20.0f * s };
}

juce::Rectangle<float> FxMixerPanel::FxFloatHost::pinButtonArea() const
{
    const float s = preferences.uiScaleFactor();
    return { 68.0f * s, 5.0f * s, (pinned ? 58.0f : 50.0f) * s, 20.0f * s };
}

juce::Rectangle<float> FxMixerPanel::FxFloatHost::midiButtonArea() const
{
    const float s = preferences.uiScaleFactor();
    // Follows the pin button, which is wider while pinned: at scale 1 this starts at x 130 when
    // pinned and 122 on "AUTO".
    return { pinButtonArea().getRight() + 4.0f * s, 5.0f * s, 44.0f * s, 20.0f * s };
}

void FxMixerPanel::FxFloatHost::resized()
{
    if (content == nullptr)
        return;
    const int S = floatStripHeight (preferences.uiScaleFactor());
    const int x = juce::jmax (0, (getWidth() - content->getWidth()) / 2);
    // Centres the editor in the space under the strip: 330 high with a strip of 30 and an editor
    // of 200 gives a = 50, so its top is at 80. An editor too tall for the space starts right at
    // the strip's lower edge and is cut at the bottom, leaving the buttons uncovered.
    const int a = (juce::jmax (0, getHeight() - S) - content->getHeight()) / 2;
    content->setTopLeftPosition (x, a <= 0 ? S : S + a);
}

void FxMixerPanel::FxFloatHost::drawStripButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& label, bool hovered,
                                                 bool active) const
{
    const float s = preferences.uiScaleFactor();
    const auto accent = themes.accent();
    // An active button looks the same with or without the pointer on it; hover changes just the
    // inactive look.
    const auto top = active ? scaledAccent (accent, 2.0f / 3.0f) : juce::Colour (0xf0040810);
    const auto bottom = active ? scaledAccent (accent, 20.0f / 23.0f) : juce::Colour (hovered ? 0xe8101820 : 0xe0080c14);
    g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, 3.0f * s);
    g.setColour (active ? scaledAccent (accent, 2.0f / 3.0f) : hovered ? accent.withAlpha ((juce::uint8) 0xe6) : juce::Colour (0xff475569));
    // Inset by half a pixel so that the outline stays inside the filled shape.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (0.0f, r.getWidth() - 1.0f), juce::jmax (0.0f, r.getHeight() - 1.0f),
                            3.0f * s, 0.8f);
    g.setColour (active || hovered ? juce::Colours::white : juce::Colour (0xff94a3b8));
    g.setFont (uiFontSemiBold (10.0f));
    g.drawText (label, r, juce::Justification::centred, true);
}

void FxMixerPanel::FxFloatHost::paint (juce::Graphics& g)
{
    const float s = preferences.uiScaleFactor();
    const int W = getWidth(), S = floatStripHeight (preferences.uiScaleFactor());
    g.fillAll (juce::Colour (0xff0a0e18));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff161d2b), 0.0f, 0.0f, juce::Colour (0xff0a0e18), 0.0f, (float) S, false));
    g.fillRect (0, 0, W, S);
    g.setColour (juce::Colour (0x14ffffff));
    g.fillRect (4, 0, W - 8, 1);
    g.setColour (juce::Colour (0x50000000));
    g.fillRect (0, S - 1, W, 1);
    drawStripButton (g, redockButtonArea(), "RE-DOCK", hoveredButton == 1, false);
    drawStripButton (g, pinButtonArea(), pinned ? "PINNED" : "AUTO", hoveredButton == 2, pinned);
    const auto midi = midiButtonArea();
    // The MIDI state is asked for at each paint, not stored, so a change made elsewhere shows at
    // the next repaint. Without a callback the button shows as off.
    drawStripButton (g, midi, "MIDI", hoveredButton == 3, isMidiOn && isMidiOn());
    const float x = midi.getRight() + 8.0f * s;
    const float w = (float) W - 14.0f * s - x;
    g.setColour (juce::Colour (0xff64748b));
    g.setFont (uiFont (10.0f));
    g.drawText (pinned ? "Stays above all windows" : "Normal stacking", juce::Rectangle<float> (x, 5.0f * s, w < 1.0f ? 0.0f : w, 20.0f * s),
                juce::Justification::centredLeft, true);
}

void FxMixerPanel::FxFloatHost::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (redockButtonArea().contains (p))
    {
        if (onRedock)
            onRedock();
    }
    else if (pinButtonArea().contains (p))
    {
        // Flipped before the callback, which therefore receives the new state.
        pinned = ! pinned;
        if (onPinChanged)
            onPinChanged (pinned);
        repaint();
    }
    else if (midiButtonArea().contains (p))
    {
        if (onMidiToggle)
            onMidiToggle (! (isMidiOn && isMidiOn()));
        repaint();
    }
}

void FxMixerPanel::FxFloatHost::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.position;
    // The numbers 1 to 3 are the ones paint() compares with hoveredButton; 0 is no button.
    const int button = redockButtonArea().contains (p) ? 1 : pinButtonArea().contains (p) ? 2 : midiButtonArea().contains (p) ? 3 : 0;
    if (button != hoveredButton)
    {
        hoveredButton = button;
        setMouseCursor (button != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
        repaint();
    }
}

void FxMixerPanel::FxFloatHost::mouseExit (const juce::MouseEvent&)
{
    if (hoveredButton != 0)
    {
        hoveredButton = 0;
        repaint();
    }
}

//==============================================================================
FxMixerPanel::FxEditorWindow::FxEditorWindow (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes, const juce::String& title,
                                              std::unique_ptr<juce::Component> ownedEditor)
    : juce::DocumentWindow (title, juce::Colour (0xff0a0e18), juce::DocumentWindow::closeButton, false),
      editor (std::move (ownedEditor)), floatHost (std::make_unique<FxFloatHost> (preferences, themes))
{
    setUsingNativeTitleBar (true);
    const float s = preferences.uiScaleFactor();
    const int w = editor != nullptr ? editor->getWidth() : 0, h = editor != nullptr ? editor->getHeight() : 0;
    // The minimum width leaves room for the buttons above a narrow editor: at scale 1 they end at
    // 174 of 220. Without an editor the strip stands alone.
    floatHost->setSize (juce::jmax ((int) (220.0f * s), w), h + floatStripHeight (s));
    if (editor != nullptr)
    {
        floatHost->content = editor.get();
        floatHost->addAndMakeVisible (*editor);
    }
    // The setSize() above ran while content was still null, so the editor has not been placed yet.
    floatHost->resized();
    // A popped-out editor starts pinned; the flag is set before the window exists, since changing it
    // on a live X11 window makes a new one and loses the plug-in's window inside.
    setAlwaysOnTop (true);
    if (effectWindowDesktopAvailable())
        addToDesktop();
    // The window does not own the strip, but takes its size from it.
    setContentNonOwned (floatHost.get(), true);
    setResizable (false, false);
}

FxMixerPanel::FxEditorWindow::~FxEditorWindow()
{
    // The strip forgets the editor first, so the layout on the next line cannot reach it through
    // the raw pointer.
    floatHost->content = nullptr;
    floatHost->resized();
    plugin_window::retireHostedEditor (std::move (editor));
    onClose = nullptr;
    // The window must let go of the strip before the strip is deleted on the next line.
    clearContentComponent();
    floatHost.reset();
}

std::unique_ptr<juce::Component> FxMixerPanel::FxEditorWindow::releaseEditor()
{
    if (editor != nullptr)
        floatHost->removeChildComponent (editor.get());
    floatHost->content = nullptr;
    // The member is null after the move, so the destructor has no editor left to retire.
    return std::move (editor);
}

void FxMixerPanel::FxEditorWindow::closeButtonPressed()
{
    // The callback may delete this window, so nothing that touches a member may follow it.
    if (onClose)
        onClose();
}
