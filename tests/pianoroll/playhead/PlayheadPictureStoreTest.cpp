// The playhead picture store in a temporary data folder: what an import, a built-in shape and a
// removal leave in the "Playhead" folder and in the settings, and what a failed import leaves alone.
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/playhead/PlayheadPictureStore.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace glimmerkey;
using pianoroll::PlayheadPictureStore;

namespace
{
// Fixture that points the app's data folder at a temporary one and builds a store over it. `root`
// receives what the store writes, while `sources` holds the files to import, so the two never mix.
struct PlayheadStore : ::testing::Test
{
    test::TempFolder root, sources;
    // The settings are one shared instance for the whole process. What a test leaves in them would
    // reach the next one, so the constructor and the destructor both clear the picture's name.
    prefs::Preferences& prefs = prefs::Preferences::instance();
    // The store changes this object on import and removal. It is declared before the store, so it
    // is destroyed after it and the store never outlives its picture.
    pianoroll::PlayheadPicture picture;
    std::unique_ptr<PlayheadPictureStore> store;

    PlayheadStore()
    {
        // Redirected before the store exists, so that no path it asks for, even while being built,
        // can lead to the user's real folder.
        platform::AppFolders::overrideRootForTesting (root.get());
        prefs.playheadImageFile = {};
        prefs.playheadImageTint = true;
        store = std::make_unique<PlayheadPictureStore> (prefs, picture);
    }
    ~PlayheadStore() override
    {
        prefs.playheadImageFile = {};
        // Runs before the members are destroyed, so the app stops using the temporary root while
        // that folder still exists.
        platform::AppFolders::overrideRootForTesting ({});
    }

    // Writes a 12 by 6 picture in solid pink. Its aspect of 12 / 6 = 2 and its colour are what
    // later checks use to recognise it.
    juce::File png (const juce::String& name)
    {
        juce::Image image (juce::Image::ARGB, 12, 6, true);
        image.clear (image.getBounds(), juce::Colours::hotpink);
        const auto file = sources / name;
        // The stream is closed when the function returns, so the file is complete by the time the
        // caller imports it.
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }
    // Borrows the text of a built-in shape as a valid SVG, so an import of it fails only if the
    // store itself refuses.
    juce::File svg (const juce::String& name)
    {
        const auto file = sources / name;
        file.replaceWithText (PlayheadPictureStore::shapeSvg (2));
        return file;
    }
    juce::File stored (const juce::String& name) { return PlayheadPictureStore::folder().getChildFile (name); }
};
} // namespace

// The folder holds one picture at a time under a fixed name, head.svg or head.png, whatever the
// source was called. An upper-case extension counts as well. Each success resets the anchor to the
// middle of the top edge (0.5, 0) and sets the tint by kind: on for an SVG, off for a PNG.
TEST_F (PlayheadStore, AnSvgThenAPngReplaceEachOtherInTheFolder)
{
    ASSERT_TRUE (store->importPicture (svg ("Art.SVG")));
    EXPECT_EQ (prefs.playheadImageFile, "head.svg");
    EXPECT_TRUE (stored ("head.svg").existsAsFile());
    EXPECT_TRUE (prefs.playheadImageTint);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.5f);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorY, 0.0f);
    EXPECT_TRUE (picture.hasPicture());

    // Moves the anchor off its default, so that the check for 0.5 after the next import proves a
    // reset.
    prefs.playheadImageAnchorX = 0.2f;
    ASSERT_TRUE (store->importPicture (png ("Logo.PNG")));
    EXPECT_EQ (prefs.playheadImageFile, "head.png");
    EXPECT_FALSE (stored ("head.svg").exists());
    EXPECT_TRUE (stored ("head.png").existsAsFile());
    EXPECT_FALSE (prefs.playheadImageTint);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.5f);
    EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);

    // A shape after a PNG: head.png goes, head.svg holds the shape with CR LF line breaks.
    ASSERT_TRUE (store->useShape (7));
    EXPECT_FALSE (stored ("head.png").exists());
    EXPECT_EQ (prefs.playheadImageFile, "head.svg");
    EXPECT_TRUE (stored ("head.svg").loadFileAsString().contains ("\r\n"));
    EXPECT_TRUE (prefs.playheadImageTint);
    // Shapes run from 0 to 7; an index on either side is refused.
    EXPECT_FALSE (store->useShape (8));
    EXPECT_FALSE (store->useShape (-1));
}

