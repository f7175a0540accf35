#pragma once

#include "model/CurvePoints.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace glimmerkey::pianoroll
{
/** The look the design modal gives new and selected notes. */
struct NoteDesignState
{
    int outputChannel = 0; ///< 0 none
    bool custom = false; ///< a design was set ("Set as Default"); until then new notes take the theme's colours
    std::uint32_t colourA = 0xff22c55e;
    std::uint32_t colourB = 0xff16a34a;
    bool gradient = false; ///< colour B is a second colour of its own (else it repeats colour A)
    float lineWidth = -1.0f;
    bool hasPointColour = false;
    std::uint32_t pointColour = 0xfffbbf24;
    std::uint32_t expressionColour = 0;
    int gradientIndex = 0;
    std::vector<model::GradientStop> gradientStops;
    int expressionLane = -1;
};

/** The primary note the last paint saw, so a change of primary note sets the channel for new
    notes once (fetched with `folderStates.get<NoteChannelTracking>()`). */
struct NoteChannelTracking
{
    int trackedNote = -1;
};

/** The note the Note Design panel edits, shared by the panel and the menus it opens (fetched with
    `folderStates.get<NoteDesignPanelState>()`). */
struct NoteDesignPanelState
{
    int noteId = -1;
    /** The panel shows its notes as using the default design; any design edit clears it. */
    bool showsDefault = false;
    /** The note a note menu's "Change Design..." was chosen on (-1: the primary note). */
    int menuNoteId = -1;
    /** The multi-note menu chose it: a note without colours of its own starts from the theme's
        note colour (the single note's menu starts from the accent). */
    bool menuOnSelection = false;
    /** Set by the panel: after a theme change its picker takes the new note colour N and shade D,
        with N's hue, saturation and brightness. */
    std::function<void (std::uint32_t n, std::uint32_t d)> followTheme;
};

/** The expression new notes start with: fixed values (Manual) or the last ones edited (Auto). */
struct NewNoteExpression
{
    int mode = 0; ///< 0 Auto, 1 Manual
    double fixed[3] = { 1.0, 0.5, 0.5 };     ///< pressure, slide, pan
    double inherited[3] = { 1.0, 0.5, 0.5 };
};
} // namespace glimmerkey::pianoroll
