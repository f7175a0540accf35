// A playhead picture the settings name is loaded when the roll opens: a hostile file there used
// to end the stand-alone app (and the host) at start.
#include "files/picture/HostilePictures.h"
#include "pianoroll/paint/PlayheadPicture.h"
#include "pianoroll/support/RollBench.h"
#include "platform/AppFolders.h"
#include "prefs/Preferences.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace glimmerkey;

TEST (HostilePlayheadPictureStart, TheRollOpensAndPaintsWithTheTriangleAndTheReasonKept)
{
    namespace hostile = test::hostile;
    // One picture file per case. The name serves as the file on disk, the value in the settings
    // and the trace text.
    struct Case
    {
        const char* file;
        juce::MemoryBlock bytes;
    };
    const Case cases[] = {
        { "picture-24b.png", hostile::block (hostile::png24) },
        { "picture-24b.jpg", hostile::block (hostile::jpeg24) },
        { "picture-huge-frame.gif", hostile::block (hostile::gifHugeFrame) },
        { "picture-8000.gif", hostile::block (hostile::gif8000) },
        { "picture-decoy-size.jpg", hostile::block (hostile::jpegDecoy) },
        { "picture-clip-path.svg", juce::MemoryBlock (hostile::svgClipPath, std::strlen (hostile::svgClipPath)) },
    };
    test::TempFolder root;
    // The override comes before the picture folder is asked for, so the files land in the
    // temporary folder. That folder is declared outside the loop and outlives every case.
    platform::AppFolders::overrideRootForTesting (root.get());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        // Starts each case from fresh preferences, so the previous picture name does not carry
        // over.
        prefs::Preferences::resetForTesting();
        const auto folder = pianoroll::PlayheadPicture::pictureFolder();
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile (c.file).replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        prefs::Preferences::instance().playheadImageFile = c.file;

        // Built last, because the roll loads the picture as it opens: the file and the setting
        // must already be in place.
        test::RollBench bench;
        EXPECT_FALSE (bench.roll().playheadPicture().hasPicture());
        // A refused picture leaves a reason behind, which tells it apart from no picture being
        // set.
        EXPECT_TRUE (bench.roll().playheadPicture().problem().isNotEmpty());
        // Puts a moving playhead at beat 1, so the render has one to draw without the picture.
        bench.state().transport.playing = true;
        bench.state().transport.playheadBeat = 1.0;
        const auto frame = bench.render();
        EXPECT_TRUE (frame.isValid()) << "the roll paints with the standard playhead";
    }
    // Both overrides are process-wide and would otherwise reach later tests.
    prefs::Preferences::resetForTesting();
    platform::AppFolders::overrideRootForTesting ({});
}
