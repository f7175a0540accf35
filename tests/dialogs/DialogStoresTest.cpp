// Every edit dialog draws with the stores it is handed, not with the process's: a theme store whose
// Custom skin carries a loud accent shows in its picture, and preferences of its own at another UI
// scale change how it is laid out.
#include "dialogs/arp/ArpDialog.h"
#include "dialogs/chop/ChopDialog.h"
#include "dialogs/join/JoinSettingsDialog.h"
#include "dialogs/lfo/LFODialog.h"
#include "dialogs/ramp/RampDialog.h"
#include "dialogs/strum/StrumDialog.h"
#include "dialogs/tidy/GrooveDialog.h"
#include "dialogs/tidy/PitchSimplifyDialog.h"
#include "dialogs/tidy/QuantizeDialog.h"
#include "dialogs/tidy/SimplifyDialog.h"
#include "dialogs/triggers/MidiTriggerDialog.h"
#include "dialogs/triggers/ModCurveEditor.h"
#include "dialogs/tune/TuneDialog.h"
#include "dialogs/unison/UnisonDialog.h"
#include "dialogs/widgets/PitchPointSliderLookAndFeel.h"
#include "dialogs/widgets/WaveformCanvas.h"
#include "dialogs/widgets/WaveformIconButton.h"
#include "prefs/Preferences.h"
#include "prefs/ShortcutRegistry.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

using namespace glimmerkey;

namespace
{
// Full red and blue with no green. The accent test measures the process's accent against it on the
// green channel, so a skin that already looks like it cannot pass by accident.
const juce::Colour loud (0xffff00ff);

/** The stores a dialog is made with. */
struct Stores
{
    // The members are references, so a Stores owns nothing. The stores behind it must outlive any
    // dialog made from it, and a later change to one of them shows through a Stores built earlier.
    prefs::Preferences& preferences;
    prefs::ThemeStore& themes;
    prefs::ShortcutRegistry& shortcuts;
};

// One parameter of the suites below. The name becomes the tail of the test's name, so it has to be
// unique within its suite and hold only letters, digits and underscores.
struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<juce::Component> (const Stores&)> make;
    juce::Point<int> size;
};

// GoogleTest finds this by argument lookup and prints the case's name with it in a failure,
// instead of dumping the struct's bytes.
std::ostream& operator<< (std::ostream& out, const DialogCase& c)
{
    return out << c.name;
}

// For dialogs whose constructor takes all three stores. The dialog's type is fixed by the template
// argument, so the lambda captures nothing and can build a new dialog on each call.
template <typename Dialog>
DialogCase withAll (const char* name, int w, int h)
{
    return { name, [] (const Stores& s) { return std::make_unique<Dialog> (s.preferences, s.themes, s.shortcuts); }, { w, h } };
}

// For dialogs that take no shortcut registry; the one in the Stores is left unused.
template <typename Dialog>
DialogCase withLook (const char* name, int w, int h)
{
    return { name, [] (const Stores& s) { return std::make_unique<Dialog> (s.preferences, s.themes); }, { w, h } };
}

/** A lit curve button, as the curve rows show the chosen preset. */
DialogCase selectedIconButton()
{
    return { "IconButton",
             [] (const Stores& s) -> std::unique_ptr<juce::Component> {
                 auto button = std::make_unique<dialogs::WaveformIconButton> (s.themes);
                 button->selected = true;
                 return button;
             },
             { 40, 40 } };
}

/** A slider drawn by the dialogs' slider look, half way along. */
DialogCase lookSlider()
{
    // Wraps the slider because a look cannot be rendered alone: the component holds both the look
    // under test and the slider it draws.
    struct LookSlider : juce::Component
    {
        explicit LookSlider (const prefs::ThemeStore& themes) : look (themes)
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            slider.setRange (0.0, 1.0);
            slider.setValue (0.5, juce::dontSendNotification);
            slider.setLookAndFeel (&look);
            addAndMakeVisible (slider);
        }
        // A component must not point at a look that has been destroyed, so the slider lets go of
        // it before the members are torn down.
        ~LookSlider() override { slider.setLookAndFeel (nullptr); }
        void resized() override { slider.setBounds (getLocalBounds()); }
        // Declared before the slider, so it is built first and destroyed last, and the slider
        // never outlives the look it draws with.
        dialogs::PitchPointSliderLookAndFeel look;
        juce::Slider slider;
    };
    return { "SliderLook", [] (const Stores& s) { return std::make_unique<LookSlider> (s.themes); }, { 200, 24 } };
}

// Counts pixels whose red, green and blue differences add up to less than 24, which lets slightly
// blended pixels through. Against the loud colour, f808f8 counts (7 + 8 + 7 = 22) and f708f7 does
// not (8 + 8 + 8 = 24). Alpha is not compared.
int pixelsOf (const juce::Image& picture, juce::Colour colour)
{
    return test::ComponentBench::countPixels (picture, picture.getBounds(), [colour] (juce::Colour c) {
        return std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen()) + std::abs (c.getBlue() - colour.getBlue())
               < 24;
    });
}

