#pragma once

#include "views/mixer/FxMixerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** An effect's editor docked in a small frame over the synth view: a title bar with the slot's
    name, "MIDI" (the slot receives the block's MIDI), a pop-out and a close button; the user drags
    it by its title bar. The frame's size follows the editor's, and deleting the frame deletes the
    editor (the plug-in stays loaded). */
class FxMixerPanel::FxEditorFrame : public juce::Component, private juce::ComponentListener, private juce::Timer
{
public:
    FxEditorFrame (const glimmerkey::prefs::Preferences& preferences, const glimmerkey::prefs::ThemeStore& themes, const juce::String& title, std::unique_ptr<juce::Component> content, std::function<void()> onClose,
                   std::function<void()> onPopOut);
    ~FxEditorFrame() override;

    std::function<void()> onClose, onPopOut;
    std::function<bool()> isMidiOn;
    std::function<void (bool)> onMidiToggle;

    /** Takes the editor out (for a floating window); the frame is then empty. */
    std::unique_ptr<juce::Component> releaseContent();
    juce::Component* getContent() const noexcept { return content.get(); }
    const juce::String& getTitle() const noexcept { return title; }

    /** The buttons as last laid out: MIDI, pop-out, close. */
    juce::Rectangle<float> midiButtonArea() const noexcept { return midiButton; }
    juce::Rectangle<float> popOutButtonArea() const noexcept { return popOutButton; }
    juce::Rectangle<float> closeButtonArea() const noexcept { return closeButton; }

    /** The frame's size for its content: borders of 5·s, a title bar of 30·s, content at least 80 x 60. */
    void layoutToContent();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;

private:
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void timerCallback() override;
    void layOutButtons();
    void repaintShadowArea();

    const glimmerkey::prefs::Preferences& preferences;
    const glimmerkey::prefs::ThemeStore& themes;
    juce::String title;
    std::unique_ptr<juce::Component> content;
    juce::Rectangle<float> midiButton, popOutButton, closeButton;
    int hoveredButton = 0;
    bool wasFocused = false, dragging = false;
    juce::Point<int> dragStart;
    juce::Rectangle<int> lastBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxEditorFrame)
};

/** Where an effect frame of size `frame` opens in a parent of size `parent`: the first of eight
    candidates (a cascade by slot, the four corners, three edge middles) that covers the fewest
    pixels of `obstacles`; the first that covers none wins at once. */
juce::Point<int> placeEffectFrame (int slot, juce::Point<int> frame, juce::Point<int> parent,
                                   const juce::Array<juce::Rectangle<int>>& obstacles, float scale);
