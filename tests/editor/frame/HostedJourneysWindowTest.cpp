// The plug-in's window inside the VST3 test host under a (virtual) X display, worked from outside
// as a person's desktop would, on the journeys that end where a musician expects. A settings file
// the plug-in cannot use: "Some settings were reset" stays at the window's foot until OK. The
// Camera tool reached from Settings > "Camera Settings..." > "Draw camera path": two clicks draw a
// path, F twice picks Cam, and while the host plays the view rises along the path. The Stamp
// tool's right click erases the note under it. What the plug-in did is read from the state the
// host saves. Skipped without a display or XTEST; GK_SCREENSHOTS=<folder> writes the window's
// pictures there.
#include "editor/bench/EditorBench.h"
#include "editor/core/EditorParts.h"
#include "editor/core/EditorViews.h"
#include "editor/header/HeaderMenus.h"
#include "editor/notices/SettingsResetNotice.h"
#include "pianoroll/PianoRollEditor.h"
#include "pianoroll/camera/CameraPath.h"
#include "pianoroll/camera/CameraSettingsModal.h"
#include "pianoroll/camera/FollowCamera.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTools.h"
#include "platform/CheckedNumbers.h"

#include <gtest/gtest.h>

// After every JUCE and roll header: the harness brings in Xlib, whose macros break them.
#include "editor/frame/HostWindowUser.h"

#include <X11/keysym.h>

#include <chrono>
#include <string>
#include <thread>

namespace hostedjourneys
{
using namespace glimmerkey::test::appwindow;
namespace pr = glimmerkey::pianoroll;
using Area = juce::Rectangle<int>;
using Point = juce::Point<int>;


class HostedJourneysWindow : public HostWindowUser
{
protected:
    int amberIn (Area area) { return noticeAmberPixels (pixels (area)); }
};
} // namespace hostedjourneys

using hostedjourneys::HostedJourneysWindow;

