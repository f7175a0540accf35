#pragma once

#include <juce_graphics/juce_graphics.h>

namespace glimmerkey::editor
{
/** What the header layout knows besides the window's size: the flags of the moment and the widths
    of the texts the header shows, measured by the caller at the current UI scale. A pure input: a
    test fills it by hand. */
struct HeaderInput
{
    int width = 0, height = 0;
    float scale = 1.0f;
    bool fullscreenButtonVisible = false;
    bool recordWide = false;            ///< the record button shows its wide form
    double tempo = 120.0;
    /** The brand block's widths as the painter measured them (logo with the version and label, or
        the logo alone); 0 before the first paint. */
    float brandWithName = 0.0f, brandAlone = 0.0f;
    /** The logo's mark alone (the diamond, without the wordmark); 0: the layout has no such form. */
    float brandMark = 0.0f;
    /** The synth tab's text with its arrow, as it draws it; 0: unknown (the tab keeps its width). */
    float synthTabText = 0.0f;
    /** The status label group's text widths: "PLAYING TIMELINE" and "PLAYING". */
    float statusLabelLong = 0.0f, statusLabelShort = 0.0f;
    /** The long label is reserved while the playlist shows or the arrangement is a timeline. */
    bool statusLabelLongWanted = false;
    /** The output-mode pill's text widths, full and short form. */
    float pillTextLong = 0.0f, pillTextShort = 0.0f;
    bool followActive = false, revealActive = false;
    /** The user keeps the output scope in the header ("Hide from header" clears it). */
    bool scopeWanted = true;
};

/** Which header elements survived the space check (recomputed from scratch on every layout). */
struct HeaderFlags
{
    bool brandNameShown = true;    ///< the logo carries the version and "MIDI FX"
    bool brandShown = true;
    bool brandMarkOnly = false;    ///< the logo shows its mark without the wordmark
    bool narrowSynthTab = false;   ///< the synth tab is as wide as its text
    bool statusLabelShown = true;
    bool shortStatusLabel = false;
    bool headerScopeShown = true;
    bool undoRedoShown = true;
    bool shortPill = false;
    bool followRevealShown = true;
    bool statusRoutedToScope = false;
    /** Something the header had to leave out lives in the "more" menu: its button shows. */
    bool moreShown = false;
};

/** Where the header puts everything, and what the painter and the tick read back. */
struct HeaderLayout
{
    HeaderFlags flags;
    int headerHeight = 0, buttonSize = 0, buttonTop = 0, transportButton = 0, recordWidth = 0, tempoWidth = 0;
    int pillWidth = 0;
    float leftGroupWidth = 0.0f, brandWidth = 0.0f, centreAvailable = 0.0f;
    /** Centre group minus the room it has; at or below 0 when everything fits. */
    float overflow = 0.0f;

    juce::Rectangle<int> fullscreen, settings, synthTab, playlistNav, mixerNav, file, undo, redo;
    juce::Rectangle<int> pill, sound, play, mic, record, metronome, loop, tempo, follow, reveal, headerScope;
    /** The "more" button: empty while everything shows. */
    juce::Rectangle<int> more;
    bool followVisible = true, revealVisible = true;
    juce::Rectangle<float> transportBox;
    int statusChipX = 0;
    /** The status label's room inside the header scope (0 while the scope is hidden). */
    float statusLabelWidth = 0.0f;
};

/** The tempo as the tempo display writes it: whole tempos plainly, others with up to 4 decimals. */
juce::String tempoDisplayText (double tempo);
/** The tempo display's width: int(92 s) for a whole tempo, wider for a long fraction. */
int tempoDisplayWidth (double tempo, float scale);

/** The header's responsive layout: measures the three groups, frees space in a fixed order while
    the centre group overflows, and places every header control. */
HeaderLayout layoutHeader (const HeaderInput& input);
} // namespace glimmerkey::editor
