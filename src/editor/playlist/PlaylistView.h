#pragma once

#include "editor/playlist/ClipPictureCache.h"
#include "editor/playlist/PatternNoteCache.h"
#include "editor/playlist/PlaylistCallbacks.h"
#include "editor/playlist/PlaylistContext.h"
#include "editor/playlist/PlaylistRename.h"
#include "editor/playlist/PlaylistViewState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace glimmerkey::prefs
{
class ThemeStore;
}

namespace glimmerkey::model
{
class Arrangement;
}

/** The playlist band: a column of patterns and a timeline of tracks holding clips of those
    patterns. The user places patterns as clips, moves, resizes, duplicates, mutes, renames and
    deletes them, arms a pattern for recorded takes, seeks, zooms and pans. It edits the
    arrangement in place on the message thread and tells its owner through the callbacks, who
    re-flattens playback; it plays nothing itself.

    A thin facade: the state, layout, painting, mouse handling, menus and rename live in parts
    under editor/playlist. */
class PlaylistView : public juce::Component, public glimmerkey::editor::playlist::PlaylistCallbacks
{
public:
    using RowHit = glimmerkey::editor::playlist::RowHit;
    using ClipHit = glimmerkey::editor::playlist::ClipHit;
    using DragMode = glimmerkey::editor::playlist::DragMode;
    using MenuHandler = glimmerkey::editor::playlist::MenuHandler;

    /** It paints in the skin selected in `themes`. */
    explicit PlaylistView (const glimmerkey::prefs::ThemeStore& themes);
    ~PlaylistView() override;

    /** Points the view at the processor's arrangement (null: none). */
    void setArrangement (glimmerkey::model::Arrangement* arrangementToShow);
    glimmerkey::model::Arrangement* getArrangement() const noexcept { return arrangement; }
    /** The number of lanes the band's height follows: the tracks, or the patterns when there
        are more of them, so that every pattern row can be reached (at least 1). */
    int trackCount() const;

    /** The playlist's play head in arrangement beats (below 0: none); repaints only the strips of
        the old and the new position. */
    void setPlayheadBeat (double beat);
    double getPlayheadBeat() const noexcept { return viewState.playheadBeat; }

    float xAtBeat (double beat) const noexcept { return context.geometry().xAtBeat (beat); }
    double beatAtX (double x) const noexcept { return context.geometry().beatAtX (x); }
    void clampScroll() { context.clampScroll(); }
    void beginRename (int patternId, int clipId) { rename.begin (context, patternId, clipId); }
    void endRename (bool commit) { rename.end (context, commit); }
    /** The pattern id of the column row at `point`; -1 when none. */
    int patternRowAt (juce::Point<float> point) const;
    /** The clip box at `point` as last laid out, or null. */
    const ClipHit* clipAt (juce::Point<float> point) const;

    /** The view's state: scroll, zoom, selection, gesture and the hit rectangles. */
    glimmerkey::editor::playlist::PlaylistViewState& state() noexcept { return viewState; }
    /** The inline rename field while one is open, else null. */
    juce::TextEditor* renameEditor() const noexcept { return rename.editor(); }
    /** Lays the hit rectangles out for the current size (painting does it too). */
    void layOut() { context.layOut(); }

    /** How context menus are shown; by default asynchronously at the mouse. `onResult` acts only
        while the view and its arrangement exist. A test may replace it to pick an item itself. */
    std::function<void (juce::PopupMenu menu, std::function<void (int result)> onResult)> menuPresenter;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;

private:
    void showMenu (juce::PopupMenu menu, MenuHandler handler);

    const glimmerkey::prefs::ThemeStore& themes;
    glimmerkey::model::Arrangement* arrangement = nullptr;
    glimmerkey::editor::playlist::PlaylistViewState viewState;
    glimmerkey::editor::playlist::PlaylistRename rename;
    glimmerkey::editor::playlist::PatternNoteCache noteCache;
    glimmerkey::editor::playlist::ClipPictureCache clipPictures;
    glimmerkey::editor::playlist::PlaylistContext context;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaylistView)
};
