#pragma once

#include "model/NoteData.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/core/ScrollableArea.h"
#include "processor/state/SketchLists.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** How high the expression panel's lanes may be dragged (and restored), in pixels. */
inline constexpr int minExpressionLaneHeight = 60, maxExpressionLaneHeight = 400;

/** The expression panel below the grid: open flag, slide animation, size and selected lane. */
struct ExpressionPanelState
{
    bool open = false;
    float progress = 0.0f;          ///< 0 closed .. 1 open, animated by the timer
    std::uint32_t lastStepMs = 0;
    int height = 150;               ///< P
    int bandHeight = 40;            ///< E: the band between the grid and the lanes
    int laneKind = 0;               ///< 0 velocity (the panel opens on it), 1 pressure, 2 slide, 3 pan, 4 a CC lane
    int laneId = -1;
    float stripRight = 100.0f;      ///< right end of the panel strip's contents
    juce::Rectangle<int> modePillStrip; ///< laid out by the panel's painting; empty without room
    juce::Rectangle<float> expressionTab;
    /** The lanes' contents, scrolled by the wheel over them (`shown` unused: `open` says it). */
    ScrollableArea lanesScroll;

    float target() const noexcept { return open ? 1.0f : 0.0f; }
    bool isSettled() const noexcept { return progress == target(); }
};

class RollModalRecords;

/** A fading two-line notice (the scan cap, the warning banner). */
struct RollNotice
{
    juce::String title, detail;
    bool visible = false;
    float alpha = 0.0f;
    float offsetY = 0.0f;

    /** Shows the texts at full opacity from the resting place, replacing any notice on screen. */
    void show (const juce::String& newTitle, const juce::String& newDetail)
    {
        title = newTitle;
        detail = newDetail;
        visible = true;
        alpha = 1.0f;
        offsetY = 0.0f;
    }

    void show (const FixedWarning& warning) { show (warning.title, warning.detail); }

    /** One tick of the fade: the notice drifts up and fades (about six seconds at the window's
        33 ms tick); it hides once its opacity reaches 0. False, changing nothing, while hidden. */
    bool fadeStep() noexcept
    {
        if (! visible)
            return false;
        offsetY += 0.4f;
        alpha -= 0.0055f;
        if (alpha <= 0.0f)
        {
            alpha = 0.0f;
            visible = false;
        }
        return true;
    }
};

/** The Tuning Snap modal's card and its inner list; each scrolls on its own, and the card's
    offset is shared with the playback settings modal. */
struct TuningSnapScroll
{
    juce::Rectangle<float> card;
    bool innerShown = false; ///< the card scrolls apart from its list
    juce::Rectangle<float> inner;
    float listOffset = 0.0f;
};

/** Panels, modals and notices that sit over or beside the grid. */
struct RollPanelState
{
    ExpressionPanelState expression;
    /** The roll's modal records: the one list of what is open (null in a bare state, where no
        modal is open). Linked by the roll; ask isModalOpen and setModalOpen. */
    RollModalRecords* modals = nullptr;
    bool quickStartShown = false;
    float quickStartTop = 0.0f;
    bool helpShown = false;
    bool statesPanelOpen = false;
    bool auditionPanelOpen = false;
    bool linkPanelOpen = false;
    bool recArmPanelOpen = false;
    bool navFloating = false;
    bool navBarVisible = true;
    bool quickBarCollapsed = false;
    bool scanAnchorSnap = false; ///< scan anchors snap to the grid (a preference, read when built)
    bool lfoGeneratorOpen = false;
    bool freeTransformOpen = false; ///< a free transform is open (the transform folder keeps its mesh)
    bool quickDetuneOpen = false;
    bool scanPanelShown = false;
    int activeScanLayerId = -1;
    bool scanComparison = false;
    juce::String linkNotice;
    float linkNoticeAlpha = 0.0f;
    float pulsePhase = 0.0f;
    RollNotice scanNotice;
    RollNotice warning;
    /** Per-row name and automatic colour (the processor keeps a copy for the saved state). */
    processor::state::CustomNoteSettings customRows;

    // What the wheel scrolls in the panels and modals that have contents to scroll; each panel's
    // painter sets its bounds and maximum.
    ScrollableArea shortcutsPanel, colourPicker, preferencesModal;
    float designModalOffset = 0.0f;
    float modalOffset = 0.0f; ///< the card offset the playback settings and Tuning Snap modals share
    TuningSnapScroll tuningSnap;
};
} // namespace glimmerkey::pianoroll
