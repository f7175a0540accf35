#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::editor
{
/** The content of the "Audio rendered" card: a summary of the rendered file and three ways to use
    it: drag it out of the window into the host ("Drag to DAW"), save a copy ("SAVE AS...") or open
    its folder ("SHOW IN FOLDER"). The file stays where it was rendered, so the same render can be
    saved several times or dragged after saving. Message thread. */
class AudioExportResultComp : public juce::Component
{
public:
    /** The card paints in the skin selected in `themes`. */
    AudioExportResultComp (const juce::File& file, const juce::String& durationText, const juce::String& sizeText,
                           const juce::String& description, const juce::String& statsText, const prefs::ThemeStore& themes);

    /** "SAVE AS...": set by the export. */
    std::function<void()> onSaveAs;
    /** Starts the external drag of the file (the system's file drag by default); tests replace it. */
    std::function<void (const juce::File&)> startFileDrag;
    /** Opens the file's folder (with xdg-open, by default); tests replace it. */
    std::function<void (const juce::File&)> revealFile;

    /** The header line: duration, size and description between middle dots. */
    juce::String headerText() const;
    juce::Rectangle<int> dragCard() const { return { 0, 26, getWidth(), 92 }; }
    juce::Rectangle<int> saveAsButton() const { return { 0, getHeight() - 28, getWidth() / 2 - 4, 28 }; }
    juce::Rectangle<int> showInFolderButton() const { return { getWidth() / 2 + 4, getHeight() - 28, getWidth() / 2 - 4, 28 }; }
    bool isCardHovered() const noexcept { return cardHover; }
    /** 0 none, 1 "SAVE AS...", 2 "SHOW IN FOLDER". */
    int hoveredButton() const noexcept { return buttonHover; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override { mouseMove (e); }
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void paintButton (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& label, bool hot) const;

    const prefs::ThemeStore& themes;
    juce::File file;
    juce::String durationText, sizeText, description, statsText;
    bool cardHover = false;
    int buttonHover = 0;
    bool dragStarted = false;
};
} // namespace glimmerkey::editor
