// The CUSTOM PLAYHEAD section as the Design panel's OPTIONS page shows it: drawn and laid out from
// one walk, and its presses: a shape tile, the picture box's anchor drag, the size drag, the tint
// switch and Remove. (Files dropped on the card go through the roll's drop targets, tested there.)
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollPress.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/paint/RollPaintMemory.h"
#include "pianoroll/playhead/PlayheadPictureStore.h"
#include "pianoroll/playhead/PlayheadSection.h"
#include "pianoroll/support/OneFileChooser.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "pianoroll/core/RollServices.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using namespace glimmerkey::pianoroll;

namespace
{
struct PlayheadSection : ::testing::Test
{
    test::TempFolder root;
    std::unique_ptr<test::RollBench> bench;
    prefs::Preferences& prefs = prefs::Preferences::instance();

    PlayheadSection()
    {
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs.playheadImageFile = {};
        bench = std::make_unique<test::RollBench>();
    }
    ~PlayheadSection() override
    {
        bench.reset();
        prefs.playheadImageFile = {};
        platform::AppFolders::overrideRootForTesting ({});
    }
    const RollContext& context() { return bench->roll().context(); }
    PlayheadSectionState& st() { return context().registries.folderStates.get<PlayheadSectionState>(); }
    const PlayheadPicture& picture() { return context().registries.folderStates.get<RollPaintMemory>().playheadPicture; }
    /** A drag step and the release, through the roll's routers, as the Design panel's press
        leaves them to the roll. */
    void dragTo (juce::Point<float> p)
    {
        RollPress step { p.x, p.y, juce::ModifierKeys::leftButtonModifier, 1 };
        context().registries.drags.dispatch (context(), step, 50.0f);
    }
    void release()
    {
        RollPress up { 0.0f, 0.0f, {}, 1 };
        context().registries.releases.dispatch (context(), up);
    }
    /** Lays the section out (and draws it into a picture), as the OPTIONS page does. */
    float walk (bool draw = true, juce::Image* into = nullptr)
    {
        juce::Image scratch (juce::Image::ARGB, 400, 300, true);
        juce::Image& image = into != nullptr ? *into : scratch;
        juce::Graphics g (image);
        return playheadsection::paint (context(), { draw ? &g : nullptr, 1.0f, juce::Colours::orange, 20.0f, 10.0f, 360.0f });
    }
};
} // namespace

TEST_F (PlayheadSection, AShapeTileStoresTheShapeAndShowsThePictureControls)
{
    const float plainEnd = walk();
    EXPECT_TRUE (st().remove.isEmpty());
    EXPECT_TRUE (st().tint.isEmpty());
    EXPECT_TRUE (st().pictureArea.isEmpty());
    ASSERT_TRUE (playheadsection::press (context(), st().shapes[1].getCentre()));
    EXPECT_EQ (prefs.playheadImageFile, "head.svg");
    EXPECT_TRUE (picture().hasPicture());
    const float withPicture = walk();
    EXPECT_GT (withPicture, plainEnd); // the tint row
    EXPECT_FALSE (st().remove.isEmpty());
    EXPECT_FALSE (st().pictureArea.isEmpty());
    EXPECT_TRUE (st().box.contains (st().pictureArea));
    // Laying out without drawing gives the same rectangles.
    const auto drawnBox = st().sizeSlider;
    EXPECT_EQ (walk (false), withPicture);
    EXPECT_EQ (st().sizeSlider, drawnBox);
}

TEST_F (PlayheadSection, TheAnchorAndSizeDragsSaveAtTheirRelease)
{
    playheadsection::press (context(), (walk(), st().shapes[0].getCentre()));
    walk();
    const auto area = st().pictureArea;
    // Through the roll's drag and release, as the Design panel hands the press on.
    ASSERT_TRUE (playheadsection::press (context(), { area.getX() + 0.05f * area.getWidth(), area.getCentreY() }));
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.0f);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorY, 0.5f);
    dragTo ({ area.getRight() + 10.0f, area.getY() - 10.0f });
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 1.0f);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorY, 0.0f);
    release();
    EXPECT_FALSE (st().anchorDragging);
    EXPECT_TRUE (prefs::settingsFile().loadFileAsString().contains ("playheadImageAnchorX"));

    const auto slider = st().sizeSlider;
    ASSERT_TRUE (playheadsection::press (context(), { slider.getX(), slider.getCentreY() }));
    EXPECT_FLOAT_EQ (prefs.playheadImageSize, 8.0f);
    dragTo ({ slider.getRight() + 40.0f, slider.getCentreY() });
    EXPECT_FLOAT_EQ (prefs.playheadImageSize, 128.0f);
    release();
    EXPECT_FALSE (st().sizeDragging);
}

