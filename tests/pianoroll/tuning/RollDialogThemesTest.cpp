// The roll's own dialogs (the scale highlight, the custom pitch division, the computer keyboard
// panel) draw in the accent of the theme store the roll was handed, not in the process's.
#include "TuningSnapFixture.h"

#include "pianoroll/panels/KeyboardMidiDialog.h"
#include "pianoroll/panels/KeyboardMidiPanel.h"
#include "pianoroll/tuning/PitchDivisionDialog.h"
#include "pianoroll/tuning/ScaleHighlightDialog.h"
#include "pianoroll/tuning/ScaleHighlightPanel.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <functional>
#include <ostream>

using namespace glimmerkey;

namespace
{
// Pure magenta has full red and blue and no green. The test leans on that missing green to tell
// this accent from the process's own.
const juce::Colour loud (0xffff00ff);

/** A skin no built-in one has; it lives as long as the process, so a roll may keep it. */
prefs::ThemeStore& loudThemes()
{
    // Built on the first call and shared by every case after that. Each call writes the same
    // custom theme and selects it again, so repeated calls leave the same state.
    static prefs::ThemeStore store;
    auto custom = store.customTheme();
    custom.accent = custom.accent2 = loud.getARGB();
    store.setCustomTheme (custom);
    store.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    return store;
}

struct RollDialogCase
{
    const char* name;
    // Opens the dialog and returns it, or null if none came up, which the test asserts against.
    // The roll is passed because one of the dialogs is opened on a given component.
    std::function<juce::Component*(const pianoroll::RollContext&, juce::Component& roll)> open;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in
// failures instead of its raw bytes.
std::ostream& operator<< (std::ostream& out, const RollDialogCase& c)
{
    return out << c.name;
}

class RollDialogThemes : public test::TuningSnapRoll, public ::testing::WithParamInterface<RollDialogCase>
{
};

TEST_P (RollDialogThemes, DrawsInTheAccentOfTheRollsOwnThemeStore)
{
    // Guards the check below: the two greens must differ by more than 100, so a plain fill in the
    // process's accent can't come within the 24 that counts as lit.
    ASSERT_GT (std::abs (prefs::ThemeStore::instance().accent().getGreen() - loud.getGreen()), 100);
    // A copy with only the theme pointer changed. It's linked before the dialog opens, so the
    // dialog is created from a roll that already holds the loud store.
    auto services = ctx().services;
    services.themes = &loudThemes();
    bench.roll().linkServices (services);
    bench.addNote (60, 0.0, 1.0);

    auto* dialog = GetParam().open (ctx(), bench.roll());
    ASSERT_NE (dialog, nullptr);
    const auto picture = test::ComponentBench (*dialog).render();
    const int lit = test::ComponentBench::countPixels (picture, picture.getBounds(), [] (juce::Colour c) {
        // Sums the differences of the three channels: (250, 8, 250) gives 5 + 8 + 5 = 18 and
        // counts, while (255, 24, 255) gives 24 and doesn't.
        return std::abs (c.getRed() - loud.getRed()) + std::abs (c.getGreen() - loud.getGreen()) + std::abs (c.getBlue() - loud.getBlue()) < 24;
    });
    EXPECT_GT (lit, 0);
}

// Each lambda opens its dialog by that dialog's own route, then fetches the pointer from where
// that route keeps it. The names become test name suffixes, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P (
    Dialogs, RollDialogThemes,
    ::testing::Values (RollDialogCase { "ScaleHighlight",
                                        [] (const pianoroll::RollContext& c, juce::Component& roll) -> juce::Component* {
                                            pianoroll::scalehighlight::open (c, roll);
                                            return pianoroll::tuningactions::stateOf (c).scaleDialog.get();
                                        } },
                       RollDialogCase { "PitchDivision",
                                        [] (const pianoroll::RollContext& c, juce::Component&) -> juce::Component* {
                                            pianoroll::tuningactions::openPitchDivisionDialog (c);
                                            return pianoroll::tuningactions::stateOf (c).divisionDialog.dialog.getComponent();
                                        } },
                       RollDialogCase { "KeyboardMidi",
                                        [] (const pianoroll::RollContext& c, juce::Component&) -> juce::Component* {
                                            pianoroll::keyboardmidipanel::open (c);
                                            return pianoroll::keyboardmidipanel::openPanel (c);
                                        } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
