#pragma once

#include "uikit/MenuFitLookAndFeel.h"

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::views
{
/** The voice panel's look: dark gradient buttons, tab buttons (property "vsTab", the shown one
    "vsTabOn"), tick boxes, combo cards, a thin linear slider and the help bubble whose lines are
    styled by kind. Colours the overrides draw in the accent of the skin it was given are read at
    each paint; the colour table keeps the accent of the moment it was built. */
class VoiceLnF : public glimmerkey::uikit::MenuFitLookAndFeel
{
public:
    explicit VoiceLnF (const prefs::ThemeStore& skin);

    /** The skin's accent now. */
    juce::Colour accent() const;

    /** The panel's layout scale; only the help bubble's metrics follow it. */
    float scale = 1.0f;

    /** How a help line is drawn. */
    enum class LineKind
    {
        plain,
        label,   ///< a colon among the first 14 characters
        tip,     ///< "TIP:" lines, amber under a thin rule
        heading  ///< a word of 3..12 capitals, then " - "
    };
    static LineKind classify (const juce::String& line);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& background, bool highlighted,
                               bool down) override;
    /** Symbol buttons ("vsGlyph") large, others by their height (0.46 x, within 9..12.5). */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    /** Lit in the accent while the editor (or anything in it) has the keyboard. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    static void paintTextEditorOutline (juce::Graphics&, int width, int height, bool focused, juce::Colour accent);
    juce::Font getPopupMenuFont() override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    /** The label's own size, at most 13, in the panel's face. */
    juce::Font getLabelFont (juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked, bool enabled,
                      bool highlighted, bool down) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int bx, int by, int bw, int bh,
                       juce::ComboBox&) override;
    /** The combo box's card and chevron: `focused` lights the card's edge in `accent`, `hovered`
        the card and the chevron; the chevron is otherwise drawn in `arrow`. */
    static void paintComboBox (juce::Graphics&, int width, int height, bool focused, bool hovered, juce::Colour arrow,
                               juce::Colour accent);
    void drawLinearSlider (juce::Graphics&, int x, int y, int w, int h, float pos, float minPos, float maxPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> pointer,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    void drawTabBackground (juce::Graphics&, juce::Button&, bool highlighted);

    const prefs::ThemeStore& themes;
};

/** A small pictogram button: play, pause, speaker or struck-through speaker, on a card. The glyph
    is drawn in the button's text colour. */
class GlyphButton : public juce::TextButton
{
public:
    /** Glyph numbers; any number past `speaker` but `folder` draws the struck-through speaker. */
    enum Glyph : int
    {
        play = 0,
        pause = 1,
        speaker = 2,
        muted = 3,
        folder = 4
    };
    explicit GlyphButton (int initial = play) : glyph (initial) {}
    /** Repaints only when the glyph changes. */
    void setGlyph (int g)
    {
        if (g != glyph)
        {
            glyph = g;
            repaint();
        }
    }
    int getGlyph() const noexcept { return glyph; }
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    int glyph;
};
} // namespace glimmerkey::views
