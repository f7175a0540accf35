/*
 * Builds a settings page as a flat list of items, from the top down. RowWriter keeps a cursor y;
 * its row methods append items at the cursor with their bounds, text and press action, then move y
 * past what they added, so the order of calls is the order on the page. Metrics supplies the
 * heights, and a pair of flags carries the spacing from one row to the next. Nothing is drawn
 * here.
 */
#include "pianoroll/panels/PreferenceRowKit.h"

#include "uikit/UiFonts.h"

#include <cmath>

namespace glimmerkey::pianoroll::prefrows
{
// A row height is the larger of the text plus padding and a scaled minimum, so a tall font makes
// the row higher instead of being cut. If the row font measures 17 at scale 1, row is max (4 + 17,
// 16) = 21. thin stays at 1 or more, so the separator keeps a full pixel at scale 0.75.
Metrics::Metrics (float scale) : s (scale)
{
    const auto h = [] (juce::Font f) { return f.getHeight(); };
    title = juce::jmax (4.0f * s + h (uikit::uiFontSemiBold (21.0f)), 24.0f * s);
    heading = juce::jmax (5.0f * s + h (uikit::uiFontSemiBold (13.5f)), 18.0f * s);
    row = juce::jmax (4.0f * s + h (uikit::uiFontSemiBold (14.0f)), 16.0f * s);
    hintLine = juce::jmax (4.0f * s + h (uikit::uiFont (12.0f)), 14.0f * s);
    footerLine = juce::jmax (3.0f * s + h (uikit::uiFont (10.0f)), 12.0f * s);
    segment = juce::jmax (12.0f * s + h (uikit::uiFontSemiBold (13.0f)), 26.0f * s);
    tab = juce::jmax (8.0f * s + h (uikit::uiFontSemiBold (14.0f)), 22.0f * s);
    box = juce::jmax (0.85f * h (uikit::uiFontSemiBold (14.0f)), 13.0f * s);
    // Half the knob's height: slider makes the track two of these high and insets it by one at
    // both ends.
    knob = juce::jmax (0.6f * h (uikit::uiFont (12.0f)), 7.0f * s);
    thin = juce::jmax (s, 1.0f);
}

// Breaks greedily at spaces. The result has at least one entry, even for an empty text, so a hint
// takes up a line in either case.
juce::StringArray wrapHint (const juce::String& text, float width, float scale)
{
    const auto font = uikit::uiFont (12.0f);
    juce::StringArray lines;
    juce::String line;
    // Words keep their spaces ("Never: the view stays put.  Leaves view: ..." keeps its two).
    juce::StringArray words;
    // The text is split at each single space, so two spaces in a row yield an empty word, which
    // puts the second space back when the line is joined.
    words.addTokens (text, " ", "");
    for (const auto& word : words)
    {
        const auto candidate = line.isEmpty() ? word : line + " " + word;
        // Trailing spaces do not count towards the width. The isNotEmpty test gives a word wider
        // than the line a line of its own, uncut, with no empty line ahead of it.
        if (line.isNotEmpty() && font.getStringWidthFloat (candidate.trimEnd()) > width)
        {
            lines.add (line.trimEnd());
            line = word;
        }
        else
            line = candidate;
    }
    // A remainder of spaces alone makes no extra line unless it would be the first.
    if (line.trim().isNotEmpty() || lines.isEmpty())
        lines.add (line.trimEnd());
    return lines;
}

// The frame and the item list are kept by reference and must outlive the writer. Items already in
// the list stay, and new ones go behind them.
RowWriter::RowWriter (const PrefsLayout& f, float topEdge, std::vector<PrefsItem>& out)
    : frame (f), m (f.s), top (topEdge), y (topEdge), items (out)
{
}

// The reference points into the vector and holds only until the next add, which may move the
// storage. Callers therefore finish one item before adding another.
PrefsItem& RowWriter::add (PrefsItem::Kind kind, juce::Rectangle<float> bounds)
{
    PrefsItem item;
    item.kind = kind;
    item.bounds = bounds;
    items.push_back (std::move (item));
    return items.back();
}

// Adds the gap between rows, except under a heading, after a row that has already left its own, or
// at the very top. Both flags are spent here, as they speak for one row only.
void RowWriter::gapBeforeRow()
{
    if (! afterHeading && ! gapTaken && y > top)
        y += 9.0f * m.s;
    afterHeading = gapTaken = false;
}

// The first section starts flush with the top edge, later ones 12 px further down at scale 1. On
// top of the 9 px a choice leaves below itself, the distance comes to 21.
void RowWriter::heading (const juce::String& text)
{
    if (! firstHeading)
        y += 12.0f * m.s;
    firstHeading = false;
    auto& item = add (PrefsItem::Kind::heading, { frame.contentX, y, frame.contentWidth, m.heading });
    item.text = text;
    y += m.heading + 7.0f * m.s;
    afterHeading = true;
    gapTaken = false;
}

// Wraps first, since the line count sets both the item's height and how far the cursor moves.
void RowWriter::hint (const juce::String& text, float x, float width)
{
    const auto lines = wrapHint (text, width, m.s);
    auto& item = add (PrefsItem::Kind::hint, { x, y, width, m.hintLine * (float) lines.size() });
    item.text = lines.joinIntoString ("\n");
    y += m.hintLine * (float) lines.size();
}

void RowWriter::toggle (const juce::String& label, const juce::String& suffix, const juce::String& hintText, bool on, juce::Colour colour,
                        Action press)
{
    gapBeforeRow();
    auto& item = add (PrefsItem::Kind::toggle, { frame.contentX, y, frame.contentWidth, m.row });
    item.text = label;
    item.suffix = suffix;
    item.on = on;
    item.colour = colour;
    item.press = std::move (press);
    y += m.row + 1.0f * m.s;
    // The hint lines up with the space right of the check box: with a box 13 wide at scale 1 it
    // starts 13 + 9 = 22 in. The minimum of 10 px keeps the width positive on a very narrow page.
    const float labelX = frame.contentX + m.box + 9.0f * m.s;
    hint (hintText, labelX, juce::jmax (frame.contentWidth - m.box - 9.0f * m.s, 10.0f * m.s));
}

void RowWriter::bar (const juce::StringArray& options, float width, bool small, int selected,
                     std::function<void (const RollContext&, int)> press)
{
    const int n = options.size();
    // Four options across a content width of 360 with width 0 get 90 each. The list must not be
    // empty then, as n is the divisor.
    const float w = width > 0.0f ? width : frame.contentWidth / (float) n;
    add (PrefsItem::Kind::barShadow, { frame.contentX, y, w * (float) n, m.segment });
    for (int i = 0; i < n; ++i)
    {
        auto& item = add (PrefsItem::Kind::segment, { frame.contentX + w * (float) i, y, w, m.segment });
        item.text = options[i];
        item.on = i == selected;
        item.first = i == 0;
        item.last = i == n - 1;
        item.small = small;
        item.fontSize = small ? 11.0f : 13.0f;
        // Each segment gets its own copy of press with its index bound, so the items do not depend
        // on the writer. An empty press leaves the segment without an action.
        if (press)
            item.press = [press, i] (const RollContext& c) { press (c, i); };
    }
    y += m.segment;
}

// Leaves its gap below itself and sets gapTaken, so that the next row does not add a second one.
// The option width is rounded down: 310 over 4 options gives 77 each and a bar of 308.
void RowWriter::choice (const juce::String& label, const juce::StringArray& options, int selected,
                        std::function<void (const RollContext&, int)> press)
{
    gapBeforeRow();
    auto& item = add (PrefsItem::Kind::label, { frame.contentX, y, frame.contentWidth, m.hintLine });
    item.text = label;
    y += m.hintLine + 1.0f * m.s;
    bar (options, std::floor (frame.contentWidth / (float) options.size()), false, selected, std::move (press));
    y += 9.0f * m.s;
    gapTaken = true;
}

// Adds its gap without asking gapBeforeRow, so it keeps that distance even under a heading, and
// clears the flags so the next row is spaced as usual.
void RowWriter::captionBar (const juce::String& caption, const juce::String& hintText, const juce::StringArray& options, int selected,
                            std::function<void (const RollContext&, int)> press)
{
    afterHeading = gapTaken = false;
    y += 9.0f * m.s;
    auto& item = add (PrefsItem::Kind::caption, { frame.contentX, y, frame.contentWidth, m.row });
    item.text = caption;
    y += m.row + 1.0f * m.s;
    hint (hintText, frame.contentX, frame.contentWidth);
    y += 1.0f * m.s;
    bar (options, 0.0f, true, selected, std::move (press));
}

void RowWriter::rightClick (const juce::String& label, const juce::String& hintText, int mode,
                            std::function<void (const RollContext&, int)> press)
{
    gapBeforeRow();
    // The two segments sit at the right edge and the caption gets the rest. A content width of 300
    // at scale 1 gives 0.32 * 300 = 96 each and leaves 108; from about 369 on, the limit of 118
    // holds.
    const float sw = juce::jmin (0.32f * frame.contentWidth, 118.0f * m.s);
    const float rh = juce::jmax (m.row, m.segment);
    auto& caption = add (PrefsItem::Kind::caption, { frame.contentX, y, frame.contentWidth - 2.0f * sw, rh });
    caption.text = label;
    const char* names[] = { "MENU", "QUICK DELETE" };
    for (int i = 0; i < 2; ++i)
    {
        auto& item = add (PrefsItem::Kind::segment,
                          { frame.contentX + frame.contentWidth - (float) (2 - i) * sw, y + (rh - m.segment) / 2.0f, sw, m.segment });
        item.text = names[i];
        item.on = mode == i;
        item.first = i == 0;
        item.last = i == 1;
        item.press = [press, i] (const RollContext& c) { press (c, i); };
    }
    y += rh + 1.0f * m.s;
    hint (hintText, frame.contentX, frame.contentWidth);
}

// The item gets no press action, only the index of its setting, the track and the knob's position.
// The bounds passed to add cover the heading line and are replaced below.
void RowWriter::slider (int index, const juce::String& label, float value, int decimals)
{
    afterHeading = gapTaken = false;
    y += 12.0f * m.s;
    auto& item = add (PrefsItem::Kind::slider, { frame.contentX, y, frame.contentWidth, m.heading });
    item.text = label;
    item.suffix = juce::String (value, decimals) + "x";
    item.slider = index;
    item.position = preferencesmodal::sliderPosition (index, value);
    y += m.heading + 7.0f * m.s;
    const float k = m.knob;
    item.track = { frame.contentX + k, y, juce::jmax (frame.contentWidth - 2.0f * k, 1.0f), 2.0f * k };
    // A press anywhere across the slider's height (and a little around it) takes the knob.
    item.bounds = { frame.contentX, y - 2.0f * m.s, frame.contentWidth, 2.0f * k + 4.0f * m.s };
    // Moves past the track and leaves one hint line of room beneath it.
    y += 2.0f * k + 2.0f * m.s + m.hintLine;
}

void RowWriter::usage (bool on, const juce::String& note, const juce::String& address, Action pressRow, Action pressLink)
{
    gapBeforeRow();
    auto& row = add (PrefsItem::Kind::toggle, { frame.contentX, y, frame.contentWidth, m.row });
    row.text = "Share Basic Usage Data";
    row.on = on;
    row.press = std::move (pressRow);
    y += 1.0f * m.s + m.row;
    const float labelX = frame.contentX + m.box + 9.0f * m.s;
    const float labelW = juce::jmax (frame.contentWidth - m.box - 9.0f * m.s, 10.0f * m.s);
    auto& text = add (PrefsItem::Kind::text, { labelX, y, labelW, m.hintLine });
    text.text = note;
    text.colour = juce::Colour (0xff94a3b8);
    y += m.hintLine;
    // No wider than its text, so the rest of the line does not belong to the link.
    const float w = juce::jmin (uikit::uiFont (12.0f).getStringWidthFloat (address), labelW);
    auto& linkItem = add (PrefsItem::Kind::link, { labelX, y, w, m.hintLine });
    linkItem.text = address;
    linkItem.underlined = true;
    linkItem.fontSize = 12.0f;
    linkItem.press = std::move (pressLink);
    y += m.hintLine;
}

void RowWriter::link (const juce::String& text, Action press)
{
    gapBeforeRow();
    const float w = juce::jmin (uikit::uiFont (11.0f).getStringWidthFloat (text) + 4.0f * m.s, frame.contentWidth);
    auto& item = add (PrefsItem::Kind::link, { frame.contentX, y, w, m.hintLine });
    item.text = text;
    item.fontSize = 11.0f;
    item.press = std::move (press);
    y += m.hintLine;
}

// Asks for no row gap, since the separator brings its own space above and below.
void RowWriter::footer (const juce::String& version)
{
    y += 12.0f * m.s;
    add (PrefsItem::Kind::separator, { frame.contentX, y, frame.contentWidth, m.thin });
    y += m.thin + 9.0f * m.s;
    auto& item = add (PrefsItem::Kind::text, { frame.contentX, y, frame.contentWidth, m.footerLine });
    item.text = version;
    item.fontSize = 10.0f;
    item.colour = juce::Colour (0xff475569);
    y += m.footerLine;
}
} // namespace glimmerkey::pianoroll::prefrows
