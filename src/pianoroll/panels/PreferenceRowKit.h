#pragma once

#include "pianoroll/panels/PreferencesModal.h"

namespace glimmerkey::pianoroll::prefrows
{
/** The modal's sizes at a UI scale: the row kinds' heights from their fonts. */
struct Metrics
{
    explicit Metrics (float scale);
    float s, title, heading, row, hintLine, footerLine, segment, tab, box, knob, thin;
};

/** Lays the row kinds out one under another from a top edge, appending what each draws and the
    controls it offers. Rows of a section are 9 apart; a heading ends the gap before its first row. */
class RowWriter
{
public:
    using Action = std::function<void (const RollContext&)>;

    RowWriter (const PrefsLayout& frame, float top, std::vector<PrefsItem>& items);

    void heading (const juce::String& text);
    void toggle (const juce::String& label, const juce::String& suffix, const juce::String& hint, bool on, juce::Colour colour, Action press);
    /** A grey label over a bar of options; `selected` -1 selects none. */
    void choice (const juce::String& label, const juce::StringArray& options, int selected, std::function<void (const RollContext&, int)> press);
    /** A white caption, its hint, then a bar of equal options in small text. */
    void captionBar (const juce::String& caption, const juce::String& hint, const juce::StringArray& options, int selected,
                     std::function<void (const RollContext&, int)> press);
    /** A bar of options straight under the last row: `width` each (0: equal parts), `small` text. */
    void bar (const juce::StringArray& options, float width, bool small, int selected, std::function<void (const RollContext&, int)> press);
    void rightClick (const juce::String& label, const juce::String& hint, int mode, std::function<void (const RollContext&, int)> press);
    void slider (int index, const juce::String& label, float value, int decimals);
    /** The usage row: its check box, its note and the privacy link under it. */
    void usage (bool on, const juce::String& note, const juce::String& address, Action pressRow, Action pressLink);
    void link (const juce::String& text, Action press);
    void footer (const juce::String& version);

    /** The height used from the top edge. */
    float used() const noexcept { return y - top; }

private:
    void gapBeforeRow();
    void hint (const juce::String& text, float x, float width);
    PrefsItem& add (PrefsItem::Kind kind, juce::Rectangle<float> bounds);

    const PrefsLayout& frame;
    const Metrics m;
    float top, y;
    bool firstHeading = true, afterHeading = false, gapTaken = false;
    std::vector<PrefsItem>& items;
};

/** The lines of a hint wrapped to a width in the hint font. */
juce::StringArray wrapHint (const juce::String& text, float width, float scale);
} // namespace glimmerkey::pianoroll::prefrows
