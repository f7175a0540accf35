#include "pianoroll/core/ComputerKeyboardNotes.h"
#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::KeyboardMidiDialog;

namespace
{
/** The panel as the roll sets it up, over state the test owns, the layout preference restored. */
struct PanelRig
{
    prefs::Preferences& p = prefs::Preferences::instance();
    const int savedLayout = p.keyboardLayout;
    bool enabled = true;
    int octave = 3;
    std::set<int> held;
    KeyboardMidiDialog panel { prefs::Preferences::instance(), prefs::ThemeStore::instance() };
    std::vector<bool> toggles;
    std::vector<int> octaves;
    int closes = 0;

    PanelRig()
    {
        p.keyboardLayout = 0;
        panel.enabled = &enabled;
        panel.octave = &octave;
        panel.heldKeys = &held;
        panel.onToggle = [this] (bool on) { toggles.push_back (on); };
        panel.onOctave = [this] (int o) { octaves.push_back (o); };
        panel.onClose = [this] { ++closes; };
        panel.setBounds (0, 0, 380, 420);
    }
    ~PanelRig()
    {
        p.keyboardLayout = savedLayout;
        p.save();
    }
    juce::Point<int> centreOf (juce::Rectangle<float> r) const { return r.getCentre().roundToInt(); }
};

/** Text drawn in a box, found by rendering the panel and looking for the glyphs' colour. */
bool drawsColourIn (const juce::Image& image, juce::Rectangle<int> box, juce::Colour colour, int tolerance = 30)
{
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - colour.getRed()) < tolerance && std::abs (c.getGreen() - colour.getGreen()) < tolerance
                && std::abs (c.getBlue() - colour.getBlue()) < tolerance)
                return true;
        }
    return false;
}
} // namespace

TEST (KeyboardMidiDialog, EveryKeyShownPlaysTheNoteTheRollPlays)
{
    for (int layout = 0; layout < 3; ++layout)
        for (bool upper : { false, true })
        {
            int keys = 0;
            for (bool black : { false, true })
                for (int slot = 0; slot < 10; ++slot)
                {
                    SCOPED_TRACE (juce::String (layout) + (upper ? " upper " : " lower ") + (black ? "black " : "white ") + juce::String (slot));
                    int semitone = 0;
                    const char key = KeyboardMidiDialog::stripKey (layout, upper, black, slot, semitone);
                    if (key == 0)
                        continue;
                    ++keys;
                    for (int octave : { 0, 3, 8 })
                    {
                        const int note = octave * 12 + semitone;
                        EXPECT_EQ (pianoroll::computerKeyToNote (key, layout, octave), note <= 127 ? note : -1);
                    }
                }
            EXPECT_EQ (keys, 17) << "every key of the row is drawn once";
        }
}

TEST (KeyboardMidiDialog, StripsShowTheLayoutsOwnKeys)
{
    struct Case
    {
        int layout;
        bool upper, black;
        const char* keys; // '-' for an empty slot
    };
    const Case cases[] = {
        { 0, true, true, "-23-567-90" },  { 0, true, false, "QWERTYUIOP" },  { 1, true, false, "AZERTYUIOP" },
        { 2, true, false, "QWERTZUIOP" }, { 0, false, true, "SD-GHJ-L;-" }, { 1, false, true, "SD-GHJ-LM-" },
        { 0, false, false, "ZXCVBNM,./" }, { 1, false, false, "WXCVBN,;:!" }, { 2, false, false, "YXCVBNM,./" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keys);
        juce::String seen;
        for (int slot = 0; slot < 10; ++slot)
        {
            int semitone = 0;
            const char key = KeyboardMidiDialog::stripKey (c.layout, c.upper, c.black, slot, semitone);
            seen << (key == 0 ? '-' : key);
        }
        EXPECT_EQ (seen, juce::String (c.keys));
    }
    int semitone = 0;
    EXPECT_EQ (KeyboardMidiDialog::stripKey (0, true, true, 10, semitone), 0);
    EXPECT_EQ (KeyboardMidiDialog::stripKey (0, true, true, -1, semitone), 0);
}

TEST (KeyboardMidiDialog, NamesNotesWithC4AsSixtyAndLeavesNotesPastTheRangeBlank)
{
    const std::pair<int, const char*> cases[] = { { 60, "C4" }, { 36, "C2" }, { 0, "C-1" }, { 61, "C#4" }, { 124, "E9" },
                                                   { 127, "G9" }, { 128, "" }, { -1, "" } };
    for (auto [note, name] : cases)
        EXPECT_EQ (KeyboardMidiDialog::noteName (note), juce::String (name)) << note;
}

