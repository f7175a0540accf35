/*
 * Turns the current stamp settings into a flat list of rectangles with text, a value and a
 * selected flag, and draws nothing itself. layoutStampPanel fixes the card's position and height
 * first, then passes a Builder to the layout for the collapsed bar, the Chords tab or the Patterns
 * tab, which appends items to the shared StampPanelLayout. The height is worked out apart from the
 * item positions, so a changed row size or gap has to be changed in both sums. Later, hit and find
 * search the finished list, where the order of insertion decides which item wins.
 */
#include "pianoroll/stamps/StampPanelLayout.h"

#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/stamps/ChordFamilies.h"
#include "pianoroll/stamps/StampChordChoice.h"
#include "pianoroll/stamps/StampChordModel.h"
#include "pianoroll/stamps/StampLibrary.h"
#include "pianoroll/stamps/StampState.h"
#include "uikit/UiFonts.h"

#include <algorithm>

namespace glimmerkey::pianoroll
{
namespace
{
using Kind = StampPanelItem::Kind;
using R = juce::Rectangle<float>;

float textWidth (const juce::Font& f, const juce::String& t)
{
    return f.getStringWidthFloat (t);
}

float regular (float size, const juce::String& t) { return textWidth (uikit::uiFont (size), t); }
float semi (float size, const juce::String& t) { return textWidth (uikit::uiFontSemiBold (size), t); }

// Names come out in index order at inversion 0, so a name's position in the array is also the
// chord index that layoutChords stores as the item's value.
juce::StringArray chordNames (const StampState& stamp, int family)
{
    juce::StringArray names;
    const int count = StampChordChoice::chordCount (family, stamp.customChords);
    for (int i = 0; i < count; ++i)
        names.add (StampChordChoice { family, i, 0 }.name (stamp.customChords));
    return names;
}

// The widths here feed both the real placement and the row counts behind the card's height.
// Padding changed in only one of those uses would let the two disagree about where a row breaks.
float chipWidth (const juce::String& t, float s) { return semi (13.0f, t) + 18.0f * s; }
float tabWidth (const juce::String& t, float s) { return semi (13.0f, t) + 16.0f * s; }
float createWidth (float s) { return semi (12.0f, "+ Create") + 14.0f * s; }

/** Lays chips left to right from `left`, wrapping at 348 px x scale; returns the last row's top. */
struct Flow
{
    // Callers start x equal to left, since x > left is how place knows that a row already holds
    // something. rowStep is the chip height plus the space between rows, for example 26 for chips
    // 24 high. After the last chip, y is the top of the last row, and callers measure from it to
    // find where the next section starts.
    float left, limit, x, y, rowStep, gap;
    int rows = 1;
    R place (float w, float h)
    {
        // A chip wider than the limit stays alone on its row instead of wrapping forever. The gap
        // after the last chip is not counted against the limit. stampChipRowCount applies the same
        // test and has to stay in step with it.
        if (x > left && x + w > left + limit)
        {
            x = left;
            y += rowStep;
            ++rows;
        }
        const R r (x, y, w, h);
        x += w + gap;
        return r;
    }
};

struct Builder
{
    // Held by reference, so the layout must outlive the Builder. Each add may move the items in
    // memory, so pointers from hit or find should only be taken once building is done.
    StampPanelLayout& out;
    void add (Kind k, R r, const juce::String& text = {}, int value = 0, bool selected = false)
    {
        out.items.push_back ({ k, value, r, text, selected });
    }
};

// Lays out the bar leftwards from `right`, which the caller sets to the open card's right edge, so
// collapsing keeps that edge in place unless the bar would start left of 0.
void layoutCollapsed (const RollState& state, const StampState& stamp, float right, float top, float t, Builder& b)
{
    juce::StringArray texts;
    if (stamp.panelTab == 0)
        texts = { chordFamilyName (stamp.chordFamily), currentStampChordName (stamp), stampInversionName (stamp.inversion) };
    else
        texts = { "Patterns" };
    // Each text takes its own width plus 20: 16 of padding and a 4 gap. The fixed 74 covers the
    // rest: 21 before the first chip, 6 around the divider, 18 for the preview toggle, 4 of gap,
    // 18 for the window button and 7 left over at the right.
    float width = 74.0f * t;
    for (const auto& text : texts)
        width += semi (11.0f, text) + 20.0f * t;
    const float x0 = std::max (0.0f, right - width);
    b.out.bounds = { x0, top, width, 30.0f * t };
    float x = x0 + 21.0f * t;
    const float cy = top + 15.0f * t;
    for (int i = 0; i < texts.size(); ++i)
    {
        const float w = semi (11.0f, texts[i]) + 16.0f * t;
        const R r (x, cy - 10.0f * t, w, 20.0f * t);
        // On the Chords tab the values 0, 1 and 2 mean family, chord and inversion, and the chord
        // is always shown selected. The Patterns tab has one plain label instead.
        if (stamp.panelTab == 0)
            b.add (Kind::collapsedChip, r, texts[i], i, i == 1);
        else
            b.add (Kind::label, r, texts[i]);
        x += w + 4.0f * t;
    }
    b.add (Kind::divider, { x + 1.0f * t, cy - 8.0f * t, 1.0f * t, 16.0f * t });
    x += 6.0f * t;
    b.add (Kind::previewToggle, { x, cy - 9.0f * t, 18.0f * t, 18.0f * t }, {}, 0, stamp.chordPreviewOn);
    x += 18.0f * t + 4.0f * t;
    b.add (Kind::windowButton, { x, cy - 9.0f * t, 18.0f * t, 18.0f * t }, {}, 1);
}

void layoutChords (const RollState& state, const StampState& stamp, float cx, float c, float cardBottom, float s, float g,
                   const StampPanelInputs& in, Builder& b)
{
    const float limit = 348.0f * s;
    b.add (Kind::heading, { cx, c, semi (13.0f, "Family"), 16.0f * s }, "Family");
    b.add (Kind::hint, { cx + semi (13.0f, "Family") + 8.0f * s, c, 100.0f * s, 16.0f * s }, "Ctrl+Scroll");
    Flow families { cx, limit, cx, c + 18.0f * s, 26.0f * s, 5.0f * s };
    for (int f = 0; f < StampChordChoice::familyCount; ++f)
    {
        const auto name = chordFamilyName (f);
        b.add (Kind::family, families.place (tabWidth (name, s), 24.0f * s), name, f, f == stamp.chordFamily);
    }
    const float chordHeading = families.y + 24.0f * s + g;
    b.add (Kind::heading, { cx, chordHeading, semi (13.0f, "Chord"), 16.0f * s }, "Chord");
    b.add (Kind::hint, { cx + semi (13.0f, "Chord") + 4.0f * s, chordHeading, 100.0f * s, 16.0f * s }, "Scroll");
    Flow chords { cx, limit, cx, chordHeading + 18.0f * s, 30.0f * s, 5.0f * s };
    const auto names = chordNames (stamp, stamp.chordFamily);
    for (int i = 0; i < names.size(); ++i)
        b.add (Kind::chord, chords.place (chipWidth (names[i], s), 26.0f * s), names[i], i, i == stamp.chordIndex);
    b.add (Kind::create, chords.place (createWidth (s), 26.0f * s), "+ Create");
    // Rows are reserved for the family that needs the most, so the controls below stay put when
    // the family changes. If the largest family takes 3 rows and this one takes 1, the inversion
    // heading moves down by 2 x 30 x scale.
    const int mostRows = stampPanelRowCount (stamp, s);

    const float invHeading = chords.y + (float) std::max (0, mostRows - chords.rows) * 30.0f * s + 26.0f * s + g;
    b.add (Kind::heading, { cx, invHeading, semi (13.0f, "Inversion"), 16.0f * s }, "Inversion");
    b.add (Kind::hint, { cx + semi (13.0f, "Inversion") + 8.0f * s, invHeading, 100.0f * s, 16.0f * s }, "Shift+Scroll");
    const int intervals = (int) stampChordIntervals (stamp).size();
    const char* invLabels[] = { "Root", "1st", "2nd", "3rd" };
    float x = cx;
    const float invTop = invHeading + 20.0f * s;
    // Offers one inversion per chord note, up to four: three intervals give Root, 1st and 2nd, and
    // five still stop at 3rd. An empty interval list leaves just Root.
    for (int k = 0; k <= std::min (3, std::max (0, intervals - 1)); ++k)
    {
        const bool on = k == stamp.inversion;
        // The selected chip is measured in semi-bold and the others in regular, so a new selection
        // can shift the chips to its right. Hit areas therefore have to come from a fresh layout.
        const float w = (on ? semi (12.0f, invLabels[k]) : regular (12.0f, invLabels[k])) + 14.0f * s;
        b.add (Kind::inversion, { x, invTop, w, 24.0f * s }, invLabels[k], k, on);
        x += w + 5.0f * s;
    }
    const float divider = invTop + 24.0f * s + 8.0f * s;
    b.add (Kind::divider, { cx, divider, 344.0f * s, 1.0f * s });

    float row = divider + g;
    x = cx;
    const float arpW = (stamp.arpOn ? semi (12.0f, "Arp") : regular (12.0f, "Arp")) + 16.0f * s;
    b.add (Kind::arp, { x, row, arpW, 20.0f * s }, "Arp", 0, stamp.arpOn);
    x += arpW + 4.0f * s;
    const float bassW = (stamp.bassOn ? semi (12.0f, "Bass") : regular (12.0f, "Bass")) + 16.0f * s;
    b.add (Kind::bass, { x, row, bassW, 20.0f * s }, "Bass", 0, stamp.bassOn);
    x += bassW + 4.0f * s;
    if (stamp.bassOn)
    {
        const juce::String mode = stamp.bassBelow ? "Bass below" : "Root is bass";
        b.add (Kind::bassMode, { x, row, regular (11.0f, mode) + 14.0f * s, 20.0f * s }, mode, 0, true);
    }
    // From here `next` is the top of the next optional row and moves on only when a row is added.
    // layoutStampPanel adds height under the same bassOn and arpOn conditions, so a new row needs
    // its share there too.
    float next = row + 26.0f * s;
    if (stamp.bassOn && stamp.arpOn)
    {
        const juce::String t = "Include Bass in Arp";
        b.add (Kind::bassInArp, { cx + 4.0f * s, next, (stamp.bassInArp ? semi (11.0f, t) : regular (11.0f, t)) + 16.0f * s, 20.0f * s }, t,
               0, stamp.bassInArp);
        next += 24.0f * s;
    }
    if (stamp.arpOn)
    {
        const float L = std::max (std::max (regular (11.0f, "Gate"), regular (11.0f, "Rate")) + 6.0f * s, 32.0f * s);
        // `at` is taken by reference, so each call moves the caller's x past the chip and a 3 x
        // scale gap. That lets two groups share one row.
        const auto chip = [&] (Kind k, float& at, float top, const juce::String& t, int value, bool on) {
            const float w = (on ? semi (11.0f, t) : regular (11.0f, t)) + 10.0f * s;
            b.add (k, { at, top, w, 22.0f * s }, t, value, on);
            at += w + 3.0f * s;
        };
        b.add (Kind::label, { cx, next, L, 22.0f * s }, "Rate");
        float ax = cx + L + 2.0f * s;
        const char* rates[] = { "1/4", "1/8", "1/16", "1/32" };
        for (int i = 0; i < 4; ++i)
            chip (Kind::rate, ax, next, rates[i], i + 2, stamp.arpRate == i + 2);
        ax += 8.0f * s;
        const float octW = regular (11.0f, "Oct") + 4.0f * s;
        b.add (Kind::label, { ax, next, octW, 22.0f * s }, "Oct");
        ax += octW;
        for (int o = 1; o <= 4; ++o)
            chip (Kind::octave, ax, next, juce::String (o), o, stamp.arpOctaves == o);
        next += 26.0f * s;
        ax = cx;
        const char* timings[] = { "Norm", "Dot", "Trip" };
        for (int i = 0; i < 3; ++i)
            chip (Kind::timing, ax, next, timings[i], i, stamp.arpTiming == i);
        ax += 6.0f * s;
        const char* directions[] = { "Up", "Dn", "UD", "DU", "Conv", "Rnd" };
        for (int i = 0; i < 6; ++i)
            chip (Kind::direction, ax, next, directions[i], i, stamp.arpPattern == i);
        next += 26.0f * s;
        b.add (Kind::label, { cx, next, L, 22.0f * s }, "Gate");
        // Sized for the widest text, "100%", so the slider keeps its width while the value
        // changes. At scale 1 with L = 32 and V = 34 the slider is 344 - 34 - 4 - 34 = 272 wide,
        // and the value box ends exactly at the content's right edge.
        const float V = std::max (semi (12.0f, "100%") + 6.0f * s, 34.0f * s);
        const R slider (cx + L + 2.0f * s, next, std::max (344.0f * s - (2.0f * s + L) - 4.0f * s - V, 20.0f * s), 22.0f * s);
        b.add (Kind::gate, slider, {}, 0, true);
        b.add (Kind::gateValue, { slider.getRight() + 4.0f * s, next, V, 22.0f * s },
               juce::String ((int) (juce::jlimit (0.05, 1.0, stamp.arpGate) * 100.0)) + "%");
    }

    // This row is measured up from the card's bottom, not down from `next`, so only the height
    // reserved in layoutStampPanel keeps the rows above clear of it.
    const float bottomTop = cardBottom - 18.0f * s - 22.0f * s;
    b.add (Kind::divider, { cx, bottomTop - 6.0f * s, 344.0f * s, 1.0f * s }, {}, 1);
    const float holdW = regular (11.0f, "Hold to hear") + 8.0f * s;
    b.add (Kind::label, { cx, bottomTop, holdW, 22.0f * s }, "Hold to hear");
    const juce::String keyText = stamp.auditionKeyCapture ? juce::String ("Press a key...") : in.auditionKeyText;
    const R keyChip (cx + holdW, bottomTop, semi (11.5f, keyText) + 18.0f * s, 22.0f * s);
    b.add (Kind::auditionKey, keyChip, keyText, 0, stamp.auditionKeyCapture);
    float used = keyChip.getRight();
    if (! stamp.auditionKeyCapture && in.auditionKeyStored)
    {
        const R reset (keyChip.getRight() + 6.0f * s, bottomTop, regular (10.5f, "Reset") + 10.0f * s, 22.0f * s);
        b.add (Kind::auditionReset, reset, "Reset");
        used = reset.getRight();
    }
    const float right = cx + 344.0f * s;
    // Space left between the key chip, or Reset when it is shown, and the right edge. A long key
    // name can use it up, and then the toggle drops its label and stays a bare square.
    const float room = right - used - 10.0f * s;
    const float button = 18.0f * s;
    R toggle (right - button, bottomTop + 11.0f * s - button / 2.0f, button, button);
    const juce::String label = stamp.chordPreviewOn ? "CHORD PREVIEW" : "PREVIEW OFF";
    const float labelW = semi (9.0f, label) + 1.0f;
    if (room >= labelW + 18.0f * s + 3.0f * s)
        toggle = toggle.withLeft (toggle.getX() - 3.0f * s - labelW);
    b.add (Kind::previewToggle, toggle, room >= labelW + 21.0f * s ? label : juce::String(), 0, stamp.chordPreviewOn);
}

void layoutPatterns (const RollState& state, const StampState& stamp, float lx, float ly, float lw, float lh, float s, Builder& b)
{
    const auto& library = StampLibrary::instance();
    b.add (Kind::search, { lx, ly, lw, 24.0f * s });
    float listTop = ly + 30.0f * s;
    if (! library.tags.isEmpty())
    {
        Flow tags { lx, lw, lx, listTop, 27.0f * s, 5.0f * s };
        const auto chip = [&] (Kind k, const juce::String& t, int value, bool on) {
            const float w = (on ? semi (12.0f, t) : regular (12.0f, t)) + 16.0f * s;
            // A chip wraps when its right end would pass the content's right edge.
            if (tags.x > lx && tags.x + w > lx + lw)
            {
                tags.x = lx;
                tags.y += tags.rowStep;
            }
            b.add (k, { tags.x, tags.y, w, 24.0f * s }, t, value, on);
            tags.x += w + tags.gap;
        };
        chip (Kind::tagAll, "All", 0, stamp.patternTagFilter.isEmpty());
        // The isNotEmpty test keeps a blank tag from lighting up together with All, which is
        // selected when the filter is empty.
        for (int i = 0; i < library.tags.size(); ++i)
            chip (Kind::tag, library.tags[i], i, library.tags[i].equalsIgnoreCase (stamp.patternTagFilter) && stamp.patternTagFilter.isNotEmpty());
        listTop = tags.y + 24.0f * s + 8.0f * s;
    }
    const float bottom = ly + lh;
    // The folder's two buttons stay even without a pattern to show: an empty library is exactly
    // when the user needs the folder (to drop pattern files in) and a rescan.
    const auto addButtons = [&] {
        const float bw = (0.85f * lw - 6.0f * s) / 2.0f;
        const float bx = lx + 0.15f * lw / 2.0f;
        const float by = bottom - 40.0f * s + 4.0f * s;
        b.add (Kind::openFolder, { bx, by, bw, 28.0f * s }, "Open Folder");
        b.add (Kind::rescan, { bx + bw + 6.0f * s, by, bw, 28.0f * s }, "Rescan");
    };
    const auto results = library.search (stamp.patternSearch, stamp.patternTagFilter);
    if (results.empty())
    {
        b.add (Kind::emptyList, { lx, listTop + 20.0f * s, lw, 20.0f * s }, "No patterns yet");
        b.add (Kind::emptyList, { lx, listTop + 42.0f * s, lw, 16.0f * s }, stampPatternSaveHint, 1);
        addButtons();
        return;
    }
    // The 58 x scale kept free below the list holds the hint line and the two folder buttons, both
    // placed up from `bottom`.
    const float hv = std::max (0.0f, bottom - listTop - 58.0f * s);
    const float cw = (lw - 8.0f * s) / 2.0f;
    // Two cards share a row and an odd last card still takes a full one: 5 results make (5 + 1) /
    // 2 = 3 rows, or 384 at scale 1. The 128 step is a 120 high card plus an 8 gap.
    const float content = 128.0f * s * (float) (((int) results.size() + 1) / 2);
    // Clamped for this layout only; the stored listOffset is left as it is. An offset left over
    // from a longer result list therefore still shows the last rows instead of blank space.
    const float scroll = juce::jlimit (0.0f, std::max (0.0f, content - hv), stamp.listOffset);
    b.out.listBand = { lx, listTop, lw, hv };
    b.out.listContentHeight = content;
    for (size_t i = 0; i < results.size(); ++i)
    {
        const int column = (int) i % 2, rowIndex = (int) i / 2;
        const R card (lx + (cw + 8.0f * s) * (float) column, listTop + 128.0f * s * (float) rowIndex - scroll, cw, 120.0f * s);
        // Cards wholly outside the band are left out, so find returns null for them. A card that
        // crosses the band's edge keeps its full bounds, which is why hit also checks listBand.
        if (card.getBottom() < listTop || card.getY() > listTop + hv)
            continue;
        // The value is the index into library.stamps, not the position among the results, so it
        // still names the same pattern when the search or tag changes.
        b.add (Kind::card, card, library.stamps[(size_t) results[i]].name, results[i], results[i] == stamp.selectedPattern);
    }
    if (content > hv && content > 0.0f)
    {
        // The thumb's share of the band equals the band's share of the content, but never under 20
        // x scale. With a band of 200 and content of 384 it is about 104 high, and a full scroll
        // of 184 moves it down the remaining 96.
        const float thumb = std::max (hv * hv / content, 20.0f * s);
        const float top = listTop + (hv - thumb) * scroll / std::max (1.0f, content - hv);
        b.add (Kind::scrollbar, { lx + lw - 3.0f * s, top, 3.0f * s, thumb });
    }
    b.add (Kind::listHint, { lx, bottom - 40.0f * s - 13.0f * s, lw, 12.0f * s },
           stampPatternListHint);
    addButtons();
}
} // namespace

const StampPanelItem* StampPanelLayout::hit (juce::Point<float> p) const noexcept
{
    // Searches backwards so that items added later win where bounds overlap, as with the window
    // button lying over the header.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        // Relies on the order of the Kind enum: heading and every kind declared after it ignore
        // the pointer. Where a new kind is inserted decides whether it can be clicked.
        if (it->kind >= Kind::heading || ! it->bounds.contains (p))
            continue;
        if (it->kind == Kind::card && ! listBand.contains (p))
            continue;
        return &*it;
    }
    return nullptr;
}

