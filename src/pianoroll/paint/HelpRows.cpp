/*
 * Builds the help overlay's text table and filters it for display. A fresh table is assembled from
 * the shortcut registry in a fixed order, with each row tagged by a category from 1 to 7. The
 * filter then picks rows by tab and search text and hands back indices into that same table, so
 * the two must be used together: indices taken from one table fit another only while the row order
 * is unchanged. Tab captions share the category numbering, with 0 standing for no category filter.
 * Nothing is cached here.
 */
#include "pianoroll/paint/HelpRows.h"

#include "prefs/ShortcutRegistry.h"

namespace glimmerkey::pianoroll
{
// The bindings are read once, during the call, and stored as text. After a shortcut is rebound, a
// table built earlier still shows the old keys until this is called again.
std::vector<HelpRow> helpRows (const prefs::ShortcutRegistry& r)
{
    using A = prefs::ShortcutAction;
    const auto key = [&r] (A a) { return r.keyLetter (prefs::asInt (a)); };
    const auto keys = [&r] (A a) { return r.keysText (prefs::asInt (a)); };
    // This label comes from a modifier binding, not a key binding, so it follows changes to that
    // gesture's modifier. It is used as a prefix in a single row of category 4.
    const auto highlight = prefs::ShortcutRegistry::modifierName (r.modifierBinding (prefs::ShortcutRegistry::highlightSelect));

    std::vector<HelpRow> rows;
    // Matches the number of rows added below: 11, 31, 22, 11, 7, 8 and 4 for categories 1 to 7. It
    // only avoids reallocation, so adding a row without raising it still works.
    rows.reserve (94);
    int category = 1;
    // Captures the category by reference, so each assignment to it below applies to the rows added
    // after it. A row moved across one of those assignments therefore changes tab.
    const auto add = [&rows, &category] (const juce::String& k, const char* action) { rows.push_back ({ k, action, category }); };

    add (keys (A::toolPencil), "Pencil (Draw) tool");
    add (key (A::toolPoint), "Point tool");
    add (keys (A::toolSelect), "Select (Highlight) tool");
    add (key (A::toolCut), "Cut (Slice) tool");
    add (key (A::toolBrush), "Brush (Freehand) tool");
    add (key (A::toolStamp), "Stamp (Chord) tool");
    add (key (A::toolPerform), "Perform tool");
    add (key (A::cycleFollow), "Cycle follow (Off/Play/Cam: Camera Settings > Draw camera path)");
    add (keys (A::toggleHelp), "Toggle this help overlay");
    add (key (A::toggleOscilloscope), "Visualizer");
    add (key (A::toggleReveal), "Toggle Reveal Mode (draw-along)");

    // Keys given as literals in this and the later groups are plain text that does not follow the
    // registry. If such a gesture changes elsewhere, its row has to be edited by hand.
    category = 2;
    add ("LClick", "Draw new note");
    add ("LClick+Drag", "Create note + set length");
    add ("DblClick note", "Add pitch point");
    add ("Shift+Click", "Place pitch points on note");
    add ("RClick+Drag", "Erase notes (or delete per pref)");
    // The bound key is spliced into the gesture text when the table is built: a key shown as E
    // would give "Hold E+Drag".
    add ("Hold " + key (A::holdErase) + "+Drag", "Erase notes (click: delete one)");
    add ("Drag note body", "Move note");
    add ("Hold on segment", "Grab whole note to drag");
    add ("Alt/MidBtn+Drag", "Bend curve shape (bezier)");
    add ("Drag left edge", "Trim note start");
    add ("Drag handle >", "Extend note right");
    add ("Shift+Drag note", "Duplicate note(s)");
    add ("DblClick pt", "Add pitch point (Point tool)");
    add ("Drag point", "Move point (snapped)");
    add ("Shift (drag pt)", "XY snap (grid lock)");
    add ("Ctrl+Drag pt", "Free vertical (unsnapped)");
    add ("Alt+Drag pt", "Free horizontal (time)");
    add ("Alt/MidBtn+Drag pt", "Create bezier handles");
    add ("Alt/MidBtn Click pt", "Remove bezier handles");
    add ("Dbl Alt/MidBtn seg", "Reset curve to straight");
    add ("RClick point", "Delete pitch point");
    add ("Brush: Drag", "Paint freehand pitch curve");
    add ("Brush: +RClick", "Lock to note while painting");
    add ("Perform: +RClick", "Lock to note while recording");
    add ("Stamp: Click", "Place chord at cursor");
    add ("Stamp: Scroll", "Cycle chord type");
    add ("Stamp: Sh+Scroll", "Cycle voicing / inversion");
    add ("Cut: Drag", "Slice through notes");
    add ("Cut: Ctrl+release", "Slice + delete the part after");
    add ("Cut: Shift+release", "Slice + delete the part before");
    add ("Perform: Drag", "Record sliding pitch (playing)");

    category = 3;
    add ("Ctrl+Z", "Undo");
    add ("Ctrl+Shift+Z", "Redo");
    add ("Ctrl+Y", "Redo (alternative)");
    add ("Ctrl+C", "Copy selected notes");
    add ("Ctrl+V", "Paste at playhead");
    add ("Ctrl+B", "Duplicate at end (FL-style)");
    add ("Ctrl+Shift+B", "Duplicate before the selection");
    // The same keys are listed again in category 4, so tab 0 shows both rows; nothing removes
    // duplicates.
    add ("Ctrl+D", "Deselect all");
    add ("Ctrl+Q", "Simplify / reduce pitch points");
    add ("Delete / Bksp", "Delete selected notes/points");
    add (key (A::quickJoin), "Join / merge selected notes");
    add (key (A::quickJoin) + " (Point)", "Merge selected pitch points");
    add (key (A::quickLFO), "LFO (quick-apply or Ctrl+L editor)");
    add (key (A::quickRamp), "Quick-apply ramp (last settings)");
    add ("Ctrl+R", "Open Ramp Editor dialog");
    add ("Shift+Up/Down", "Transpose +/-1 semitone");
    add ("Ctrl+Up/Down", "Transpose +/-12 (octave)");
    add ("Ctrl+Shift+Up/Dn", "Duplicate selection +/-1 st, keep pressing to move it");
    add ("Shift+Up/Dn (pt)", "Move points +/-1 semitone");
    add ("Ctrl+Up/Dn (pt)", "Move points +/-12 (octave)");
    add ("N", "Align Note-On to first pitch pt");
    add (key (A::unison), "Detuned Unison");

    category = 4;
    add ("LClick+Drag", "Box-select notes (Select tool)");
    add (highlight + "+RClick+Drag", "Box-select pitch points (any tool, +Shift adds)");
    add ("LClick note", "Select single note");
    add ("Shift+Click", "Add / remove from selection");
    add ("Ctrl+A", "Select all notes");
    add ("Ctrl+D", "Deselect all (also Ctrl+Shift+A)");
    add ("Drag header bar", "Time-range select");
    add ("DblClick header", "Clear time selection");
    add ("Drag selected", "Move all selected notes");
    add ("RClick note", "Note context menu");
    add ("DblRClick+Drag", "Ghost / unghost paint");

    category = 5;
    add ("Scroll", "Pan horizontally");
    add ("Shift+Scroll", "Pan vertically");
    add ("Ctrl+Scroll", "Zoom horizontal (at cursor)");
    add ("Alt+Scroll", "Zoom vertical");
    add ("MidClick+Drag", "Grab and pan the view");
    add ("Alt+RClick+Drag", "Hear the notes at that moment");
    add (key (A::zoomToFit), "Zoom to fit (selection or all)");

    category = 6;
    add ("Alt+1", "Pitch lane (bend curve)");
    add ("Alt+2", "Pan (X) - CC10");
    add ("Alt+3", "Slide (Y) - CC74");
    add ("Alt+4", "Pressure (Z) - Aftertouch");
    add ("LClick+Drag", "Add / paint expression point");
    add ("RClick+Drag", "Erase expression points");
    add ("W (Perform)", "Cycle MPE scroll wheel axis");
    add ("Space (Stamp)", "Preview stamp chord at cursor");

    category = 7;
    add ("Space", "Play / Stop");
    add ("Esc", "MIDI Panic (stop all notes)");
    add ("Click header", "Move playhead to position");
    add ("Loop flag drag", "Set loop end marker");
    return rows;
}

// Returns positions in the full table, not in the filtered list. With an empty search, tab 3 gives
// 42 to 63, because categories 1 and 2 fill the first 42 rows. Searching "undo" on tab 3 gives 42
// alone, while tab 2 gives an empty list.
std::vector<int> listedHelpRows (const std::vector<HelpRow>& rows, int tab, const juce::String& search)
{
    const auto needle = search.toLowerCase();
    std::vector<int> out;
    for (int i = 0; i < (int) rows.size(); ++i)
    {
        const auto& row = rows[(size_t) i];
        if (tab != 0 && row.category != tab)
            continue;
        // The text must occur whole in either the keys or the action; a match cannot span the two.
        // It is not trimmed, so a stray space counts as part of the search. An empty text lets
        // every row of the tab through.
        if (needle.isNotEmpty() && ! row.keys.toLowerCase().contains (needle) && ! row.action.toLowerCase().contains (needle))
            continue;
        out.push_back (i);
    }
    return out;
}

const char* helpTabName (int tab) noexcept
{
    // The position in this array is the category number used by the rows, so the order here and
    // the numbers set in the table must change together. An index outside 0 to 7 yields an empty
    // caption, never a null pointer.
    static const char* const names[] = { "All", "Tools", "Drawing", "Editing", "Select", "Navigate", "Express.", "Playback" };
    return tab >= 0 && tab < 8 ? names[tab] : "";
}
} // namespace glimmerkey::pianoroll
