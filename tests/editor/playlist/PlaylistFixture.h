#pragma once

#include "editor/playlist/PlaylistView.h"
#include "model/Arrangement.h"
#include "model/ArrangementFlattener.h"
#include "model/NoteSequence.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <optional>

namespace glimmerkey::test
{
/** A playlist view of 1128 x 200 (1000 px of lanes) over an arrangement of two patterns ("Verse"
    with a note at beat 0, "Chorus" with one at beat 1) and one track holding a Verse clip at
    beats 4..8. Counts the callbacks and keeps the menu the view last asked to show. */
struct PlaylistFixture : ::testing::Test
{
    model::Arrangement arrangement;
    PlaylistView view { prefs::ThemeStore::instance() };
    ComponentBench mouse { view };
    int verse = 0, chorus = 0, clip = 0;
    int arrangementChanges = 0, patternChanges = 0;
    std::vector<int> opened;
    std::vector<double> seeks;
    std::vector<std::pair<int, double>> openedClips;
    int shown = -1;
    std::optional<juce::PopupMenu> menu;
    std::function<void (int)> menuHandler;

    PlaylistFixture()
    {
        arrangement.reset (4.0);
        auto& first = *arrangement.patterns().front();
        first.name = "Verse";
        verse = first.id;
        first.sequence()->addNote (note (60, 0.0, 1.0));
        auto& second = arrangement.addPattern ("Chorus", 4.0);
        chorus = second.id;
        second.sequence()->addNote (note (67, 1.0, 1.0));
        clip = arrangement.addClip (arrangement.tracks().front(), verse, 4.0, 4.0)->id;
        arrangement.setChanged (false);

        view.setBounds (0, 0, 1128, 200);
        view.setArrangement (&arrangement);
        view.onArrangementChanged = [this] { ++arrangementChanges; };
        view.onPatternsChanged = [this] { ++patternChanges; };
        view.onOpenPattern = [this] (int id) { opened.push_back (id); };
        view.onSeek = [this] (double beat) { seeks.push_back (beat); };
        view.onOpenClip = [this] (int id, double origin) { openedClips.emplace_back (id, origin); };
        view.currentPatternId = [this] { return shown; };
        view.menuPresenter = [this] (juce::PopupMenu m, std::function<void (int)> h) {
            menu = std::move (m);
            menuHandler = std::move (h);
        };
        view.layOut();
    }

    static model::NoteData note (int number, double start, double length)
    {
        model::NoteData n;
        n.noteNumber = number;
        n.startBeat = start;
        n.lengthBeats = length;
        return n;
    }

    /** x of a beat and the middle of the first lane. */
    juce::Point<int> at (double beat, int lane = 0) const
    {
        return { (int) std::lround (view.xAtBeat (beat)), 18 + 44 * lane + 22 };
    }
    static juce::Point<int> row (int index) { return { 60, 20 + 24 * index + 12 }; }

    model::ArrangementClip* find (int id)
    {
        for (auto& track : arrangement.tracks())
            for (auto& c : track.clips)
                if (c.id == id)
                    return &c;
        return nullptr;
    }

    /** The item texts of the menu last shown, with a '-' before disabled ones. */
    juce::StringArray menuItems() const
    {
        juce::StringArray out;
        if (! menu.has_value())
            return out;
        for (juce::PopupMenu::MenuItemIterator it (*menu); it.next();)
            if (! it.getItem().isSeparator)
                out.add ((it.getItem().isEnabled ? "" : "-") + it.getItem().text);
        return out;
    }

    /** Picks the item with that id in the menu last shown. */
    void choose (int itemId)
    {
        ASSERT_TRUE (menuHandler != nullptr);
        auto handler = std::move (menuHandler);
        menuHandler = nullptr;
        handler (itemId);
    }

    /** The notes the arrangement flattens to, start-sorted (pitch, start). */
    std::vector<std::pair<int, double>> flattened()
    {
        model::ArrangementIdMap ids;
        model::NoteSequence target;
        model::flattenArrangement (ids, arrangement, target, false);
        std::vector<std::pair<int, double>> out;
        for (const auto& n : target.copyNotes())
            out.emplace_back (n.noteNumber, n.startBeat);
        std::sort (out.begin(), out.end(), [] (auto a, auto b) { return a.second < b.second; });
        return out;
    }
};
} // namespace glimmerkey::test
