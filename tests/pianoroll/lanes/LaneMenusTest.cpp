// The CC lane menu, the controller-source picker and lane learn: what each choice does to the
// lane, and a learn that hears a controller or gives up with a message.
#include "model/NoteSequence.h"
#include "pianoroll/core/RollModelSync.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/lanes/LaneMenus.h"
#include "pianoroll/lanes/LanesState.h"
#include "pianoroll/support/RollBench.h"
#include "prefs/Preferences.h"
#include "processor/GlimmerkeyAudioProcessor.h"
#include "support/ReviewPicture.h"
#include "uikit/SafeFontLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>

using glimmerkey::test::RollBench;
namespace pr = glimmerkey::pianoroll;
namespace menus = glimmerkey::pianoroll::lanemenus;

namespace lanemenustest
{
// Collects the id and text of each top-level item. Separators are dropped, so an index in the
// result counts real choices, and the iterator does not go into submenus.
std::vector<std::pair<int, juce::String>> topItems (const juce::PopupMenu& menu)
{
    std::vector<std::pair<int, juce::String>> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            out.emplace_back (it.getItem().itemID, it.getItem().text);
    return out;
}

class LaneMenus : public ::testing::Test
{
protected:
    // The flag lets a derived fixture ask for a bench with a processor; plain LaneMenus tests run
    // without one. The lane starts on controller 7, which later tests use to see whether it
    // changed.
    explicit LaneMenus (bool processor = false) : bench (RollBench::Options { 1000, 700, 1.0f, processor })
    {
        bench.roll().setExpressionPanelOpen (true);
        laneId = bench.sequence().addCCLane (7, "Volume");
        sync();
    }
    void sync() { bench.roll().context().model.syncLanes(); }
    const pr::RollContext& ctx() { return bench.roll().context(); }
    pr::LanesState& lanes() { return bench.roll().registries().folderStates.get<pr::LanesState>(); }
    // Returns a copy taken from the sequence itself, so an edit shows up without a sync of the
    // roll's model. A deleted lane gives nullopt.
    std::optional<glimmerkey::model::CCAutomationLane> lane (int id)
    {
        for (const auto& l : bench.sequence().copyCCLanes())
            if (l.laneId == id)
                return l;
        return std::nullopt;
    }

