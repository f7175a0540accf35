#pragma once

#include "dialogs/widgets/TipLnF.h"
#include "processor/triggers/TriggerCue.h"
#include "processor/triggers/TriggerModRoute.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace glimmerkey::processor
{
class WindowFacingProcessor;
}

namespace glimmerkey::prefs
{
class Preferences;
class ThemeStore;
} // namespace glimmerkey::prefs

namespace glimmerkey::dialogs
{
class ModCurveEditor;

/** The floating "MIDI Trigger Setup" panel: the trigger cues (key, range, loop back, sync, mute,
    name), the global trigger settings, and below them the MOD MATRIX of modulation routes. It edits
    its own copy of the cues and the processor's routes in place, and reports every change through
    `onChange`; the owner copies the cues and settings into the processor and republishes them.

    Hit rectangles are those of the last paint; the mouse handling reads them. Menus and prompts
    are shown through `showMenu` and `showPrompt` (asynchronous), and their results land in the
    public handlers below, so a test can drive them without a screen. */
class MidiTriggerDialog : public juce::Component,
                          public juce::TooltipClient,
                          public juce::Timer
{
public:
    static constexpr int maxCues = 16;
    static constexpr int maxRoutes = 16;

    MidiTriggerDialog (const prefs::Preferences& preferences, const prefs::ThemeStore& themes);
    ~MidiTriggerDialog() override;

    std::function<void()> onClose;
    std::function<void()> onPopOut;
    bool poppedOut = false;
    std::function<void()> onChange;
    std::vector<processor::TriggerCue> cues;
    bool triggerEnabled = false;
    bool loopWhileHeld = true;
    bool tieAtLoop = false;
    int learnCue = -1;
    int learnedCue = -1;
    int selectedCue = -1;
    float listScroll = 0.0f;
    processor::WindowFacingProcessor* processor = nullptr;
    double barOffsetBeats = 0.0;
    /** (start, end) beats for a new cue; (-1, -1) when there is none. */
    std::function<std::pair<double, double>()> selectionRange;
    /** The key box's name of a note in the sketch's key (pitch class only for all octaves); the
        sharp names are used when it is not set. */
    std::function<juce::String (int note, bool pitchClassOnly)> keyName;

    /** Shows a menu at the mouse; the chosen id (0 when dismissed) goes to the callback later. */
    std::function<void (const juce::PopupMenu&, std::function<void (int)>)> showMenu;
    /** Shows a one-field prompt; the callback gets the text when the user pressed OK. */
    std::function<void (const juce::String& title, const juce::String& message, const juce::String& field,
                        const juce::String& text, std::function<void (const juce::String&)>)>
        showPrompt;

    bool dragging = false;
    int anchorDragRoute = -1;
    float routeScroll = 0.0f;
    std::vector<processor::TriggerModRoute> localRoutes;
    int routeLearnTarget = -1;
    std::unique_ptr<ModCurveEditor> curveEditor;
    /** The route the open curve editor edits (-1 none); follows the route when one above it goes. */
    int curveEditorRoute = -1;

    /** The hit rectangles of the last paint. */
    struct CueHits
    {
        juce::Rectangle<float> row, learn, oct, remove, key, start, enable, end, loopBack, sync, name;
    };
    struct RouteHits
    {
        juce::Rectangle<float> source, target, curve, mode, anchor, remove;
    };
    juce::Rectangle<float> closeRect, popOutRect, loopHeldRect, tieRect, monoPolyRect, addCueRect, listRect;
    juce::Rectangle<float> matrixHeaderRect, addRouteRect;
    std::vector<CueHits> cueHits;
    std::vector<RouteHits> routeHits;

    float uiScale() const noexcept { return s; }
    void fitHeight();
    double beatsPerBar() const;
    double beatUnit() const;
    juce::String formatBarBeat (double beat) const;
    void setLearnCue (int index);
    /** The name the key box shows for a cue. */
    juce::String keyText (const processor::TriggerCue& cue) const;
    /** Calls `onChange`, then repaints. */
    void commit();
    /** Remembers the processor's cues and settings as those this dialog's copy agrees with (the
        owner calls it when it has filled the dialog; every commit calls it). A later change made
        behind the dialog's back (a host restoring a state, a learned key) is taken over by the
        timer instead of being overwritten by the next commit. */
    void markProcessorStateSeen();
    /** Takes over the processor's cues and settings when they changed since they were last seen;
        true when they had. */
    bool adoptProcessorChanges();

    // Menus and prompts: the menus as shown, and what their results do.
    juce::PopupMenu endMenu (int cue) const;
    juce::PopupMenu loopBackMenu (int cue) const;
    juce::PopupMenu keyMenu (int cue) const;
    juce::PopupMenu syncMenu (int cue) const;
    void endMenuResult (int cue, int id);
    void loopBackMenuResult (int cue, int id);
    void keyMenuResult (int cue, int id);
    void syncMenuResult (int cue, int id);
    void showKeyMenu (int cue);
    void startPromptResult (int cue, const juce::String& text);
    void endPromptResult (int cue, const juce::String& text);
    void loopBackPromptResult (int cue, const juce::String& text);
    void renamePromptResult (int cue, const juce::String& text);

    // MOD MATRIX.
    std::vector<processor::TriggerModRoute>& routes();
    const std::vector<processor::TriggerModRoute>& routes() const;
    bool matrixOpen() const;
    double routeInputValue (int route) const;
    static juce::String sourceLabel (const processor::TriggerModRoute& route);
    static juce::String targetLabel (const processor::TriggerModRoute& route);
    juce::PopupMenu sourceMenu (int route);
    juce::PopupMenu targetMenu (int route);
    void sourceMenuResult (int route, int id);
    void targetMenuResult (int route, int id);
    void showSourceMenu (int route);
    void showTargetMenu (int route);
    void openCurveEditor (int route);
    /** Removes a route; an editor or a learn aimed at it ends, those aimed at later routes follow. */
    void removeRoute (int route);
    /** Takes the curve editor off the screen (its edits are in the route already) and deletes it
        after the current callback; the owner calls it before it moves the dialog to another window. */
    void closeCurveEditor();
    /** Takes a route source the processor learned; true when one was taken. */
    bool takeRouteLearn();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    juce::String getTooltip() override;
    /** The tip for a point of the dialog, from the last painted areas; empty over none. */
    juce::String tooltipAt (juce::Point<float> point) const;
    void timerCallback() override;

private:
    /** The MOD MATRIX height, unscaled. */
    float matrixHeight() const;
    void paintHeader (juce::Graphics&, juce::Colour accent);
    void paintCueList (juce::Graphics&, juce::Colour accent);
    void paintCueRow (juce::Graphics&, int index, float top, bool playing, juce::Colour accent);
    void paintMatrix (juce::Graphics&, juce::Colour accent);
    void paintRouteRow (juce::Graphics&, int index, float y, juce::Colour accent);
    bool pressCue (int index, const juce::MouseEvent&);
    bool pressMatrix (const juce::MouseEvent&);
    void addCue();
    void deleteCue (int index);
    void updateHoverCursor();
    void popUp (const juce::PopupMenu& menu, std::function<void (int)> result);
    void prompt (const juce::String& title, const juce::String& message, const juce::String& field,
                 const juce::String& text, std::function<void (const juce::String&)> result);
    void setAnchorFrom (int route, float x, bool snap);
    /** Held while the processor's route list changes: a host may save it from another thread. */
    std::unique_lock<std::mutex> lockRoutes() const;
    static void drawTogglePill (juce::Graphics&, juce::Rectangle<float>, bool on, bool hover, juce::Colour accent);
    static void drawIconButton (juce::Graphics&, const juce::String& path, juce::Rectangle<float>, bool active);

    struct SeenState
    {
        bool valid = false;
        std::vector<processor::TriggerCue> cues;
        bool enabled = false, loopWhileHeld = true, tieAtLoop = false;
    };
    SeenState seen;
    const prefs::Preferences& preferences;
    const prefs::ThemeStore& themes;
    float s = 1.0f;
    juce::Point<float> mouse { -1000.0f, -1000.0f };
    VoridAzuze::TipLnF tipLook { preferences };
    juce::TooltipWindow tooltipWindow { this, 600 };
    juce::ComponentDragger dragger;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::dialogs
