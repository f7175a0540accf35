#pragma once

#include "pianoroll/core/RollPaintContext.h"

#include <array>

namespace glimmerkey::prefs
{
class ShortcutRegistry;
}

namespace glimmerkey::pianoroll
{
class RollGeometry;
class RollLayout;
struct RollState;

/** The help panel's frame and the parts of the list and of the shortcut editor that do not
    depend on the rows. */
struct HelpPanelBoxes
{
    float scale = 1.0f;
    juce::Rectangle<float> panel, content;
    // The list.
    juce::Rectangle<float> search, headerStrip, listBand, customize, close;
    std::array<juce::Rectangle<float>, 8> tabs {};
    // The shortcut editor.
    juce::Rectangle<float> editorHeader, keysBand, modifierLine, footerLine, reset, done;
    std::array<juce::Rectangle<float>, 2> editorTabs {};
    float trackX = 0.0f; ///< the scrollbar track's left edge
};

HelpPanelBoxes helpPanelBoxes (const RollGeometry& geometry);

/** The scrollbar of the list or of the editor's key rows: empty rectangles when nothing scrolls. */
struct HelpScrollbar
{
    float maxScroll = 0.0f;
    juce::Rectangle<float> track, thumb;
};
HelpScrollbar helpScrollbar (float trackX, juce::Rectangle<float> band, float contentHeight, float scroll, float scale);

/** The scrollbar of what the overlay shows now (the list, or the editor's Keys tab; none on the
    Modifiers tab). */
HelpScrollbar currentHelpScrollbar (const RollState& state, const RollGeometry& geometry,
                                    const prefs::ShortcutRegistry& registry);

/** A key row of the editor: its top (scrolled) and its two chips. */
struct HelpKeyRow
{
    int action = 0;
    float top = 0.0f;
    juce::Rectangle<float> row, primary, alternate;
};
/** The editor's key rows that intersect its band. */
std::vector<HelpKeyRow> visibleHelpKeyRows (const HelpPanelBoxes& boxes, float scroll);

/** The modifier rows of the editor: the whole row and its chip, per gesture. */
struct HelpModifierRow
{
    int gesture = 0;
    juce::Rectangle<float> row, chip;
};
std::vector<HelpModifierRow> helpModifierRows (const HelpPanelBoxes& boxes);

/** Holds the list's and the editor's scroll offsets to their ranges. */
void clampHelpScroll (RollState& state, const RollGeometry& geometry, const prefs::ShortcutRegistry& registry);

/** Adds the overlay's targets while it shows: list "helpTab" 0..7, "helpCustomize", "helpClose";
    editor "helpEditorTab" 0..1, "helpKeyChip" / "helpAltChip" (index = action),
    "helpModifierChip" (index = gesture), "helpReset", "helpDone"; and "helpScrollTrack",
    "helpScrollThumb" while something scrolls. */
void layoutHelpOverlayTargets (const RollState& state, const RollGeometry& geometry, const prefs::ShortcutRegistry& registry,
                               RollLayout& layout);

/** Whether the help overlay (or its editor) shows. */
bool helpOverlayShown (const RollPaintContext& context);

/** The help overlay over the whole roll, or the shortcut editor in its place. */
juce::Rectangle<int> drawHelpOverlay (const RollPaintContext& context);
} // namespace glimmerkey::pianoroll
