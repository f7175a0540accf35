/*
 * Draws the summary card of one rendered audio file and turns mouse events on it into actions on
 * that file. Painting and hit testing read the same three rectangles (drag card and two buttons),
 * so what is drawn and what reacts stay in step. Mouse movement stores the hover state and asks
 * for a repaint, and painting picks its colours from that state. The actions leave through
 * replaceable callbacks: the constructor fills in the drag and folder ones, while the save
 * callback stays empty until the owner sets it.
 */
#include "editor/files/AudioExportResultComp.h"

#include "platform/ExternalOpener.h"
#include "prefs/ThemeStore.h"
#include "uikit/DesignSizeFont.h"
#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::editor
{
// The theme store is kept by reference and read on each paint, so it must outlive this component;
// the file and texts are copies.
AudioExportResultComp::AudioExportResultComp (const juce::File& rendered, const juce::String& duration, const juce::String& size,
                                              const juce::String& describedAs, const juce::String& stats,
                                              const prefs::ThemeStore& themesToUse)
    : themes (themesToUse), file (rendered), durationText (duration), sizeText (size), description (describedAs), statsText (stats)
{
    startFileDrag = [] (const juce::File& f) {
        // The false forbids the drop target to move the file: it has to stay in place for later
        // saves and drags.
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ f.getFullPathName() }, false);
    };
    // The folder opens in the desktop's file manager (xdg-open as a child process with the path
    // as its one argument; the framework's own reveal would pass it through a shell). The file
    // itself cannot be selected there.
    revealFile = [] (const juce::File& f) { platform::ExternalOpener::openFolder (f.getParentDirectory()); };
    // At this size the card covers y 26 to 118, the statistics 126 to 140 and the buttons 162 to
    // 190. Each button is 380 / 2 - 4 = 186 wide, which leaves a gap of 8 between them.
    setSize (380, 190);
}

juce::String AudioExportResultComp::headerText() const
{
    // The dot is built from its character code, so the text does not depend on the source file's
    // encoding.
    const juce::String separator = juce::String ("  ") + juce::String::charToString ((juce::juce_wchar) 0x00B7) + "  ";
    return durationText + separator + sizeText + separator + description;
}

void AudioExportResultComp::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();
    const float w = (float) getWidth();

    g.setColour (themes.playColour());
    g.fillEllipse (2.0f, 6.0f, 8.0f, 8.0f);
    g.setColour (juce::Colour (0xFFCBD5E1));
    g.setFont (uikit::atDesignSize (uikit::uiFont (11.0f)));
    g.drawText (headerText(), juce::Rectangle<float> (16.0f, 0.0f, w - 16.0f, 20.0f), juce::Justification::centredLeft, true);

    // The drag card.
    const auto card = dragCard().toFloat();
    // Both gradients run from 26 to 118, the top and bottom of dragCard(). These are fixed
    // numbers, as are those of the outline, icon and texts below, so they must change along with
    // that rectangle.
    if (cardHover)
        g.setGradientFill (juce::ColourGradient::vertical (accent.withAlpha (0.06f), 26.0f, accent.withAlpha (0.14f), 118.0f));
    else
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xF0060A12), 26.0f, juce::Colour (0xE0101820), 118.0f));
    g.fillRoundedRectangle (card, 6.0f);
    g.setColour (cardHover ? accent : juce::Colour (0xFF334155));
    // The half-pixel inset centres the one-pixel outline on whole pixels: 26.5 + 91 ends at 117.5,
    // just inside the card.
    g.drawRoundedRectangle (0.5f, 26.5f, juce::jmax (w - 1.0f, 0.0f), 91.0f, 6.0f, cardHover ? 1.4f : 1.0f);
    g.setColour (juce::Colour (0x12FFFFFF));
    g.fillRect (6.0f, 26.0f, w - 12.0f, 1.0f);

    const float cx = w / 2.0f;
    juce::Path icon;
    // Three separate strokes make the icon: a shaft rising to its tip at y 40, the two barbs
    // meeting there, and a bar at y 62.
    icon.startNewSubPath (cx, 58.0f);
    icon.lineTo (cx, 40.0f);
    icon.startNewSubPath (cx - 7.0f, 47.0f);
    icon.lineTo (cx, 40.0f);
    icon.lineTo (cx + 7.0f, 47.0f);
    icon.startNewSubPath (cx - 12.0f, 62.0f);
    icon.lineTo (cx + 12.0f, 62.0f);
    g.setColour (cardHover ? accent : juce::Colour (0xFF94A3B8));
    g.strokePath (icon, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (cardHover ? juce::Colours::white : juce::Colour (0xFFE2E8F0));
    g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (13.0f)));
    g.drawText ("Drag to DAW", juce::Rectangle<float> (0.0f, 70.0f, w, 18.0f), juce::Justification::centred, false);
    g.setColour (juce::Colour (0xFF64748B));
    g.setFont (uikit::atDesignSize (uikit::uiFont (10.0f)));
    g.drawText ("Drop it on your DAW's arrangement or sample browser", juce::Rectangle<float> (0.0f, 90.0f, w, 14.0f),
                juce::Justification::centred, false);

    g.setFont (uikit::atDesignSize (uikit::uiFont (9.5f)));
    // Still uses the grey set for the hint line above. Text too long for the single line is
    // squeezed before it is cut.
    g.drawFittedText (statsText, 0, 126, getWidth(), 14, juce::Justification::centredLeft, 1);

    paintButton (g, saveAsButton(), "SAVE AS...", buttonHover == 1);
    paintButton (g, showInFolderButton(), "SHOW IN FOLDER", buttonHover == 2);
}

