/*
 * Shows a fixed-size card of buttons above a drop zone and hands the render, load and drop actions
 * to callbacks set by its owner. The range and replace choices are not kept here: a click writes
 * them through two pointers, and refreshChoices reads them back to light the buttons. The
 * constructor first brings the stored values in line with what is available, which the toggles
 * rely on. Files are put to the same extension test while dragged and when dropped.
 */
#include "editor/files/ScanEntryComp.h"

#include "prefs/ThemeStore.h"
#include "uikit/DesignSizeFont.h"
#include "uikit/UiFonts.h"

namespace glimmerkey::editor
{
ScanEntryComp::ScanEntryComp (bool synth, bool loop, bool layers, int* range, bool* replace, const prefs::ThemeStore& themesToUse)
    : themes (themesToUse), hasSynth (synth), loopAvailable (loop), hasLayers (layers), rangeChoice (range), replaceChoice (replace)
{
    // The order must follow ButtonIndex, because the loop below pairs texts and buttons by number:
    // index 2 is loopButton and gets "Loop".
    static const char* const texts[] = { "RENDER CURRENT TRACK", "LOAD AUDIO FILE...", "Loop", "Whole track", "New layer", "Replace active" };
    const auto accent = themes.accent();
    for (int i = 0; i < buttonCount; ++i)
    {
        auto& b = buttons[(size_t) i];
        b.setButtonText (texts[i]);
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff121c2c));
        b.setColour (juce::TextButton::buttonOnColourId, accent.withAlpha ((juce::uint8) 0x3d));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcbd7e7));
        b.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        addAndMakeVisible (b);
    }
    buttons[renderButton].setEnabled (hasSynth);
    buttons[loopButton].setEnabled (loopAvailable);
    buttons[replaceButton].setEnabled (hasLayers);
    // Corrects the owner's stored value, not just the display, so a render started from this card
    // can't find a range the card doesn't offer.
    if (! loopAvailable && rangeChoice != nullptr)
        *rangeChoice = 0;
    if (! hasLayers && replaceChoice != nullptr)
        *replaceChoice = false;

    // The callback is tested at the click, not here, because the owner assigns it after
    // construction.
    buttons[renderButton].onClick = [this] {
        if (onRender)
            onRender();
    };
    buttons[loadButton].onClick = [this] {
        if (onLoadFile)
            onLoadFile();
    };
    // A null argument leaves that choice alone, so a handler changes one setting and keeps the
    // other. The pointers lead to the handler's own locals, which is fine because they are read
    // before this returns.
    const auto choose = [this] (int* range, bool* replace) {
        if (range != nullptr && rangeChoice != nullptr)
            *rangeChoice = *range;
        if (replace != nullptr && replaceChoice != nullptr)
            *replaceChoice = *replace;
        refreshChoices();
    };
    buttons[loopButton].onClick = [this, choose] {
        int loop = 1;
        // Without a loop nothing is written and the toggles are just set again from the stored
        // range.
        choose (loopAvailable ? &loop : nullptr, nullptr);
    };
    buttons[wholeButton].onClick = [choose] {
        int whole = 0;
        choose (&whole, nullptr);
    };
    buttons[newLayerButton].onClick = [choose] {
        bool no = false;
        choose (nullptr, &no);
    };
    buttons[replaceButton].onClick = [this, choose] {
        bool yes = true;
        choose (nullptr, hasLayers ? &yes : nullptr);
    };

    refreshChoices();
    // Comes last because setSize leads to resized, which places the buttons prepared above.
    setSize (cardWidth, cardHeight);
}

void ScanEntryComp::refreshChoices()
{
    // A missing pointer reads as Whole track and New layer.
    const int range = rangeChoice != nullptr ? *rangeChoice : 0;
    const bool replace = replaceChoice != nullptr && *replaceChoice;
    // A notification would run the button's onClick, which comes back here through choose.
    buttons[loopButton].setToggleState (range == 1 && loopAvailable, juce::dontSendNotification);
    // Takes over when a stored Loop can't apply: range 1 without a loop gives false for Loop and
    // true here.
    buttons[wholeButton].setToggleState (! (range != 0 && loopAvailable), juce::dontSendNotification);
    // Looks at the stored flag alone. If that were true with no layers, neither button of the pair
    // would light; the constructor prevents this by clearing it.
    buttons[newLayerButton].setToggleState (! replace, juce::dontSendNotification);
    buttons[replaceButton].setToggleState (replace && hasLayers, juce::dontSendNotification);
    repaint();
}

