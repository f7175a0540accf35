// The take row shows the current audio take and Trash moves it to the desktop trash, where a
// file manager can put it back.
#include "VoicePanelFixture.h"

#include "views/voice/TakeDragRow.h"
#include "views/voice/TakeTrash.h"

#include <cstdlib>

using namespace glimmerkey;

namespace
{
/** Points HOME at a temporary folder for the test and restores it after. */
struct ScopedHome
{
    // The old values are saved in the initialisers, before the body changes the environment.
    // XDG_DATA_HOME has to go because it takes precedence over HOME's .local/share, and the trash
    // would then land outside the temporary folder.
    explicit ScopedHome (const juce::File& home)
        : oldHome (juce::SystemStats::getEnvironmentVariable ("HOME", {})),
          oldData (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
    {
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        unsetenv ("XDG_DATA_HOME");
    }
    // XDG_DATA_HOME is put back only if it had a value; otherwise it stays unset rather than
    // becoming an empty variable.
    ~ScopedHome()
    {
        setenv ("HOME", oldHome.toRawUTF8(), 1);
        if (oldData.isNotEmpty())
            setenv ("XDG_DATA_HOME", oldData.toRawUTF8(), 1);
    }
    juce::String oldHome, oldData;
};

struct VoiceTakeRow : test::VoicePanelFixture
{
    juce::String takePath;
    VoiceTakeRow()
    {
        // The path is read through the fixture at each call, so a test changes the current take by
        // assigning takePath, then polls the row to make it notice.
        ctx.currentScanLayerFile = [this] { return takePath; };
    }
};
} // namespace

TEST_F (VoiceTakeRow, ShowsTheTakeAndTrashMovesItRecoverably)
{
    test::TempFolder home;
    // Declared after the folder, so it is destroyed first: HOME points back to its old place
    // before the temporary folder goes.
    ScopedHome scoped (home.get());
    auto& p = open();
    p.selectTab (views::VoiceSettingsComponent::tabInput);

    // No take: nothing to trash, nothing said; nor when the row names a folder.
    p.trash.onClick();
    EXPECT_TRUE (warnings.empty());
    takePath = root.get().getFullPathName();
    p.takeRow.poll();
    p.trash.onClick();
    // The message is evaluated only when the check fails, so back() is not called on an empty
    // list.
    EXPECT_TRUE (warnings.empty()) << warnings.back().first;
    EXPECT_TRUE (root.get().isDirectory());

    const auto take = writeSungLine (root / "Take 1.wav", { 62 });
    takePath = take.getFullPathName();
    p.takeRow.poll();
    // The size is asserted first because the next line dereferences the largest bar, which an
    // empty list does not have.
    ASSERT_EQ (p.takeRow.overviewBars().size(), (size_t) views::TakeDragRow::bins);
    EXPECT_GT (*std::max_element (p.takeRow.overviewBars().begin(), p.takeRow.overviewBars().end()), 0.3f);

    p.trash.onClick();
    EXPECT_FALSE (take.exists());
    const auto trashed = home / ".local/share/Trash/files/Take 1.wav";
    EXPECT_TRUE (trashed.existsAsFile());
    const auto info = (home / ".local/share/Trash/info/Take 1.wav.trashinfo").loadFileAsString();
    // The info file records where the take came from, with spaces written as %20; a file manager
    // needs this path to restore it.
    EXPECT_TRUE (info.contains ("Path=" + take.getParentDirectory().getFullPathName().replace (" ", "%20")));
    ASSERT_FALSE (warnings.empty());
    EXPECT_EQ (warnings.back().first, "Moved to Recycle Bin: Take 1.wav");

    // A second take of the same name gets its own name in the trash.
    writeSungLine (take, { 64 });
    // No poll is needed here, since the new file has the path the row already names.
    p.trash.onClick();
    // Two files prove that the second take did not replace the first.
    EXPECT_EQ ((home / ".local/share/Trash/files").getNumberOfChildFiles (juce::File::findFiles), 2);
}

// A plain file named .local blocks the creation of the trash folders beneath it, so the move
// cannot succeed. The take must then stay where it was, with a warning that names it.
TEST_F (VoiceTakeRow, AFailedTrashKeepsTheFileAndSaysSo)
{
    test::TempFolder home;
    ScopedHome scoped (home.get());
    (home / ".local").replaceWithText ("a file where the data folder should be");
    auto& p = open();
    const auto take = writeSungLine (root / "keep.wav", { 62 });
    takePath = take.getFullPathName();
    p.trashTake();
    EXPECT_TRUE (take.existsAsFile());
    ASSERT_FALSE (warnings.empty());
    EXPECT_EQ (warnings.back().first, "Could not delete keep.wav");
}

TEST (TakeDragRow, ShortSilentAndUnreadableTakes)
{
    test::TempFolder folder;
    const auto tiny = test::VoicePanelFixture::writeSungLine (folder / "tiny.wav", {}, 0.0);
    // A take without notes or length still gets its full set of bars, while an unreadable file
    // gives none, so an empty overview means unreadable and not silent.
    EXPECT_EQ (views::TakeDragRow::buildOverview (tiny).size(), (size_t) views::TakeDragRow::bins); // silence only
    const auto bad = folder / "bad.wav";
    bad.replaceWithText ("RIFF????");
    EXPECT_TRUE (views::TakeDragRow::buildOverview (bad).empty());
}

TEST (VoicePresetList, ListsOnlyTopLevelPresetsSortedWithoutCase)
{
    test::TempFolder folder;
    for (auto name : { "cSoft.gvp", "AGrit.gvp", "bBright.gvp", "readme.txt" })
        (folder / name).replaceWithText ("x");
    (folder / "sub").createDirectory();
    (folder / "sub/Hidden.gvp").replaceWithText ("x");
    const auto list = views::VoiceSettingsComponent::listVoicePresets (folder.get());
    // Five files were written; the text file and the preset in the subfolder do not count. The
    // assertion also guards the three indexes below.
    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[0].getFileName(), "AGrit.gvp");
    EXPECT_EQ (list[1].getFileName(), "bBright.gvp");
    EXPECT_EQ (list[2].getFileName(), "cSoft.gvp");
}