TEST_F (PlayheadStore, AFailedImportLeavesThePictureItsFileAndTheSettings)
{
    ASSERT_TRUE (store->importPicture (png ("good.png")));
    // A value no import would set, so a failed one that still reset the anchor would be noticed.
    prefs.playheadImageAnchorX = 0.3f;
    const auto broken = sources / "broken.png";
    broken.replaceWithText ("not a picture at all");
    const auto big = sources / "big.svg";
    {
        juce::FileOutputStream out (big);
        const juce::String filler (juce::String::repeatedString ("x", 1024 * 1024));
        for (int i = 0; i < 11; ++i)
            out << filler;
    }
    // Three kinds of failure one after another on the same store: a PNG name over plain text, 11
    // MiB of filler, and a file that was never written. None may disturb the first picture, and
    // lastFailed() holds until the shape below succeeds.
    for (const auto& file : { broken, big, sources / "missing.gif" })
    {
        SCOPED_TRACE (file.getFileName());
        EXPECT_FALSE (store->importPicture (file));
        EXPECT_TRUE (store->lastFailed());
        EXPECT_EQ (prefs.playheadImageFile, "head.png");
        EXPECT_TRUE (stored ("head.png").existsAsFile());
        EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.3f);
        EXPECT_TRUE (picture.hasPicture());
    }
    ASSERT_TRUE (store->useShape (0));
    EXPECT_FALSE (store->lastFailed());
}

TEST_F (PlayheadStore, RemovingForgetsThePictureEvenWhenItsFileIsGone)
{
    ASSERT_TRUE (store->importPicture (png ("a.png")));
    // The file vanishes behind the store's back. Removal must still clear the name and the loaded
    // picture instead of stopping at the missing file.
    stored ("head.png").deleteFile();
    store->removePicture();
    EXPECT_TRUE (prefs.playheadImageFile.isEmpty());
    EXPECT_FALSE (picture.hasPicture());

    // A settings name that leads out of the folder is never deleted.
    const auto outside = sources / "keep.png";
    outside.replaceWithText ("mine");
    prefs.playheadImageFile = "../" + sources.get().getFileName() + "/keep.png";
    store->removePicture();
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (PlayheadStore, AnchorSnapsAndSizeSpansEightTo128Pixels)
{
    const struct
    {
        float in, out;
    } snaps[] = { { 0.05f, 0.0f }, { 0.45f, 0.5f }, { 0.3f, 0.3f }, { 0.95f, 1.0f }, { -3.0f, 0.0f }, { 7.0f, 1.0f } };
    for (const auto& c : snaps)
        EXPECT_FLOAT_EQ (PlayheadPictureStore::snapAnchor (c.in), c.out) << c.in;
    const juce::Rectangle<float> area (100.0f, 50.0f, 64.0f, 32.0f);
    // The point is turned into a fraction of the area. x = 103.2 gives (103.2 - 100) / 64 = 0.05,
    // which snaps to 0; y = 59.6 gives (59.6 - 50) / 32 = 0.3, which stays.
    store->setAnchor (100.0f + 0.05f * 64.0f, 50.0f + 0.3f * 32.0f, area, false);
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.0f);
    EXPECT_NEAR (prefs.playheadImageAnchorY, 0.3f, 1e-5);
    store->setAnchor (0.0f, 0.0f, {}, false); // no picture area: nothing
    EXPECT_FLOAT_EQ (prefs.playheadImageAnchorX, 0.0f);

    // The slider spans x = 10 to 210. Both positions tried lie beyond its ends, so the size stops
    // at 8 and at 128 pixels.
    const juce::Rectangle<float> slider (10.0f, 0.0f, 200.0f, 10.0f);
    store->setSize (-50.0f, slider, false);
    EXPECT_FLOAT_EQ (prefs.playheadImageSize, 8.0f);
    store->setSize (500.0f, slider, false);
    EXPECT_FLOAT_EQ (prefs.playheadImageSize, 128.0f);
}