void AudioExportResultComp::paintButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool hot) const
{
    const auto r = area.toFloat();
    const auto accent = themes.accent();
    // The dark face follows the skin's button colour, as the window's other buttons do.
    const auto face = themes.buttonFill (juce::Colour (0xFF0A0E18), false);
    g.setGradientFill (juce::ColourGradient::vertical (themes.buttonEdge (juce::Colour (0xFF050810)), r.getY(), face, r.getBottom()));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (themes.buttonOverlay (juce::Colour (0x15FFFFFF)));
    g.fillRect (r.getX() + 4.0f, r.getY() + 1.0f, r.getWidth() - 8.0f, 1.0f);
    g.setColour (hot ? accent.withAlpha (0.8f) : juce::Colour (0xFF475569));
    g.drawRoundedRectangle (r.reduced (0.5f), 5.0f, 1.0f);
    // A light skin's face would swallow the light label: it takes the text that reads on it.
    const bool lightFace = face.getPerceivedBrightness() > 0.5f;
    // On a light face the label colour ignores hovering, so only the outline shows it there.
    g.setColour (lightFace ? prefs::ThemeStore::readableTextOn (face) : hot ? juce::Colours::white : juce::Colour (0xFFE2E8F0));
    g.setFont (uikit::atDesignSize (uikit::uiCondensedFontSemiBold (11.0f)));
    g.drawText (label, r, juce::Justification::centred, false);
}

void AudioExportResultComp::mouseMove (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    const bool overCard = dragCard().contains (at);
    // These numbers must match the ones paint() compares with for each button.
    const int overButton = saveAsButton().contains (at) ? 1 : showInFolderButton().contains (at) ? 2 : 0;
    // Moves within the same area stop here, which spares a repaint for every mouse event.
    if (overCard == cardHover && overButton == buttonHover)
        return;
    cardHover = overCard;
    buttonHover = overButton;
    setMouseCursor (overButton != 0 ? juce::MouseCursor::PointingHandCursor
                    : overCard      ? juce::MouseCursor::DraggingHandCursor
                                    : juce::MouseCursor::NormalCursor);
    repaint();
}

void AudioExportResultComp::mouseExit (const juce::MouseEvent&)
{
    if (! cardHover && buttonHover == 0)
        return;
    cardHover = false;
    buttonHover = 0;
    repaint();
}

// Buttons act on the press, not on the release. Presses on the card do nothing here; mouseDrag()
// handles them.
void AudioExportResultComp::mouseDown (const juce::MouseEvent& e)
{
    const auto at = e.getPosition();
    if (saveAsButton().contains (at))
    {
        if (onSaveAs)
            onSaveAs();
    }
    else if (showInFolderButton().contains (at))
    {
        if (revealFile)
            revealFile (file);
    }
}

void AudioExportResultComp::mouseDrag (const juce::MouseEvent& e)
{
    // The place of the press decides, so a drag that began on a button and wanders over the card
    // starts nothing.
    if (dragStarted || ! dragCard().contains (e.getMouseDownPosition()))
        return;
    // A short jitter of the press is not a drag.
    if (juce::roundToInt (e.getPosition().toFloat().getDistanceFrom (e.getMouseDownPosition().toFloat())) <= 4)
        return;
    // Set before the call, because drag events keep coming while the button is held and each would
    // start another file drag. The distance above is rounded first: 3 across and 3 down is 4.24,
    // counts as 4 and is ignored, while 4 and 3 gives 5 and gets here.
    dragStarted = true;
    if (file.existsAsFile() && startFileDrag)
        startFileDrag (file);
}

void AudioExportResultComp::mouseUp (const juce::MouseEvent&)
{
    // Lets the next press start a drag again, so the same file can be dragged out repeatedly.
    dragStarted = false;
}
} // namespace glimmerkey::editor
