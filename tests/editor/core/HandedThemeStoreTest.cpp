// The window's parts paint in the skin of the theme store they are handed, not in the process's:
// each is made over a store of its own whose Custom skin has a loud accent and play colour.
#include "editor/files/HouseModal.h"
#include "editor/files/SketchOpenDialog.h"
#include "editor/header/NavButtons.h"
#include "editor/header/OutputModePill.h"
#include "editor/header/SynthTabButton.h"
#include "editor/header/TransportButtons.h"
#include "editor/header/ViewSwitchTip.h"
#include "editor/news/UpdateBanner.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"
#include "support/ComponentBench.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace glimmerkey;

namespace
{
const juce::Colour loud (0xffff00ff);

/** Pixels of `image` with the loud colour's hue (magenta, blended over dark or lifted toward white). */
int loudPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
            // A pixel counts when red and blue are both strong and close together and green is
            // under half the weaker one. Magenta at half strength over black (128, 0, 128) counts,
            // and so does a lifted (255, 100, 255), as 200 is below 255. White fails because 510
            // is not, and greys fail the same way.
            count += r >= 110 && b >= 110 && std::abs (r - b) < 50 && g * 2 < std::min (r, b) ? 1 : 0;
        }
    return count;
}

struct LoudSkin
{
    prefs::ThemeStore themes;
    LoudSkin()
    {
        // This is a copy, so the two colours reach the store only through setCustomTheme, and the
        // custom skin must then be made the current one.
        auto custom = themes.customTheme();
        custom.accent = loud.getARGB();
        custom.playColor = loud.getARGB();
        themes.setCustomTheme (custom);
        themes.setCurrentIndex (prefs::ThemeStore::customThemeIndex);
    }
};
} // namespace

TEST (HandedThemeStore, EachPartPaintsTheSkinOfTheStoreItIsHanded)
{
    LoudSkin own;
    // Checked after the loud store is made, so this also fails if its colours leaked into the
    // process's store. Without that difference the two renders below could not be told apart.
    ASSERT_NE (prefs::ThemeStore::instance().accent(), loud);
    ASSERT_NE (prefs::ThemeStore::instance().playColour(), loud);
    struct Case
    {
        const char* name;
        // Called twice for each case, once with each store, so a builder must take its skin from
        // the argument alone.
        std::function<std::unique_ptr<juce::Component> (const prefs::ThemeStore&)> make;
        int width, height;
    };
    const Case cases[] = {
        { "synth tab", [] (const prefs::ThemeStore& t) { return std::make_unique<editor::SynthTabButton> (t); }, 70, 28 },
        { "view switch tip", [] (const prefs::ThemeStore& t) { return std::make_unique<editor::ViewSwitchTip> (t); }, 260, 40 },
        { "play button, playing",
          [] (const prefs::ThemeStore& t) {
              auto b = std::make_unique<editor::PlayButton> (t);
              // Set inside the builder so that both renders show the same state.
              b->playing = true;
              return b;
          },
          32, 28 },
        { "output mode pill", [] (const prefs::ThemeStore& t) { return std::make_unique<editor::OutputModePill> (t); }, 120, 28 },
        { "mixer button, active",
          [] (const prefs::ThemeStore& t) {
              auto b = std::make_unique<editor::MixerNavButton> (t);
              b->isActive = [] { return true; };
              return b;
          },
          40, 28 },
        { "update banner",
          [] (const prefs::ThemeStore& t) { return std::make_unique<editor::UpdateBanner> (prefs::Preferences::instance(), t); },
          400, 32 },
        { "house modal",
          [] (const prefs::ThemeStore& t) {
              // The content is a bare component that draws nothing, so loud pixels can only come
              // from the modal around it.
              return std::make_unique<editor::HouseModal> ("Export Audio", std::make_unique<juce::Component>(), "Render", "Cancel", t);
          },
          600, 400 },
        { "sketch open dialog", [] (const prefs::ThemeStore& t) { return std::make_unique<editor::SketchOpenDialog> ("Verse", t); }, 700, 500 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto inProcess = c.make (prefs::ThemeStore::instance());
        // A new component has an empty area, so it needs a size before there is anything to
        // render.
        inProcess->setSize (c.width, c.height);
        EXPECT_EQ (loudPixels (test::ComponentBench (*inProcess).render()), 0) << "the process's skin has no such colour";
        const auto handed = c.make (own.themes);
        handed->setSize (c.width, c.height);
        // A part that ignored its argument and read the process's store would pass the zero check
        // above and fail here.
        EXPECT_GT (loudPixels (test::ComponentBench (*handed).render()), 3) << "painted in the handed store's skin";
    }
}
