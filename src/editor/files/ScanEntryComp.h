#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The content of the "Scan Audio" card: render the current track through the instrument, or take
    an audio file (chosen or dropped) as a spectrogram scan layer, with the render's range (Loop or
    Whole track) and how its layer is added (New layer or Replace active). The two choices live in
    the window's settings, so the next card shows them again. */
class ScanEntryComp : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    static constexpr int cardWidth = 520, cardHeight = 252;
    enum ButtonIndex { renderButton, loadButton, loopButton, wholeButton, newLayerButton, replaceButton, buttonCount };

    /** `rangeChoice` (1 Loop, 0 Whole track) and `replaceChoice` belong to the window and outlive the card;
        it paints in the accent of the skin selected in `themes`. */
    ScanEntryComp (bool hasSynth, bool loopAvailable, bool hasLayers, int* rangeChoice, bool* replaceChoice,
                   const prefs::ThemeStore& themes);

    std::function<void()> onRender, onLoadFile;
    std::function<void (const juce::File&)> onFileChosen;

    /** Sets the four choice buttons from the two choices, without notification, and repaints. */
    void refreshChoices();

    /** An accepted audio file: its extension (after the last dot of its name) is one of
        wav, mp3, ogg, flac, aiff or aif, in any letter case. */
    static bool isScanAudioFile (const juce::String& path);

    juce::TextButton& button (ButtonIndex index) noexcept { return buttons[(size_t) index]; }
    bool isDragHovering() const noexcept { return dragHover; }

    void paint (juce::Graphics&) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

private:
    const prefs::ThemeStore& themes;
    const bool hasSynth, loopAvailable, hasLayers;
    bool dragHover = false;
    int* rangeChoice;
    bool* replaceChoice;
    std::array<juce::TextButton, buttonCount> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScanEntryComp)
};
} // namespace glimmerkey::editor