const StampPanelItem* StampPanelLayout::find (Kind kind, int value) const noexcept
{
    for (const auto& item : items)
        if (item.kind == kind && item.value == value)
            return &item;
    return nullptr;
}

// Counts rows without placing anything, using the wrapping rule of Flow::place. At scale 1 with
// gap 5, widths 170, 170 and 100 give 2 rows: 175 + 170 = 345 fits in 348, then 350 + 100 does
// not. An empty list still counts as one row.
int stampChipRowCount (const std::vector<float>& widths, float gap, float scale)
{
    const float limit = 348.0f * scale;
    int rows = 1;
    float sum = 0.0f;
    for (float w : widths)
    {
        if (sum > 0.0f && sum + w > limit)
        {
            ++rows;
            sum = 0.0f;
        }
        sum += w + gap;
    }
    return rows;
}

int stampPanelRowCount (const StampState& stamp, float s)
{
    int most = 1;
    for (int f = 0; f < StampChordChoice::familyCount; ++f)
    {
        std::vector<float> widths;
        for (const auto& name : chordNames (stamp, f))
            widths.push_back (chipWidth (name, s));
        // The create chip follows the chords in the same flow, so it can open a row of its own and
        // has to be counted.
        widths.push_back (createWidth (s));
        most = std::max (most, stampChipRowCount (widths, 5.0f * s, s));
    }
    return most;
}

