// The header at the plug-in's default 1000 x 650 leaves out what it has no room for, and the "more"
// button ("...") at the end of its centre group holds all of it: a click opens a menu with the
// version, the status, follow and reveal, undo and redo and the visualizer, as far as each was left
// out, and its items act as the buttons they stand for (follow switched on from there lights the
// button, and the item shows ticked). With room for everything the button goes.
// The first layout, before any paint, already leaves the brand its room.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "editor/paint/BrandBlock.h"
#include "model/NoteSequence.h"
#include "pianoroll/PianoRollEditor.h"

#include <gtest/gtest.h>

using namespace glimmerkey;

namespace
{
struct ShownMenu
{
    juce::PopupMenu menu;
    std::function<void (int)> choose;
    juce::Component* target = nullptr;

    /** The id of the item whose text is `text`; 0 when the menu has none. */
    int idOf (const juce::String& text) const
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text == text)
                return it.getItem().itemID;
        return 0;
    }
    bool hasText (const juce::String& start) const
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().text.startsWith (start))
                return true;
        return false;
    }
};

std::unique_ptr<test::EditorBench> openAt (int width, int height, int percent)
{
    test::EditorBench::Options options;
    options.width = width;
    options.height = height;
    options.uiScalePercent = percent;
    options.displays = { { { 0, 0, 3840, 2120 }, { 0, 0, 3840, 2160 }, 1.0, true } };
    auto bench = std::make_unique<test::EditorBench> (options);
    bench->answerFirstRun();
    bench->resize (width, height);
    bench->tick (2);
    return bench;
}
} // namespace

TEST (HeaderMoreMenu, WhatANarrowHeaderLeavesOutIsInItsMenuAndWorksFromThere)
{
    auto bench = openAt (1000, 650, 150);
    auto& v = bench->views();
    const auto& header = bench->layout().header;
    ASSERT_TRUE (header.flags.moreShown);
    ASSERT_TRUE (v.moreButton.isVisible());
    EXPECT_TRUE (bench->editor().getLocalBounds().contains (v.moreButton.getBounds()));
    EXPECT_FALSE (v.followButton.isVisible()) << "the test wants a header with no room for follow and reveal";

    ShownMenu shown;
    bench->parts().menus.presentMenu = [&shown] (const juce::PopupMenu& menu, juce::Component& at, std::function<void (int)> result) {
        shown = { menu, std::move (result), &at };
    };
    bench->input().click (v.moreButton.getBounds().getCentre());
    ASSERT_TRUE (shown.choose != nullptr) << "the more button opened no menu";
    EXPECT_EQ (shown.target, &v.moreButton);
    EXPECT_TRUE (shown.hasText (juce::String ("Glimmerkey MIDI FX  v") + editor::BrandBlock::versionText));
    EXPECT_TRUE (shown.hasText ("Status: IDLE"));
    const int follow = shown.idOf ("Follow Playback"), reveal = shown.idOf ("Reveal Mode");
    ASSERT_NE (follow, 0);
    ASSERT_NE (reveal, 0);
    if (! header.flags.undoRedoShown)
    {
        EXPECT_NE (shown.idOf ("Undo"), 0);
        EXPECT_NE (shown.idOf ("Redo"), 0);
    }

    // Follow from the menu: the roll follows, and the more button lights (the header is not laid
    // out again, so nothing moves under the pointer); the menu shows the item ticked.
    const auto playAt = v.playButton.getBounds();
    shown.choose (follow);
    EXPECT_EQ (v.roll.followMode, 1);
    bench->tick (2);
    EXPECT_TRUE (v.moreButton.lit);
    EXPECT_EQ (v.playButton.getBounds(), playAt);
    bench->input().click (v.moreButton.getBounds().getCentre());
    bool ticked = false;
    for (juce::PopupMenu::MenuItemIterator it (shown.menu); it.next();)
        ticked = ticked || (it.getItem().text == "Follow Playback" && it.getItem().isTicked);
    EXPECT_TRUE (ticked);
    shown.choose (shown.idOf ("Follow Playback"));
    EXPECT_EQ (v.roll.followMode, 0);
    bench->tick (2);
    EXPECT_FALSE (v.moreButton.lit);

    // Undo from the menu (when it holds it) undoes as the header's button would.
    if (! bench->layout().header.flags.undoRedoShown)
    {
        auto& notes = bench->processor().getMainSequence();
        model::NoteData note;
        note.noteNumber = 60;
        note.startBeat = 1.0;
        note.lengthBeats = 1.0;
        notes.pushUndoState();
        notes.addNote (note);
        ASSERT_EQ (notes.noteCount(), 1);
        bench->input().click (v.moreButton.getBounds().getCentre());
        shown.choose (shown.idOf ("Undo"));
        EXPECT_EQ (notes.noteCount(), 0);
    }
}

TEST (HeaderMoreMenu, AWideHeaderShowsEverythingAndNoMoreButton)
{
    auto bench = openAt (1600, 900, 100);
    EXPECT_FALSE (bench->layout().header.flags.moreShown);
    EXPECT_FALSE (bench->views().moreButton.isVisible());
    EXPECT_TRUE (bench->views().followButton.isVisible());
}

TEST (HeaderMoreMenu, TheFirstLayoutLeavesTheBrandItsRoom)
{
    // No paint yet: the layout measures the brand itself, so the status chip and the pill never
    // start over the wordmark and wait for a paint to move away.
    for (const int percent : { 100, 125, 150 })
    {
        SCOPED_TRACE (percent);
        test::EditorBench::Options options;
        options.width = 1000;
        options.height = 650;
        options.uiScalePercent = percent;
        test::EditorBench bench (options);
        const auto& header = bench.layout().header;
        const float s = (float) percent / 100.0f;
        const auto brand = editor::BrandBlock::measure (s);
        if (! header.flags.brandShown)
            continue;
        const float logoEnd = 18.0f * s + (header.flags.brandMarkOnly ? brand.widthMark() : brand.widthAlone());
        EXPECT_GE ((float) header.statusChipX, logoEnd);
        EXPECT_GE ((float) header.pill.getX(), logoEnd);
        if (header.flags.brandNameShown && ! header.flags.brandMarkOnly)
        {
            EXPECT_GE ((float) header.pill.getX(), 18.0f * s + brand.widthWithName (s)) << "the pill covers the version";
        }
    }
}