    RollBench bench;
    int laneId = -1;
};

TEST_F (LaneMenus, TheLaneMenuOffersLearnOrCancel)
{
    const auto items = topItems (menus::buildLaneMenu (*lane (laneId), false));
    // Stops the test here if the menu is too short, since the lines below index into the list.
    ASSERT_GE (items.size(), 5u);
    // Id 3 is also the choice that starts a learn when it is passed to applyLaneMenuChoice.
    EXPECT_EQ (items[0].first, 3);
    EXPECT_TRUE (items[0].second.endsWith (" Learn"));
    EXPECT_EQ (items[1].second, "Change CC Number...");
    EXPECT_EQ (items.back().second, "Delete Lane");
    EXPECT_EQ (topItems (menus::buildLaneMenu (*lane (laneId), true))[0].second, "Cancel Learn");
}

TEST_F (LaneMenus, ChoicesEditTheLaneInOneStepEach)
{
    // Channel choices are 100 plus the channel, so 105 sets channel 5. Choice 203 sets a colour
    // and choice 2 deletes the lane.
    menus::applyLaneMenuChoice (ctx(), laneId, 105);
    EXPECT_EQ (lane (laneId)->channel, 5);
    menus::applyLaneMenuChoice (ctx(), laneId, 203);
    EXPECT_EQ (lane (laneId)->colour, 0xFFEC4899u);
    // Two choices give a depth of two, so adding the lane in the fixture left no undo step of its
    // own.
    EXPECT_EQ (bench.undoDepth(), 2);
    // The panel is pointed at the lane before the delete, because deleting the lane on show must
    // also reset the panel's lane id to -1 and not leave it naming a lane that is gone.
    bench.state().panels.expression.laneKind = 4;
    bench.state().panels.expression.laneId = laneId;
    menus::applyLaneMenuChoice (ctx(), laneId, 2);
    EXPECT_FALSE (lane (laneId).has_value());
    EXPECT_EQ (bench.state().panels.expression.laneId, -1);
    // A choice for a lane that is gone changes nothing.
    menus::applyLaneMenuChoice (ctx(), laneId, 107);
    // Two edits and the delete make three; the choice for the missing lane added no step.
    EXPECT_EQ (bench.undoDepth(), 3);
}

TEST_F (LaneMenus, ThePickerMapsItsItemsToControllerCodes)
{
    // Results 100 to 227 are controllers 0 to 127, offset by 100, so 227 gives 127. Results 1 to 3
    // are the special sources. 99 and 228 sit just outside the controller range, and 0 is what a
    // menu returns when it is dismissed.
    const struct { int result; bool valid; int code; } cases[] = {
        { 100, true, 0 }, { 103, true, 3 }, { 227, true, 127 }, { 1, true, -1 }, { 2, true, -2 }, { 3, true, menus::learnCode },
        { 0, false, 0 }, { 228, false, 0 }, { 99, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.result);
        // Starts from a value that is no controller number, so a call that returns true without
        // writing the code is noticed.
        int code = 12345;
        EXPECT_EQ (menus::sourceCodeOf (c.result, code), c.valid);
        // The code is only checked for a valid result; nothing is expected of it after a refusal.
        if (c.valid)
        {
            EXPECT_EQ (code, c.code);
        }
    }
    EXPECT_EQ (menus::controllerLaneName (-1), "Pitch Bend");
    EXPECT_EQ (menus::controllerLaneName (-2), "Aftertouch");
    EXPECT_EQ (menus::controllerLaneName (3), "CC3");
}

TEST_F (LaneMenus, AddingALaneShowsItAndRejectsControllersBeyondTheRange)
{
    menus::addLaneFor (ctx(), 74);
    sync();
    EXPECT_EQ (bench.state().panels.expression.laneKind, 4);
    // The new lane's id is read from the panel, which checks at the same time that the panel was
    // switched to it.
    const int shown = bench.state().panels.expression.laneId;
    ASSERT_TRUE (lane (shown).has_value());
    EXPECT_EQ (lane (shown)->controller, 74);
    const auto count = bench.sequence().copyCCLanes().size();
    // -1 and -2 are the codes for pitch bend and aftertouch, so -3 is the first bad value below
    // the range and 128 the first above it.
    for (int bad : { 128, 1000, -3, -1000 })
        menus::addLaneFor (ctx(), bad);
    EXPECT_EQ (bench.sequence().copyCCLanes().size(), count);
}

TEST_F (LaneMenus, ALearnWithNoMidiTimesOutAndSaysSo)
{
    menus::applyLaneMenuChoice (ctx(), laneId, 3);
    EXPECT_EQ (lanes().ccLaneLearnId, laneId);
    // The learn must still be waiting after 100 ticks. The next 250 bring the total to 350 ticks
    // of 33 ms, about 11.5 s, by which time it must have given up.
    bench.tick (100); // 3.3 s
    EXPECT_EQ (lanes().ccLaneLearnId, laneId);
    bench.tick (250);
    EXPECT_EQ (lanes().ccLaneLearnId, -1);
    EXPECT_TRUE (bench.toast().contains ("learn cancelled")) << bench.toast();
    EXPECT_EQ (lane (laneId)->controller, 7) << "the lane keeps its controller";
}

// Learning from real input goes through the processor's inputLearn, so these tests need the bench
// built with a processor.
class LaneLearnWithProcessor : public LaneMenus
{
protected:
    LaneLearnWithProcessor() : LaneMenus (true) {}
};

TEST_F (LaneLearnWithProcessor, APitchWheelOnChannelFiveIsLearned)
{
    menus::startLearn (ctx(), laneId);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (5, 9000), 0);
    bench.processor()->inputLearn().publishControllers (midi);
    // The message was only published above; the result is read after a tick, which gives the roll
    // its turn to pick it up.
    bench.tick();
    EXPECT_EQ (lanes().ccLaneLearnId, -1);
    const auto learned = *lane (laneId);
    // Pitch bend has no controller number, so the lane stores the code -1. The channel is kept as
    // 5, counted from 1 as in the message, and the name "Volume" is replaced.
    EXPECT_EQ (learned.controller, -1);
    EXPECT_EQ (learned.channel, 5);
    EXPECT_EQ (learned.name, "Pitch Bend");
}

