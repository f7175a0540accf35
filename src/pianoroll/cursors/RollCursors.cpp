#include "pianoroll/cursors/RollCursors.h"

#include "pianoroll/core/NoteHitTests.h"
#include "pianoroll/core/RollContext.h"
#include "pianoroll/core/RollGeometry.h"
#include "pianoroll/core/RollHost.h"
#include "pianoroll/core/RollModalRecords.h"
#include "pianoroll/core/RollRegistries.h"
#include "pianoroll/core/RollState.h"
#include "pianoroll/core/RollSurface.h"
#include "pianoroll/core/RollTicker.h"
#include "pianoroll/core/RollTools.h"
#include "pianoroll/core/RollGestureSlot.h"
#include "prefs/PreferenceAccessors.h"
#include "prefs/Preferences.h"
#include "prefs/ThemeStore.h"

namespace glimmerkey::pianoroll
{
juce::MouseCursor cursorOf (const CursorPicture& picture)
{
    return juce::MouseCursor (juce::ScaledImage (picture.image, 2.0), picture.hotSpot);
}

void RollCursors::buildFixed()
{
    if (fixedBuilt)
        return;
    fixedBuilt = true;
    pointCursor = cursorOf (cursorpictures::point());
    selectCursor = cursorOf (cursorpictures::select());
    cutCursor = cursorOf (cursorpictures::cut());
    listArrowCursor = cursorOf (cursorpictures::listArrow());
    moveCursor = cursorOf (cursorpictures::move());
    eraseCursor = cursorOf (cursorpictures::erase());
    ghostCursor = cursorOf (cursorpictures::ghost());
    panCursors = { cursorOf (cursorpictures::svgPath (cursorpictures::horizontalPanPath())),
                   cursorOf (cursorpictures::svgPath (cursorpictures::verticalPanPath())) };
}

juce::MouseCursor RollCursors::toolCursor (int tool, juce::Colour noteColour)
{
    buildFixed();
    switch (tool)
    {
        case toolPencil: return pencil (noteColour);
        case toolPoint: return pointCursor;
        case toolSelect: return selectCursor;
        case toolCut: return cutCursor;
        case toolBrush: return brushColour.isTransparent() ? brushColourCursor (noteColour) : brushCursor;
        case toolStamp: return listArrowCursor;
        default: return juce::MouseCursor::NormalCursor;
    }
}

const juce::MouseCursor& RollCursors::pencil (juce::Colour noteColour)
{
    if (pencilBuilds == 0 || noteColour != pencilColour)
    {
        pencilColour = noteColour;
        pencilCursor = cursorOf (cursorpictures::pencil (noteColour));
        ++pencilBuilds;
    }
    return pencilCursor;
}

bool RollCursors::followNoteColour (juce::Colour noteColour, juce::MouseCursor& previous)
{
    if (pencilBuilds == 0 || noteColour == pencilColour)
        return false;
    previous = pencilCursor;
    pencil (noteColour);
    return true;
}

const juce::MouseCursor& RollCursors::themedCursor (bool sound, juce::Colour accent)
{
    if (! auditionBuilt || accent != themeCursorAccent)
    {
        auditionCursors = { cursorOf (cursorpictures::audition (true, accent)), cursorOf (cursorpictures::audition (false, accent)) };
        themeCursorAccent = accent;
        auditionBuilt = true;
        ++auditionBuilds;
    }
    return auditionCursors[sound ? 0 : 1];
}

const juce::MouseCursor& RollCursors::themedDragCursor (int side, bool sharedEdge, juce::Colour accent)
{
    // A never-built set is remembered as fully transparent.
    if (resizeCursorAccent.isTransparent() || accent != resizeCursorAccent)
    {
        for (int i = 0; i < 3; ++i)
            resizeCursors[(size_t) i] = cursorOf (cursorpictures::resize (i, accent));
        resizeCursorAccent = accent.isTransparent() ? accent.withAlpha ((juce::uint8) 1) : accent;
        ++resizeBuilds;
    }
    return resizeCursors[sharedEdge && (side == 0 || side == 1) ? (size_t) side : 2];
}

const juce::MouseCursor& RollCursors::brushColourCursor (juce::Colour colour)
{
    if (brushBuilds == 0 || colour != brushColour)
    {
        brushColour = colour;
        brushCursor = cursorOf (cursorpictures::colouredBrush (colour));
        ++brushBuilds;
    }
    return brushCursor;
}

const juce::MouseCursor& RollCursors::panCursor (bool horizontal)
{
    buildFixed();
    return panCursors[horizontal ? 0 : 1];
}

const juce::MouseCursor& RollCursors::move() { return buildFixed(), moveCursor; }
const juce::MouseCursor& RollCursors::erase() { return buildFixed(), eraseCursor; }
const juce::MouseCursor& RollCursors::ghost() { return buildFixed(), ghostCursor; }
const juce::MouseCursor& RollCursors::hand() { return sharedHand(); }

namespace
{
/** The hand every roll shows, drawn in fixed colours. It lives until JUCE shuts down, after the
    last window has closed (the desktop may still show it while windows close), and goes before
    the end of the process, so nothing of it is left for the leak check. */
class SharedHandCursor : private juce::DeletedAtShutdown
{
public:
    ~SharedHandCursor() override { clearSingletonInstance(); }

