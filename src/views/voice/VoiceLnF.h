#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::views
{
/** The voice panel's look: dark gradient buttons, tab buttons (property "vsTab", the shown one
    "vsTabOn"), tick boxes, combo cards and the help bubble whose lines are styled by kind. */
class VoiceLnF : public juce::LookAndFeel_V4
{
public:
    VoiceLnF();

    /** How a help line is drawn. */
    enum class LineKind
    {
        plain,
        tip,     ///< "TIP:" lines, amber under a thin rule
        heading, ///< 3..12 capitals then " - "
        label    ///< a colon among the first 14 characters
    };
    static LineKind classify (const juce::String& line);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    /** Symbol buttons ("vsGlyph") large, others by their height (0.46 x, within 9..12.5). */
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    /** Lit in the accent while the editor (or anything in it) has the keyboard. */
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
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
    void drawLinearSlider (juce::Graphics&, int x, int y, int w, int h, float pos, float minPos, float maxPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
};

/** A small pictogram button: play, pause, speaker or muted speaker. */
class GlyphButton : public juce::Button
{
public:
    enum class Glyph
    {
        play,
        pause,
        speaker,
        muted
    };
    explicit GlyphButton (Glyph initial) : juce::Button ({}), glyph (initial) {}
    void setGlyph (Glyph g)
    {
        if (g != glyph)
        {
            glyph = g;
            repaint();
        }
    }
    Glyph getGlyph() const noexcept { return glyph; }
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    Glyph glyph;
};
} // namespace glimmerkey::views
