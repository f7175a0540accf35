#pragma once


#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace glimmerkey::pianoroll
{
struct RollState;
struct StampState;

/** One element of the stamp panel: where it lies, what a press on it does and how it shows. The
    painter draws these and the press handling hits the same rectangles, so a press finds exactly
    what is on screen. */
struct StampPanelItem
{
    enum class Kind
    {
        windowButton, collapsedChip, previewToggle, tab, header,
        family, chord, create, inversion, arp, bass, bassMode, bassInArp, rate, octave, timing, direction, gate,
        auditionKey, auditionReset,
        search, tagAll, tag, card, openFolder, rescan,
        // Drawn only:
        heading, hint, divider, label, gateValue, emptyList, listHint, scrollbar,
    };
    Kind kind;
    int value = 0;
    juce::Rectangle<float> bounds;
    juce::String text;
    bool selected = false;
};

/** How the Patterns tab tells the user to make a pattern. The Stamp tool's own right press
    erases (the panel shows only with that tool), so the note menu's "Save as Pattern..." is
    named with the tool whose right click opens it. */
inline constexpr const char* stampPatternSaveHint = "Pencil: select notes > Right Click > Save as Pattern";
inline constexpr const char* stampPatternListHint = "Pencil: Right Click notes > Save as Pattern  |  Drop .gkystamp files into folder";

/** What the layout reads besides the roll's state. */
struct StampPanelInputs
{
    float rollWidth = 0.0f, rollHeight = 0.0f;
    juce::Rectangle<float> hostArea; ///< where panels may sit: below the header, left of the navigation bar
    float gridTop = 0.0f;
    /** How low the card may reach: the top of the roll's hint strip, whose strip and snap pills
        are drawn over whatever lies under them (0: the roll's foot). */
    float roomBottom = 0.0f;
    float scale = 1.0f;
    bool collapsed = false;
    juce::String auditionKeyText;
    bool auditionKeyStored = false; ///< the user chose a key of their own ("Reset" shows)
};

struct StampPanelLayout
{
    juce::Rectangle<float> bounds; ///< the card, or the collapsed bar
    bool collapsed = false;
    float scale = 1.0f;
    /** The card grid's visible band on the Patterns tab, and its content height. */
    juce::Rectangle<float> listBand;
    float listContentHeight = 0.0f;
    std::vector<StampPanelItem> items;

    /** The topmost pressable item under a point, or null. */
    const StampPanelItem* hit (juce::Point<float> p) const noexcept;
    const StampPanelItem* find (StampPanelItem::Kind kind, int value = 0) const noexcept;
};

/** The chip rows the widths fill, wrapped at 348 px x scale. */
int stampChipRowCount (const std::vector<float>& widths, float gap, float scale);
/** The most rows the chord chips (with "+ Create") of any family take. */
int stampPanelRowCount (const StampState& stamp, float scale);

/** Lays the panel out (nothing while another tool than the Stamp tool is active). */
StampPanelLayout layoutStampPanel (const RollState& state, const StampState& stamp, const StampPanelInputs& inputs);
} // namespace glimmerkey::pianoroll