TEST_F (PlayheadStore, EveryShapeIsAPicture)
{
    for (int i = 0; i < PlayheadPictureStore::shapeCount; ++i)
    {
        SCOPED_TRACE (PlayheadPictureStore::shapeName (i));
        // A new picture for each shape, so one that failed to load could not pass on the drawing
        // of the shape before it.
        pianoroll::PlayheadPicture shape;
        ASSERT_TRUE (shape.loadSvgText (PlayheadPictureStore::shapeSvg (i)));
        // The image starts fully transparent, so the alpha counted below comes from the shape
        // alone.
        juce::Image image (juce::Image::ARGB, 48, 48, true);
        juce::Graphics g (image);
        shape.draw (g, image.getBounds().toFloat(), true, juce::Colours::white, 1.0f);
        int lit = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                lit += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        // At least an eighth of the 2304 pixels, 288, must be exceeded by pixels more than half
        // opaque.
        EXPECT_GT (lit, 48 * 48 / 8); // a filled shape, not a hairline
    }
}

// A dashed stroke of dashes a millionth long, a stroke wider than the picture: the import made
// millions of dashes, and painting them ended the program in the library's edge table.
TEST_F (PlayheadStore, AnSvgTooCostlyToDrawIsRefusedAndThePictureStays)
{
    ASSERT_TRUE (store->importPicture (png ("good.png")));
    const auto dashes = sources / "dashes.svg";
    // The diagonal is about 14.14 units long and a dash with its gap takes 0.000002, which makes
    // some seven million dashes from a very short file. A limit on file size alone would let it
    // through.
    ASSERT_TRUE (dashes.replaceWithText (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M0 0 L10 10" stroke="#000" stroke-width="999999" stroke-dasharray="0.000001 0.000001"/></svg>)svg"));
    EXPECT_FALSE (store->importPicture (dashes));
    EXPECT_TRUE (store->lastFailed());
    EXPECT_EQ (prefs.playheadImageFile, "head.png");
    EXPECT_FALSE (stored ("head.svg").exists());

    // The picture that stays paints as the roll paints it, at its largest.
    juce::Image image (juce::Image::ARGB, 300, 300, true);
    {
        juce::Graphics g (image);
        picture.draw (g, { 10.0f, 10.0f, 256.0f, 256.0f }, false, juce::Colours::white, 1.0f);
    }
    // (138, 138) is the centre of the 256-pixel square that starts at 10. The picture is drawn
    // untinted, so its own pink must appear there unchanged.
    EXPECT_EQ (image.getPixelAt (138, 138), juce::Colours::hotpink);
}

// The library's copy reported success when the disk filled at its last bytes: the picture that
// was there was now the start of the new one, and no picture read.
TEST_F (PlayheadStore, AnImportOntoAFullDiskKeepsThePreviousPicture)
{
    ASSERT_TRUE (store->importPicture (png ("small.png")));
    juce::MemoryBlock before;
    ASSERT_TRUE (stored ("head.png").loadFileAsData (before));
    // A picture of noise, too large for the room left.
    juce::Image noise (juce::Image::RGB, 400, 400, false);
    // Noise hardly compresses, so the PNG stays near its raw 400 * 400 * 3 = 480,000 bytes. The
    // fixed seed gives the same picture on every run.
    juce::Random random (7);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            noise.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));
    const auto large = sources / "large.png";
    {
        juce::FileOutputStream out (large);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (noise, out));
    }
    // Checks the setup: a file that fits within the limit would import normally and the test would
    // prove nothing.
    ASSERT_GT (large.getSize(), 64 * 1024);
    {
        // The limit lasts for this block. The large source had to be written before it, since it
        // would not have fitted either.
        const test::FileSizeLimit fullDisk (64 * 1024);
        EXPECT_FALSE (store->importPicture (large));
    }
    juce::MemoryBlock after;
    ASSERT_TRUE (stored ("head.png").loadFileAsData (after));
    // Compares the bytes, because a file cut short would still exist under the same name.
    EXPECT_EQ (after, before);
    EXPECT_EQ (prefs.playheadImageFile, "head.png");
    EXPECT_TRUE (picture.hasPicture());
    EXPECT_FLOAT_EQ (picture.aspect(), 2.0f);
    // The failed attempt must not leave a partly written file beside head.png.
    EXPECT_EQ (PlayheadPictureStore::folder().getNumberOfChildFiles (juce::File::findFiles), 1);
}