TEST (KeyboardMidiDialog, CaptionsFollowTheLayout)
{
    struct Case
    {
        int layout;
        const char *upper, *lower;
    };
    const Case cases[] = { { 0, "UPPER  (1-0 / Q-P)", "LOWER  (S-; / Z-/)" },
                           { 1, "UPPER  (1-0 / A-P)", "LOWER  (S-M / W-!)" },
                           { 2, "UPPER  (1-0 / Q-P)", "LOWER  (S-; / Y-/)" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (KeyboardMidiDialog::upperCaption (c.layout), juce::String (c.upper));
        EXPECT_EQ (KeyboardMidiDialog::lowerCaption (c.layout), juce::String (c.lower));
    }
}

TEST (KeyboardMidiDialog, ButtonsAskTheRollAndStopAtTheOctaveLimits)
{
    PanelRig rig;
    test::ComponentBench bench (rig.panel);
    const auto l = rig.panel.layout();

    bench.click (rig.centreOf (l.octaveUp));
    bench.click (rig.centreOf (l.octaveDown));
    EXPECT_EQ (rig.octaves, (std::vector<int> { 4, 2 }));
    EXPECT_EQ (rig.octave, 3) << "the panel never changes the roll's state itself";

    rig.octaves.clear();
    rig.octave = 0;
    bench.click (rig.centreOf (l.octaveDown));
    rig.octave = 8;
    bench.click (rig.centreOf (l.octaveUp));
    EXPECT_TRUE (rig.octaves.empty());

    bench.click (rig.centreOf (l.toggle));
    rig.panel.enabled = nullptr;
    bench.click (rig.centreOf (l.toggle));
    EXPECT_EQ (rig.toggles, (std::vector<bool> { false, true }));

    // Without an octave the buttons do nothing at all.
    rig.panel.octave = nullptr;
    bench.click (rig.centreOf (l.octaveUp));
    EXPECT_TRUE (rig.octaves.empty());

    // The close button sits in the title area: it closes and does not drag.
    const auto before = rig.panel.getPosition();
    bench.mouseDown (rig.centreOf (l.close));
    bench.mouseDrag (rig.centreOf (l.close) + juce::Point<int> (30, 30));
    bench.mouseUp (rig.centreOf (l.close) + juce::Point<int> (30, 30));
    EXPECT_EQ (rig.closes, 1);
    EXPECT_EQ (rig.panel.getPosition(), before);
}

TEST (KeyboardMidiDialog, DraggingTheTitleMovesThePanel)
{
    PanelRig rig;
    juce::Component parent;
    parent.setBounds (0, 0, 1000, 800);
    parent.setVisible (true); // presses are routed to children only inside a visible parent
    parent.addAndMakeVisible (rig.panel);
    rig.panel.setTopLeftPosition (100, 100);
    test::ComponentBench bench (parent);
    bench.mouseDown ({ 150, 120 });
    bench.mouseDrag ({ 190, 160 });
    bench.mouseUp ({ 190, 160 });
    EXPECT_EQ (rig.panel.getPosition(), juce::Point<int> (140, 140));
    EXPECT_TRUE (rig.toggles.empty());
    EXPECT_EQ (rig.closes, 0);
}

TEST (KeyboardMidiDialog, ALayoutChipIsSavedAndRedrawsTheMap)
{
    PanelRig rig;
    test::ComponentBench bench (rig.panel);
    const auto l = rig.panel.layout();
    bench.click (rig.centreOf (l.layoutChips[1]));
    EXPECT_EQ (rig.p.keyboardLayout, 1);
    // The saved file holds the choice, so it survives a restart.
    const auto saved = juce::JSON::parse (prefs::Preferences::settingsFile());
    EXPECT_EQ ((int) saved.getProperty ("keyboardLayout", -1), 1);
    bench.click (rig.centreOf (l.layoutChips[2]));
    EXPECT_EQ (rig.p.keyboardLayout, 2);
}

TEST (KeyboardMidiDialog, HeldKeysLightOnlyWhileKeyboardMidiIsOn)
{
    PanelRig rig;
    test::ComponentBench bench (rig.panel);
    const auto l = rig.panel.layout();
    const auto accent = prefs::ThemeStore::instance().accent();
    // Key Z: the first white key of the lower row.
    const auto zKey = juce::Rectangle<float> (12.0f, l.lowerWhiteY, l.keyWidth, 42.0f).toNearestInt().reduced (3);
    auto litShade = [&] {
        return bench.render().getPixelAt (zKey.getX() + 2, zKey.getBottom() - 6);
    };
    const auto idle = litShade();
    rig.held = { 'Z' };
    const auto lit = litShade();
    auto distanceToAccent = [&] (juce::Colour c) {
        return std::abs (c.getRed() - accent.getRed()) + std::abs (c.getGreen() - accent.getGreen())
               + std::abs (c.getBlue() - accent.getBlue());
    };
    EXPECT_LT (distanceToAccent (lit), distanceToAccent (idle)) << "a held key takes the accent";
    rig.enabled = false;
    EXPECT_EQ (litShade(), idle) << "with keyboard MIDI off a held key is not lit";

    // The switch's caption and the title are on screen.
    rig.enabled = true;
    const auto image = bench.render();
    EXPECT_TRUE (drawsColourIn (image, { 12, 18, 200, 22 }, juce::Colours::white));
    rig.enabled = false;
    EXPECT_TRUE (drawsColourIn (bench.render(), l.toggle.toNearestInt(), juce::Colour (0xff7a7a9a), 12));
}
