#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <vector>

namespace glimmerkey::pianoroll
{
/** A pitch LFO of a note: (note id, index); -1 when none. */
struct LfoRef
{
    int noteId = -1;
    int index = -1;
    bool is (int note, int at) const noexcept { return noteId == note && index == at && noteId >= 0; }
    bool isSet() const noexcept { return noteId >= 0 && index >= 0; }
    void clear() noexcept { noteId = index = -1; }
};

/** A generator dialog's live preview of a note's pitch curve (the curve the dialog would give). */
struct LivePreviewSlot
{
    bool live = false;
    int noteId = -1;
    std::vector<model::PitchPoint> pitchPoints;
};

/** The on-note LFO controls: which LFO is edited, dragged or glows, the speed panel and the pull-up
    rails. The gesture handling keeps these; the LFO handles pass reads them. */
struct RollLfoControlState
{
    LfoRef envelopeEdit;  ///< set when a press on an LFO is released, cleared by a press elsewhere
    /** The press (RollGestureState::pressCount) whose release opened envelopeEdit; 0 when no
        press did. */
    std::uint32_t openedAtPress = 0;
    LfoRef dragged;
    int dragPart = 0;     ///< 2 = the speed handle
    LfoRef speedPanel;    ///< the LFO whose speed panel is open
    int selectedSpeedPoint = -1;
    int selectedEnvelopePoint = -1;
    bool envelopePointDragging = false;
    int envelopeGlowNoteId = -1;
    int speedGlowNoteId = -1;
    int draggedNoteId = -1;  ///< the note whose pitch LFO is being dragged
    int selectedNoteId = -1; ///< the note whose pitch LFO is selected
    int hoveredRail = -1;
    int pressedRail = -1;
    LivePreviewSlot preview[2];
};
} // namespace glimmerkey::pianoroll