TEST_F (PlayheadSection, ItsButtonsSliderAndSwitchAreTheDesignPanelsOwnRows)
{
    playheadsection::press (context(), (walk(), st().shapes[2].getCentre()));
    juce::Image image (juce::Image::ARGB, 400, 300, true);
    walk (true, &image);
    const auto choose = st().choose;
    // The panel's plain button: dark fill, not a raised slate one.
    EXPECT_EQ (image.getPixelAt ((int) choose.getX() + 4, (int) choose.getCentreY()), juce::Colour (0xff0d1117));

    // The Size row starts 30 px below the hint (which sits 5 px under the 22 px buttons) and, like
    // every slider row of the panel, answers across its label line too.
    const float rowWidth = 360.0f - 92.0f - 12.0f;
    ASSERT_TRUE (playheadsection::press (context(), { choose.getX() + 0.75f * rowWidth, choose.getY() + 22.0f + 5.0f + 30.0f + 2.0f }));
    EXPECT_NEAR (prefs.playheadImageSize, 0.75f * 120.0f + 8.0f, 0.01f);
    release();

    // The Tint switch: a 32 x 16 track at the row's right end with its knob at the left when off.
    playheadsection::press (context(), st().tint.getCentre());
    ASSERT_FALSE (prefs.playheadImageTint);
    image.clear (image.getBounds());
    const float end = walk (true, &image);
    const auto track = st().tint.reduced (10.0f, 4.0f);
    EXPECT_FLOAT_EQ (track.getRight(), 20.0f + 360.0f);
    EXPECT_FLOAT_EQ (track.getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (end, track.getY() + 22.0f);
    EXPECT_EQ (image.getPixelAt ((int) track.getX() + 8, (int) track.getCentreY()), juce::Colour (0xff64748b));
}

TEST_F (PlayheadSection, TintAndRemove)
{
    playheadsection::press (context(), (walk(), st().shapes[3].getCentre()));
    walk();
    EXPECT_TRUE (prefs.playheadImageTint);
    playheadsection::press (context(), st().tint.getCentre());
    EXPECT_FALSE (prefs.playheadImageTint);
    playheadsection::press (context(), st().remove.getCentre());
    EXPECT_TRUE (prefs.playheadImageFile.isEmpty());
    EXPECT_FALSE (picture().hasPicture());
    EXPECT_FALSE (PlayheadPictureStore::folder().getChildFile ("head.svg").exists());

    EXPECT_FALSE (playheadsection::press (context(), { -100.0f, -100.0f }));
}

TEST_F (PlayheadSection, TheChoosersAnswerImportsAFileAndNothingElseChangesThePicture)
{
    test::OneFileChooser chooser;
    context().services.fileChoosers = &chooser;
    playheadsection::press (context(), (walk(), st().shapes[1].getCentre()));
    ASSERT_EQ (prefs.playheadImageFile, "head.svg");

    // Cancelled, a folder, a file that is gone: the shape stays, and the hint is not the failure's.
    for (const auto& answer : { juce::File(), root.get(), root / "gone.png" })
    {
        SCOPED_TRACE (answer.getFullPathName());
        chooser.answer = answer;
        walk();
        playheadsection::press (context(), st().choose.getCentre());
        EXPECT_EQ (chooser.title, "Choose a playhead picture");
        EXPECT_EQ (prefs.playheadImageFile, "head.svg");
        EXPECT_TRUE (picture().hasPicture());
        EXPECT_FALSE (playheadpicture::storeOf (context()).lastFailed());
    }

    juce::Image dot (juce::Image::ARGB, 8, 8, true);
    dot.clear (dot.getBounds(), juce::Colours::red);
    chooser.answer = root / "Dot.PNG";
    {
        juce::FileOutputStream out (chooser.answer);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (dot, out));
    }
    walk();
    playheadsection::press (context(), st().choose.getCentre());
    EXPECT_EQ (chooser.patterns, "*.png;*.jpg;*.jpeg;*.gif;*.svg");
    EXPECT_EQ (prefs.playheadImageFile, "head.png");
    EXPECT_FALSE (PlayheadPictureStore::folder().getChildFile ("head.svg").exists());
    context().services.fileChoosers = nullptr;
}

TEST_F (PlayheadSection, ARollBuiltLaterShowsTheStoredPictureAndAMissingOneChangesNoSetting)
{
    playheadsection::press (context(), (walk(), st().shapes[4].getCentre()));
    ASSERT_EQ (prefs.playheadImageFile, "head.svg");

    // The next window's roll finds the picture in the folder.
    bench = std::make_unique<test::RollBench>();
    EXPECT_TRUE (picture().hasPicture());

    // Deleted outside the program: the triangle is drawn and the setting still names the file.
    ASSERT_TRUE (PlayheadPictureStore::folder().getChildFile ("head.svg").deleteFile());
    bench = std::make_unique<test::RollBench>();
    EXPECT_FALSE (picture().hasPicture());
    EXPECT_EQ (prefs.playheadImageFile, "head.svg");
}