bool ScanEntryComp::isScanAudioFile (const juce::String& path)
{
    // The extension belongs to the file's own name: a dot in a folder name does not count.
    const auto name = juce::File::isAbsolutePath (path) ? juce::File (path).getFileName() : path.fromLastOccurrenceOf ("/", false, false);
    // "/takes/v1.2/drums" has the name "drums", so no dot is found and it is refused. "Take.WAV"
    // gives ".wav" and passes; "take.wav.bak" gives ".bak" and fails.
    const int dot = name.lastIndexOfChar ('.');
    if (dot < 0)
        return false;
    const auto extension = name.substring (dot).toLowerCase();
    for (const char* accepted : { ".wav", ".mp3", ".ogg", ".flac", ".aiff", ".aif" })
        if (extension == accepted)
            return true;
    return false;
}

void ScanEntryComp::resized()
{
    // The two wide buttons fill the card: 252 + 16 gap + 252 = 520. The rows at 84 and 121 are
    // shared with the labels drawn in paint, so both must move together.
    buttons[renderButton].setBounds (0, 8, 252, 48);
    buttons[loadButton].setBounds (268, 8, 252, 48);
    buttons[loopButton].setBounds (96, 84, 100, 27);
    buttons[wholeButton].setBounds (202, 84, 112, 27);
    buttons[newLayerButton].setBounds (96, 121, 100, 27);
    buttons[replaceButton].setBounds (202, 121, 122, 27);
}

void ScanEntryComp::paint (juce::Graphics& g)
{
    const auto accent = themes.accent();

    g.setFont (uikit::atDesignSize (uikit::uiFont (11.0f)));
    g.setColour (juce::Colour (0xff75859c));
    // The render's caption is a little wider than its button in the UI font: it is squeezed onto
    // its line rather than cut.
    g.drawFittedText (hasSynth ? "Synth + FX + master, rendered and scanned in one step" : "Load a synth before rendering the current track",
                      juce::Rectangle<int> (0, 59, 252, 16), juce::Justification::centred, 1, 0.8f);
    g.drawText ("WAV, MP3, FLAC, OGG or AIFF", juce::Rectangle<int> (268, 59, 252, 16), juce::Justification::centred);

    g.setFont (uikit::atDesignSize (uikit::uiCondensedFontSemiBold (10.0f)));
    g.setColour (juce::Colour (0xff93a4ba));
    g.drawText ("RANGE", juce::Rectangle<int> (0, 84, 82, 27), juce::Justification::centredLeft);
    g.drawText ("ADD AS", juce::Rectangle<int> (0, 121, 82, 27), juce::Justification::centredLeft);

    const juce::Rectangle<float> zone (0.0f, 170.0f, 520.0f, 64.0f);
    g.setColour (dragHover ? accent.withAlpha ((juce::uint8) 31) : juce::Colour (0x18000000));
    g.fillRoundedRectangle (zone, 7.0f);
    g.setColour (dragHover ? accent.withAlpha ((juce::uint8) 191) : juce::Colour (0xff344258));
    // Inset by half a pixel on each side, so the one-pixel outline stays within the 520 by 64 zone
    // and falls on whole pixels.
    g.drawRoundedRectangle ({ 0.5f, 170.5f, 519.0f, 63.0f }, 7.0f, 1.0f);

    g.setFont (uikit::atDesignSize (uikit::uiFontSemiBold (12.0f)));
    g.setColour (dragHover ? juce::Colours::white : juce::Colour (0xff9aabc0));
    g.drawText (dragHover ? "DROP TO LOAD" : "or drop audio here", zone.toNearestInt(), juce::Justification::centred);
}

bool ScanEntryComp::isInterestedInFileDrag (const juce::StringArray& files)
{
    // One usable file in a mixed drag is enough, as filesDropped picks it out.
    for (const auto& f : files)
        if (isScanAudioFile (f))
            return true;
    return false;
}

void ScanEntryComp::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void ScanEntryComp::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void ScanEntryComp::filesDropped (const juce::StringArray& files, int, int)
{
    // The highlight is cleared before the callback, because the owner may take the card down in
    // it.
    dragHover = false;
    repaint();
    for (const auto& f : files)
        if (isScanAudioFile (f))
        {
            if (onFileChosen)
                onFileChosen (juce::File (f));
            // Just the first accepted file is used: of "cover.jpg", "a.wav" and "b.mp3", "a.wav"
            // is loaded.
            return;
        }
}
} // namespace glimmerkey::editor
