#pragma once

#include <functional>
#include <utility>

namespace glimmerkey::editor
{
struct EditorContext;

/** "SPACE: ROLL": with the lock on and a plug-in loaded, the space bar pressed while the hosted
    synth's own window has the keyboard still starts and stops the roll. The synth's window takes
    the key from the window system before the framework sees it, so the key's state is polled on
    each timer tick. Message thread. */
class SpaceBarLock
{
public:
    /** How the lock looks at the desktop (the window system's, unless a test gives its own). */
    struct Probes
    {
        std::function<bool()> spaceDown;
        /** The keyboard focus is in a window inside the editor's or the floating synth window's
            native window (not that window itself). */
        std::function<bool()> focusInsideHostedSynth;
    };

    explicit SpaceBarLock (EditorContext& context);

    /** Each tick: a new press of Space with the focus inside the hosted synth goes to the roll. */
    void tick();

    void setProbesForTesting (Probes given) { probes = std::move (given); }

private:
    Probes desktopProbes();

    EditorContext& ctx;
    Probes probes;
    bool wasDown = false;
};
} // namespace glimmerkey::editor