StampPanelLayout layoutStampPanel (const RollState& state, const StampState& stamp, const StampPanelInputs& in)
{
    StampPanelLayout out;
    // With another tool active the layout comes back without items, so hit and find return null.
    if (state.tool.tool != toolStamp)
        return out;
    Builder b { out };
    const float s = in.scale;
    out.scale = s;
    // The section gap jumps rather than growing evenly: it is 6 at scale 1 and 7.2 at 1.2, but 15
    // at 1.5.
    const float g = s > 1.2f ? 10.0f * s : 6.0f * s;
    const float W = 380.0f * s;
    const auto host = in.hostArea;
    // The inner max keeps the upper limit from falling below the lower one when the host is
    // narrower than the card, as jlimit requires. With a roll and host 1000 wide, scale 1 and no
    // offset, x is 1000 - 380 - 52 = 568.
    const float x = juce::jlimit (0.0f, std::max (0.0f, host.getRight() - W), in.rollWidth - W - 52.0f * s + stamp.panelOffsetX);
    const float y = juce::jlimit (host.getY(), std::max (host.getY(), in.rollHeight - 80.0f * s),
                                  in.gridTop + 6.0f * s + stamp.panelOffsetY);
    out.collapsed = in.collapsed;
    if (in.collapsed)
    {
        layoutCollapsed (state, stamp, x + W, y, s, b);
        return out;
    }
    float height = 0.0f;
    if (stamp.panelTab == 1)
    {
        // The card ends above the hint strip: the strip and the snap pills are drawn over what
        // lies under them, and the card's Open Folder and Rescan sit at its foot.
        const float bottom = in.roomBottom > 0.0f ? std::min (in.rollHeight, in.roomBottom) : in.rollHeight;
        // Within the limits the card ends 6 x scale above `bottom`. In a low window the 180
        // minimum wins and the card reaches further down.
        height = 48.0f * s + g + juce::jlimit (180.0f * s, 440.0f * s, bottom - y - (48.0f * s + g) - 6.0f * s);
    }
    else
    {
        std::vector<float> familyWidths;
        for (int f = 0; f < StampChordChoice::familyCount; ++f)
            familyWidths.push_back (tabWidth (chordFamilyName (f), s));
        const int F = stampChipRowCount (familyWidths, 5.0f * s, s);
        // Adds up what layoutChords places. At scale 1 with one family row, one chord row and no
        // arp, it is 222 + 18 + 26 + 30 = 296.
        height = 222.0f * s + 3.0f * g + 26.0f * s * (float) F + 30.0f * s * (float) stampPanelRowCount (stamp, s);
        if (stamp.arpOn)
            height += 104.0f * s + (stamp.bassOn ? 28.0f * s : 0.0f);
    }
    out.bounds = { x, y, W, height };
    b.add (Kind::header, { x, y, W, 18.0f * s });
    b.add (Kind::tab, { x + 18.0f * s, y + 18.0f * s, 170.0f * s, 24.0f * s }, "Chords", 0, stamp.panelTab == 0);
    b.add (Kind::tab, { x + 18.0f * s + 174.0f * s, y + 18.0f * s, 170.0f * s, 24.0f * s }, "Patterns", 1, stamp.panelTab == 1);
    b.add (Kind::windowButton, { x + W - 26.0f * s, y + 2.0f * s, 16.0f * s, 16.0f * s }, {}, 0);
    const float c = y + 42.0f * s + g + 4.0f * s;
    const float cx = x + 18.0f * s;
    if (stamp.panelTab == 1)
        layoutPatterns (state, stamp, cx, c, 344.0f * s, y + height - c - 10.0f * s, s, b);
    else
        layoutChords (state, stamp, cx, c, y + height, s, g, in, b);
    return out;
}
} // namespace glimmerkey::pianoroll