    const juce::MouseCursor cursor { cursorOf (cursorpictures::hand()) };

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedHandCursor)
};

JUCE_IMPLEMENT_SINGLETON (SharedHandCursor)
} // namespace

const juce::MouseCursor& RollCursors::sharedHand()
{
    return SharedHandCursor::getInstance()->cursor;
}

namespace rollcursors
{
RollCursors& of (const RollContext& context) { return context.registries.folderStates.get<RollCursors>(); }

juce::MouseCursor forStandard (const RollContext& context, juce::MouseCursor::StandardCursorType cursor)
{
    // Over the roll's clickable controls the roll shows its own pointing hand.
    return cursor == juce::MouseCursor::PointingHandCursor ? of (context).hand() : juce::MouseCursor (cursor);
}

void setCursorNow (juce::Component& component, const juce::MouseCursor& cursor)
{
    component.setMouseCursor (cursor);
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

bool refreshCursorIfActive (const RollContext& context)
{
    // A roll off screen, or under a modal dialog, has no cursor of its own on show.
    if (! context.host.isRollShowing() || juce::Component::getCurrentlyModalComponent() != nullptr)
        return false;
    juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
    ++of (context).refreshes;
    return true;
}

juce::Colour brushColourForPitch (const RollContext& context, int pitch)
{
    if (auto* prefs = context.services.preferences)
        if (const auto c = prefs::PreferenceAccessors (*prefs).brushColour(); c != 0)
            return juce::Colour (c);
    const auto& rows = context.state.panels.customRows;
    if (const auto it = rows.find (juce::jlimit (0, 127, pitch)); it != rows.end() && it->second.ownColour)
        return juce::Colour ((juce::uint32) it->second.colour);
    // Auto: the default note's fill half-way to its second colour, as the Auto swatch shows it.
    const auto& design = context.state.look.design;
    const auto fill = context.services.themes->currentNoteFillColour();
    const auto second = design.custom ? juce::Colour ((juce::uint32) design.colourB) : context.services.themes->currentNoteColour();
    return fill.interpolatedWith (second, 0.5f);
}

void show (const RollContext& context, const juce::MouseCursor& cursor)
{
    if (auto* roll = context.host.rollComponent(); roll != nullptr && roll->getMouseCursor() != cursor)
        roll->setMouseCursor (cursor);
}

void showResize (const RollContext& context, bool fromStart, bool sharedEdge)
{
    if (context.services.themes != nullptr)
        show (context, of (context).themedDragCursor (fromStart ? 1 : 0, sharedEdge, context.services.themes->accent()));
}

void showPanCursor (const RollContext& context, bool horizontal, juce::Point<float> at)
{
    auto& cursors = of (context);
    show (context, cursors.panCursor (horizontal));
    cursors.panCursorShown = true;
    cursors.panCursorAt = at;
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

namespace
{
constexpr std::uint32_t zoomFlashMs = 450;
} // namespace

void flashZoomCursor (const RollContext& context, bool horizontal)
{
    auto* roll = context.host.rollComponent();
    auto& cursors = of (context);
    // A flash already showing keeps the cursor it covered, not its own.
    if (! cursors.zoomFlashShown)
    {
        cursors.beforeZoomFlash = roll != nullptr ? roll->getMouseCursor() : juce::MouseCursor();
        cursors.zoomFlashShown = true;
    }
    context.host.setRollCursor (horizontal ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor);
    const std::uint32_t due = context.nowMs() + zoomFlashMs;
    context.state.flashes.cursorRevertDueMs = due != 0 ? due : 1;
    if (! context.host.isRollTimerRunning())
        context.host.startRollTimer (idleTickMs);
}

void forgetZoomFlash (const RollContext& context)
{
    of (context).zoomFlashShown = false;
    context.state.flashes.cursorRevertDueMs = 0;
}

void showToolCursor (const RollContext& context, float y)
{
    auto* roll = context.host.rollComponent();
    if (roll == nullptr)
        return;
    auto& cursors = of (context);
    const int tool = context.state.tool.tool;
    const auto cursor = tool == toolBrush
                            ? cursors.brushColourCursor (brushColourForPitch (context, context.surface.geometry().yToNoteNumber (y)))
                            : cursors.toolCursor (tool, context.services.themes->currentNoteColour());
    if (roll->getMouseCursor() != cursor)
        roll->setMouseCursor (cursor);
}

void showRestingCursor (const RollContext& context)
{
    const auto& hover = context.state.hover;
    if (hover.mouseInside && context.surface.geometry().noteGridArea().contains (hover.mouse))
        showToolCursor (context, hover.mouse.y);
    else
        context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    refreshCursorIfActive (context);
}

void followModifiers (const RollContext& context, const juce::ModifierKeys& modifiers)
{
    auto* roll = context.host.rollComponent();
    const auto& state = context.state;
    if (roll == nullptr || state.tool.tool != toolPencil || state.tool.holdErase || ! state.hover.mouseInside
        || context.host.isMouseButtonDownOnRoll() || context.gestures.isActive())
        return;
    const auto colour = context.services.themes->currentNoteColour();
    const auto cursor = modifiers.isCtrlDown() ? of (context).toolCursor (toolSelect, colour) : of (context).pencil (colour);
    if (roll->getMouseCursor() != cursor)
        setCursorNow (*roll, cursor);
}

namespace
{
constexpr float panCursorHoldPx = 3.0f;

/** Over the note grid, with nothing before it taking the move, the pointer shows the tool. */
bool hoverToolCursor (const RollContext& context, const RollPress& move)
{
    // The Pencil and Point tools show theirs from their own hover; the Stamp, Perform and Camera
    // tools keep the cursors their folders give them.
    const int tool = context.state.tool.tool;
    if (tool != toolSelect && tool != toolCut && tool != toolBrush)
        return false;
    if (isOverlayOpen (context.state) || ! context.surface.geometry().noteGridArea().contains (move.point()))
        return false;
    // Over a selected note the Select tool's press drags it: the object cursor. The brush paints
    // over notes as anywhere else, so it keeps its own cursor there.
    if (tool == toolSelect)
        if (const int id = hits::noteIdAt (context, move.x, move.y); id >= 0 && context.state.selection.isSelected (id))
        {
            context.host.setRollCursor (juce::MouseCursor::DraggingHandCursor);
            return false;
        }
    showToolCursor (context, move.y);
    return false;
}
/** Small jitters after a pan keep its cursor; a real move gives the pointer back to the hover. */
bool holdPanCursor (const RollContext& context, const RollPress& move)
{
    auto& cursors = of (context);
    if (! cursors.panCursorShown)
        return false;
    if (move.point().getDistanceFrom (cursors.panCursorAt) <= panCursorHoldPx)
        return true;
    cursors.panCursorShown = false;
    context.host.setRollCursor (juce::MouseCursor::NormalCursor);
    return false;
}
/** A theme with another note colour retints the pencil, on screen too when the roll shows it. */
TickResult retintPencil (const RollContext& context)
{
    auto& cursors = of (context);
    juce::MouseCursor previous;
    if (! cursors.followNoteColour (context.services.themes->currentNoteColour(), previous))
        return {};
    if (auto* roll = context.host.rollComponent(); roll != nullptr && roll->getMouseCursor() == previous)
    {
        roll->setMouseCursor (cursors.pencil (context.services.themes->currentNoteColour()));
        refreshCursorIfActive (context);
    }
    return {};
}
/** The zoom cursor has shown 450 ms since the last zoom step: the cursor it covered comes back. */
TickResult revertZoomCursor (const RollContext& context)
{
    auto& due = context.state.flashes.cursorRevertDueMs;
    if (due == 0)
        return {};
    if ((std::int32_t) (context.nowMs() - due) < 0)
        return TickResult { true };
    due = 0;
    auto& cursors = of (context);
    if (cursors.zoomFlashShown)
    {
        show (context, cursors.beforeZoomFlash);
        refreshCursorIfActive (context);
    }
    cursors.zoomFlashShown = false;
    return {};
}
} // namespace

void registerCursors (RollRegistries& r)
{
    r.timerSteps.bind ("cursorRevert", revertZoomCursor);
    r.timerSteps.bind ("themedCursors", retintPencil);
    r.hover.bindMove ("cursorHold", holdPanCursor);
    r.hover.bindMove ("toolCursor", hoverToolCursor);
}
} // namespace rollcursors
} // namespace glimmerkey::pianoroll