/** The picker's top rows as the window's menus draw them, one under another (separators too). */
juce::Image pickerRows (int rows)
{
    auto& lookAndFeel = glimmerkey::uikit::SafeFontLookAndFeel::instance();
    struct Row
    {
        juce::PopupMenu::Item item;
        int height;
    };
    // Two passes are needed: the image's size is known only once every row has been measured, so
    // items and heights are kept for the drawing pass.
    std::vector<Row> shown;
    int width = 0, height = 0;
    const auto picker = menus::buildSourcePicker();
    // next() has to run before getItem() is valid, so it comes first in the condition.
    for (juce::PopupMenu::MenuItemIterator it (picker); it.next() && (int) shown.size() < rows;)
    {
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize (it.getItem().text, it.getItem().isSeparator, 0, w, h);
        shown.push_back ({ it.getItem(), h });
        width = std::max (width, w + 20), height += h;
    }
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (lookAndFeel.findColour (juce::PopupMenu::backgroundColourId));
    int y = 0;
    for (const auto& row : shown)
    {
        // Only the row at y 0 is drawn highlighted. The test looks for the highlighted text colour
        // there, so changing this breaks its pixel count.
        lookAndFeel.drawPopupMenuItem (g, { 0, y, width, row.height }, row.item.isSeparator, true, y == 0, false,
                                       row.item.subMenu != nullptr, row.item.text, {}, nullptr, nullptr);
        y += row.height;
    }
    return image;
}

// The picker's first item keeps the target sign in its text, and the menu shows it as a drawn sign
// (no menu font has one) before its words, at 100 % and at 150 %. With GK_SCREENSHOTS set the
// picker's top rows are written there for a person to look at.
TEST_F (LaneMenus, ThePickersLearnItemShowsItsTargetSignAtEveryScale)
{
    const auto first = topItems (menus::buildSourcePicker()).front();
    ASSERT_EQ (first.first, 3);
    ASSERT_EQ (first.second[0], (juce::juce_wchar) 0x1F3AF);
    auto& prefs = glimmerkey::prefs::Preferences::instance();
    // The preferences are one shared instance, so the old values are put back at the end. The
    // ASSERTs that could leave the test early all come before the first change.
    const int saved = prefs.uiScale;
    const bool savedChosen = prefs.uiScaleChosen;
    prefs.uiScaleChosen = true;
    for (const int percent : { 100, 150 })
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        prefs.uiScale = percent;
        // The rows have to be drawn after the scale is set, and once per scale, or the second pass
        // would look at the first picture.
        const auto rows = pickerRows (6);
        auto& lookAndFeel = glimmerkey::uikit::SafeFontLookAndFeel::instance();
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize (first.second, false, 0, w, h);
        // The sign's square where a tick would go, on the highlighted first row: text-coloured ink.
        const int side = juce::roundToInt ((float) (h - 2) / 1.3f), left = 1 + std::min (5, rows.getWidth() / 20);
        const auto text = lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId);
        int ink = 0;
        for (int y = 1; y < h - 1; ++y)
            for (int x = left; x < left + side; ++x)
            {
                const auto p = rows.getPixelAt (x, y);
                // A pixel counts as ink when its brightness is within 0.15 of the text colour's,
                // which lets softened edges count too.
                ink += std::abs (p.getBrightness() - text.getBrightness()) < 0.15f ? 1 : 0;
            }
        // An eighth of the square must be ink: with a side of 16 pixels that is more than 32 of
        // its 256.
        EXPECT_GT (ink, side * side / 8) << "no sign before the words";
        glimmerkey::test::writeReviewPicture (rows, "add-lane-menu-" + juce::String (percent) + ".png");
    }
    prefs.uiScale = saved;
    prefs.uiScaleChosen = savedChosen;
}
} // namespace lanemenustest
