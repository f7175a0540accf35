#pragma once

#include "voice/triggers/TriggerTeacher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::views
{
/** The trigger tab's card: the teaching header or the last live decision, the eight pad slots
    (with "+" and "+ REJECT"), the capture button with its pulsing ring, and the take strip of the
    selected pad coloured by how well each take agrees with the others. Clicks select a pad, add
    one, re-do a take (left) or play a take (right). Paints from the teacher it is given. */
class TriggerCard : public juce::Component
{
public:
    /** Paints in the skin `themes` holds, which outlives the card. */
    TriggerCard (voice::TriggerTeacher& teacher, const prefs::ThemeStore& themes);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    /** A pointing hand over what a click acts on: a pad, "+" or "+ REJECT". */
    void mouseMove (const juce::MouseEvent& e) override;

    /** Advances the pulse (0.21 per timer tick) and the fired pad's flash, repainting only what
        they light: the capture ring and the selected pad while the pulse shows, the fired pad
        while it fades. */
    void advance();
    void flashPad (int pad);

    juce::TextButton capture;
    /** Master switch state, status text (two lines) and a line drawn under the card (the vowel
        span on the guided setup's VOWELS stage; empty: none). */
    bool triggersOn = false;
    juce::String status, spanLine;

    std::function<void()> onPadsChanged;
    std::function<void (int take)> onAuditionTake;

    /** Where the card draws, in its own coordinates: the panel's layout lays the tab out and the
        pad editors stand over the card between these areas. */
    struct Areas
    {
        /** The pad grid's cells, in rows of four (the cells past the grid are empty). */
        std::array<juce::Rectangle<int>, 8> cells {};
        /** The teaching or status line, the takes card with its capture button and take pads, and
            the sample card. */
        juce::Rectangle<int> title, takesCard, capture, takePads, sampleCard;
        /** How far the pulse's repaint reaches past the capture button and the selected pad. */
        int pulseReach = 6;
    };
    void setAreas (const Areas& a);

    const std::array<juce::Rectangle<int>, 8>& padRects() const noexcept { return areas.cells; }
    /** The takes card ("how it hears"), the first of the two settings areas. */
    juce::Rectangle<int> takesCardArea() const noexcept { return areas.takesCard; }
    /** Where the vowel span line is drawn: the title's right half. */
    juce::Rectangle<int> spanLineArea() const { return areas.title.withTrimmedLeft (areas.title.getWidth() / 2).reduced (4, 0); }
    const std::array<juce::Rectangle<int>, 12>& takeRects() const noexcept { return takes; }
    /** Where the selected pad's take count ("n/12") stands, right of its take pads. */
    juce::Rectangle<int> takeCountArea() const noexcept { return takeCount; }
    juce::Rectangle<int> addRect() const noexcept { return addSlot; }
    juce::Rectangle<int> addRejectRect() const noexcept { return addRejectSlot; }

private:
    void paintPads (juce::Graphics& g);
    void paintTakes (juce::Graphics& g);

    voice::TriggerTeacher& teacher;
    const prefs::ThemeStore& themes;
    Areas areas;
    std::array<juce::Rectangle<int>, 12> takes {};
    juce::Rectangle<int> takeCount;
    juce::Rectangle<int> addSlot, addRejectSlot;
    float phase = 0.0f;
    int flashing = -1, flash = 0;
};
} // namespace glimmerkey::views