TEST_F (HostedJourneysWindow, TheSettingsNoticeStaysTheCameraPathIsDrawnAndFollowedAndTheStampsRightClickErases)
{
    using namespace hostedjourneys;
    // Where things lie, from the plug-in's editor opened headlessly at the window's size.
    auto& h = *twin;
    const float s = (float) scale / 100.0f;
    const auto noticeArea = glimmerkey::editor::SettingsResetNotice::boundsIn ({ windowWidth, windowHeight }, s);
    const Point ok (noticeArea.getRight() - juce::roundToInt (38.0f * s), noticeArea.getCentreY());
    auto& views = h.bench.views();
    const Point settingsButton = h.bench.editor().getLocalArea (&views.settingsButton, views.settingsButton.getLocalBounds()).getCentre();
    const int downsToCamera = downPressesTo (h.bench.parts().menus.settingsMenu(), 5);
    ASSERT_GT (downsToCamera, 0) << "the settings menu has Camera Settings...";
    const auto g = h.geometry();
    const auto modal = pr::camerasettings::layOut (g);
    const Point drawPath = h.inWindow (modal.drawPath.getCentre());
    const Area modalTitle (h.inWindow (modal.title.getTopLeft()), h.inWindow (modal.title.getBottomRight()));
    const float middle = g.noteGridArea().getCentreY();
    const Point keys[] = { h.inWindow ({ g.beatToX (2.0), middle }), h.inWindow ({ g.beatToX (8.0), middle - 5.0f * g.rowHeight() }) };
    const auto grid = g.noteGridArea();
    const Area keyColumn (h.inWindow ({ 0.0f, grid.getY() }), h.inWindow ({ (float) g.keyboardWidth(), grid.getBottom() }));
    const Point stampPill = h.toolPill (pr::toolStamp), pencilPill = h.toolPill (pr::toolPencil);
    const Point firstNote = h.at (h.beat, h.pitch - 6), secondNote = h.at (h.beat + 2.0, h.pitch - 6);
    const double firstBeat = h.beat;
    const int notePitch = h.pitch - 6;
    // The same steps headlessly: the path they draw.
    pr::setModalOpen (h.roll().state, "camera", true); // as the menu's item opens it
    h.settle();
    h.click (drawPath);
    ASSERT_EQ (h.roll().state.tool.tool, pr::toolCamera);
    for (const auto k : keys)
        h.click (k);
    const auto path = h.roll().context().registries.folderStates.get<pr::CameraPathState>().points;
    ASSERT_EQ (path.size(), 2u);
    twin.reset();

    // (The notice's place in front of the what's-new dialog is the headless tests'.)
    ASSERT_TRUE (writeSettingsWithAWrongValue (home.get()));
    std::string why;
    ASSERT_TRUE (startHost (why)) << why;

    // The notice stays until read.
    ASSERT_TRUE (eventually ([&] { return amberIn (noticeArea) > 200; }, std::chrono::seconds (20))) << "the notice never showed";
    std::this_thread::sleep_for (std::chrono::seconds (3));
    ASSERT_GT (amberIn (noticeArea), 200) << "the notice went before it was read";
    screenshot (display, window(), "hosted-notice");
    click (ok);
    ASSERT_TRUE (eventually ([&] { return amberIn (noticeArea) < 20; }, std::chrono::seconds (10))) << "OK did not take the notice away";

    // The Stamp tool's right click erases the note under it.
    click (pencilPill);
    click (firstNote);
    click (secondNote);
    click (stampPill);
    rightClick (secondNote);
    screenshot (display, window(), "hosted-stamp-erased");

    // Settings > Camera Settings..., Draw camera path, two clicks, F twice, and play.
    auto menusBefore = popups();
    const auto noModal = pixels (modalTitle);
    click (settingsButton);
    ASSERT_TRUE (chooseFromMenu (menusBefore, downsToCamera, why)) << why;
    ASSERT_TRUE (waitForChange (modalTitle, noModal)) << "Camera Settings did not open";
    screenshot (display, window(), "hosted-camera-settings");
    const auto modalShown = pixels (modalTitle);
    click (drawPath);
    ASSERT_TRUE (waitForChange (modalTitle, modalShown)) << "Draw camera path did not close the modal";
    for (const auto k : keys)
        click (k);
    screenshot (display, window(), "hosted-camera-path");
    tap (XK_f);
    tap (XK_f);
    // The plug-in reads its keys on an X connection of its own: the follow mode shows in the
    // saved state once they have landed.
    juce::File saved;
    ASSERT_TRUE (eventually ([&] {
        saved = saveState();
        const auto xml = pluginStateXmlIn (saved, why);
        return xml != nullptr && xml->getIntAttribute ("uiFollow") == pr::followcamera::cam;
    }, std::chrono::seconds (10)))
        << "F twice did not pick Cam";
    const auto rowsAtRest = pixels (keyColumn);
    EXPECT_EQ (command ("play"), "ok playing");
    ASSERT_TRUE (waitForChange (keyColumn, rowsAtRest)) << "the rows never moved with the camera path";
    ASSERT_TRUE (waitUntilStill (keyColumn, std::chrono::milliseconds (1500))) << "the rows kept moving after the path's last key";
    screenshot (display, window(), "hosted-camera-playing");
    HostStatus status;
    ASSERT_TRUE (waitForStatus ([] (const HostStatus& st) { return st.beat > 8.5; }, std::chrono::seconds (30), &status));

    const auto state = pluginStateXmlIn (saveState ("followed.bin"), why);
    ASSERT_NE (state, nullptr) << why;
    EXPECT_EQ (state->getIntAttribute ("uiFollow"), pr::followcamera::cam);
    EXPECT_NEAR (glimmerkey::platform::CheckedNumbers::doubleValue (state->getStringAttribute ("viewScrollY")),
                 g.clampRowScroll (pr::followcamera::pathOriginRows - (float) pr::followcamera::pathHeightAt (path, 9.0)), 0.03)
        << "the rows follow the path to its last key";
    EXPECT_EQ (command ("stop"), "ok stopped");

    const auto notes = mainNotesIn (saveState ("erased.bin"), why);
    ASSERT_NE (notes, nullptr) << why;
    ASSERT_EQ (notes->size(), 1u) << "two notes drawn, the Stamp tool's right click erased one";
    EXPECT_NEAR (notes->front().startBeat, firstBeat, 1e-6) << "the first stays";
    EXPECT_EQ (notes->front().noteNumber, notePitch);
    ASSERT_TRUE (closeHost (why)) << why;
}