// Exact comparison with no tolerance, ending at the first pixel that differs. The bounds are
// checked first, so pictures of unlike size count as different and the loop reads inside both
// images.
bool samePicture (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Holds a set of stores of its own beside the process's and brings both preferences to the same
// starting state, so a difference between two pictures can come only from what the test then
// changes.
struct DialogStores : ::testing::TestWithParam<DialogCase>
{
    prefs::Preferences& processPreferences = prefs::Preferences::instance();
    // Read through the reference above while the members are initialised, before the constructor's
    // body overwrites the process's values. These declarations must stay below that reference.
    const int savedScale = processPreferences.uiScale;
    const bool savedPlugin = processPreferences.runningAsPlugin;

    prefs::Preferences ownPreferences;
    prefs::ThemeStore ownThemes;
    prefs::ShortcutRegistry ownShortcuts;

    DialogStores()
    {
        processPreferences.runningAsPlugin = false;
        processPreferences.uiScale = 100;
        ownPreferences.runningAsPlugin = false;
        ownPreferences.uiScale = 100;
    }
    // The process's preferences outlive the test, so later tests would inherit the changed scale
    // and plugin flag if they were not put back.
    ~DialogStores() override
    {
        processPreferences.uiScale = savedScale;
        processPreferences.runningAsPlugin = savedPlugin;
    }

    // Builds a new dialog for each picture and drops it on return. The tests therefore see what a
    // dialog draws when it is made with the stores as they are now, not whether an open one
    // follows a change.
    juce::Image pictureWith (const Stores& stores)
    {
        auto dialog = GetParam().make (stores);
        dialog->setSize (GetParam().size.x, GetParam().size.y);
        return test::ComponentBench (*dialog).render();
    }
};

/** The widgets the dialogs are built of, which take only a theme store. */
struct WidgetStores : DialogStores
{
};

// A free function, so that both suites can run the same check on their own cases.
void expectDrawnInTheGivenAccent (DialogStores& t)
{
    // Needs a process accent more than 100 away in green, far outside the tolerance of 24 in
    // pixelsOf. Otherwise the zero expected next would say nothing about which store was read.
    ASSERT_GT (std::abs (prefs::ThemeStore::instance().accent().getGreen() - loud.getGreen()), 100);
    const Stores process { t.processPreferences, prefs::ThemeStore::instance(), prefs::ShortcutRegistry::instance() };
    EXPECT_EQ (pixelsOf (t.pictureWith (process), loud), 0) << "the process's skin has no such colour";

    // Edits a copy of the Custom skin, hands it back and then selects it, as the skin's colours
    // count only while it is the current one. Both accents are set, so a dialog that draws with
    // either shows the colour.
    auto custom = t.ownThemes.customTheme();
    custom.accent = custom.accent2 = loud.getARGB();
    t.ownThemes.setCustomTheme (custom);
    t.ownThemes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    EXPECT_GT (pixelsOf (t.pictureWith ({ t.ownPreferences, t.ownThemes, t.ownShortcuts }), loud), 0);
}

TEST_P (DialogStores, DrawsInTheAccentOfTheThemeStoreItWasGiven)
{
    expectDrawnInTheGivenAccent (*this);
}

// The widgets have a suite of their own because they take no preferences. Tests written for the
// base fixture are not run for a derived one, so the scale test below leaves them out.
TEST_P (WidgetStores, DrawsInTheAccentOfTheThemeStoreItWasGiven)
{
    expectDrawnInTheGivenAccent (*this);
}

// The first comparison shows that two renderings at equal scale match to the pixel. Only then does
// a difference at 150 prove that the scale caused it.
TEST_P (DialogStores, LaysOutAtTheScaleOfThePreferencesItWasGiven)
{
    const Stores own { ownPreferences, ownThemes, ownShortcuts };
    const auto atProcessScale = pictureWith (own);
    EXPECT_TRUE (samePicture (atProcessScale, pictureWith ({ processPreferences, ownThemes, ownShortcuts })))
        << "preferences alike draw alike";
    // Only the dialog's own preferences move; the process's stay at 100. A dialog that asked the
    // process for its scale would draw the same picture again and fail here.
    ownPreferences.uiScale = 150;
    EXPECT_FALSE (samePicture (atProcessScale, pictureWith (own))) << "its own preferences at 150 % while the process's are at 100 %";
}

// Each entry gives the constructor shape, the test name and the size set before rendering. A
// dialog added here is covered by both DialogStores tests.
INSTANTIATE_TEST_SUITE_P (Dialogs, DialogStores,
                          ::testing::Values (withLook<dialogs::ArpDialog> ("Arpeggio", 460, 342),
                                             withAll<dialogs::StrumDialog> ("Strum", 480, 430),
                                             withAll<dialogs::UnisonDialog> ("Unison", 420, 349),
                                             withAll<dialogs::RampDialog> ("Ramp", 448, 443),
                                             withAll<dialogs::JoinSettingsDialog> ("Join", 420, 300),
                                             withAll<dialogs::ChopDialog> ("Chop", 520, 438),
                                             withAll<dialogs::LFODialog> ("Lfo", 480, 430),
                                             withLook<dialogs::TuneDialog> ("Tune", 460, 480),
                                             withLook<dialogs::GrooveDialog> ("Groove", 520, 286),
                                             withLook<dialogs::QuantizeDialog> ("Quantize", 568, 300),
                                             withLook<dialogs::SimplifyDialog> ("PointSimplify", 340, 196),
                                             withLook<dialogs::PitchSimplifyDialog> ("PitchSimplify", 440, 216),
                                             withLook<dialogs::MidiTriggerDialog> ("MidiTrigger", 492, 374),
                                             withLook<dialogs::ModCurveEditor> ("ModCurve", 360, 300),
                                             withLook<dialogs::WaveformCanvas> ("WaveformCanvas", 300, 160)),
                          [] (const auto& info) { return std::string (info.param.name); });

INSTANTIATE_TEST_SUITE_P (Widgets, WidgetStores, ::testing::Values (selectedIconButton(), lookSlider()),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
