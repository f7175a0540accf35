#include "editor/playlist/PlaylistView.h"

#include "editor/deferred/MemoryRefusal.h"
#include "editor/playlist/PlaylistGeometry.h"
#include "editor/playlist/PlaylistHitLayout.h"
#include "editor/playlist/PlaylistMouse.h"
#include "editor/playlist/PlaylistPainter.h"
#include "editor/playlist/PlaylistPalette.h"
#include "model/Arrangement.h"
#include "pianoroll/core/FixedWarnings.h"
#include "pianoroll/paint/OutOfMemoryFrame.h"
#include "prefs/ThemeStore.h"
#include "uikit/FrameRoom.h"
#include "uikit/MenuPlacement.h"
#include "uikit/UiFonts.h"

#include <cmath>
#include <new>

using namespace glimmerkey::editor::playlist;

PlaylistView::PlaylistView (const glimmerkey::prefs::ThemeStore& themesToUse)
    : themes (themesToUse),
      rename (themesToUse),
      context { *this, viewState, arrangement, *this, rename, [this] (juce::PopupMenu m, MenuHandler h) { showMenu (std::move (m), std::move (h)); } }
{
    setOpaque (true);
}

PlaylistView::~PlaylistView()
{
    rename.end (context, false);
}

void PlaylistView::setArrangement (glimmerkey::model::Arrangement* arrangementToShow)
{
    if (arrangement == arrangementToShow)
        return;
    rename.end (context, false);
    arrangement = arrangementToShow;
    viewState.selectedClipId = -1;
    viewState.dragMode = DragMode::None;
    layOut();
    repaint();
}

int PlaylistView::trackCount() const
{
    // The band grows by one lane height per track; a pattern row is shorter than a lane, so
    // counting the patterns too keeps every pattern row (up to the band's cap) on screen: a
    // pattern whose row does not fit could not be dragged onto a track at all.
    if (arrangement == nullptr)
        return 1;
    return juce::jmax (1, (int) arrangement->tracks().size(), (int) arrangement->patterns().size());
}

void PlaylistView::setPlayheadBeat (double beat)
{
    if (std::abs (beat - viewState.playheadBeat) < 1e-6)
        return;
    const double old = viewState.playheadBeat;
    viewState.playheadBeat = beat;
    auto strip = [this] (double b) { repaint ((int) std::floor (xAtBeat (b)) - 3, 0, 7, getHeight()); };
    if (old >= 0.0)
        strip (old);
    strip (beat);
}

int PlaylistView::patternRowAt (juce::Point<float> point) const
{
    return PlaylistGeometry::patternRowAt (arrangement, point);
}

const PlaylistView::ClipHit* PlaylistView::clipAt (juce::Point<float> point) const
{
    return PlaylistHitLayout::clipAt (viewState, point);
}

void PlaylistView::showMenu (juce::PopupMenu menu, MenuHandler handler)
{
    juce::Component::SafePointer<PlaylistView> safe (this);
    std::function<void (int)> onResult = [safe, handler = std::move (handler)] (int result) {
        if (safe != nullptr && safe->arrangement != nullptr)
            glimmerkey::editor::outOfMemory::refusing (*safe, [&] { handler (safe->context, result); });
    };
    if (menuPresenter)
        menuPresenter (std::move (menu), std::move (onResult));
    else
        menu.showMenuAsync (glimmerkey::uikit::menuPlacement::besidePoint (menu, juce::Desktop::getMousePosition(), this, 2), std::move (onResult));
}

void PlaylistView::paint (juce::Graphics& g)
{
    const auto palette = PlaylistPalette::from (themes);
    // Near the address-space limit the frame is refused before the renderer asks for an edge
    // table it could not refuse (its malloc is unchecked and ends the app); the whole frame is
    // asked for again a little later, when memory may be back.
    if (! glimmerkey::pianoroll::outOfMemoryFrame::roomLeftForAFrame())
    {
        g.fillAll (palette.background);
        try
        {
            // Says why the playlist is empty, in what little a line of text asks for.
            g.setColour (palette.faintText);
            g.setFont (glimmerkey::uikit::uiFont (15.0f)); // held ready: loading a face here could end the app
            g.drawText (glimmerkey::pianoroll::fixedwarnings::outOfMemory.title, getLocalBounds(), juce::Justification::centred, false);
        }
        catch (const std::bad_alloc&)
        {
            // Without the words the background still stands.
        }
        glimmerkey::uikit::frameRoom::repaintLater (*this);
        return;
    }
    layOut();
    try
    {
        PlaylistPainter::paint (g, { viewState, arrangement, getWidth(), getHeight(), shownPatternId(), getMouseXYRelative().toFloat(),
                                     palette, noteCache, &clipPictures });
    }
    catch (const std::bad_alloc&)
    {
        // The patterns' notes taken after an edit may not fit either: this frame stays as far as
        // it got, and the whole of it is asked for again a little later.
        glimmerkey::uikit::frameRoom::repaintLater (*this);
    }
}

void PlaylistView::resized()
{
    clampScroll();
    layOut();
}

void PlaylistView::mouseMove (const juce::MouseEvent& e) { PlaylistMouse::move (context, e); }
void PlaylistView::mouseDown (const juce::MouseEvent& e) { PlaylistMouse::down (context, e); }
void PlaylistView::mouseDrag (const juce::MouseEvent& e) { PlaylistMouse::drag (context, e); }
void PlaylistView::mouseUp (const juce::MouseEvent& e) { PlaylistMouse::up (context, e); }
void PlaylistView::mouseDoubleClick (const juce::MouseEvent& e) { PlaylistMouse::doubleClick (context, e); }
void PlaylistView::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) { PlaylistMouse::wheel (context, e, w); }
void PlaylistView::mouseMagnify (const juce::MouseEvent& e, float scale) { PlaylistMouse::magnify (context, e, scale); }
