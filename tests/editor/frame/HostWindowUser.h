// What the tests that work the plug-in's window inside a VST3 host share: the test host
// (tests/host) started as a child process on the built VST3 in a home of its own, its window
// found and sized, the plug-in's first-run question answered and its help card closed; a person's
// input to that window (DesktopUser); the host's commands (tempo, play, stop, save, ...) sent and
// their answers awaited; and the states and MIDI the host wrote read back. Include it after every
// JUCE and roll header: the harness brings in Xlib, whose macros break headers that follow.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include "model/NoteSequence.h"
#include "support/TempFolder.h"

#include "editor/frame/AppWindowUser.h"
#include "editor/frame/DesktopUser.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace glimmerkey::test::appwindow
{
/** The title of the test host's window around the plug-in's editor. */
inline constexpr const char* hostTitle = "Test host - Glimmerkey MIDI FX";

/** The VST3 bundle the build made (the folder a host is given). */
juce::File builtVst3Bundle();

/** The host's answer to "status". */
struct HostStatus
{
    bool playing = false;
    double tempo = 0.0, beat = 0.0;
    int numerator = 0, denominator = 0;
    std::int64_t blocks = 0, events = 0, notesOn = 0, notesOff = 0, dropped = 0;
};

/** The status an "ok playing=... tempo=..." answer gives; nothing for another answer. */
std::optional<HostStatus> parseHostStatus (const std::string& answer);

/** The plug-in's own state inside a state the host wrote (JUCE's VST3 host keeps it base-64 in
    its "IComponent" element); empty, with what was missing in `why`, when there is none. */
juce::MemoryBlock pluginStateIn (const juce::File& hostState, std::string& why);
/** That state as the plug-in's XML document; null, with `why`, when there is none. */
std::unique_ptr<juce::XmlElement> pluginStateXmlIn (const juce::File& hostState, std::string& why);
/** The main sketch's notes in that state; null, with `why`, when there are none to read. (A state
    made in the test for "--restore" is wrapped by asVst3HostState, tests/processor/Vst3HostState.h.) */
std::shared_ptr<model::NoteSequence::NoteList> mainNotesIn (const juce::File& hostState, std::string& why);

/** The plug-in inside the test host under a display with XTEST (skipped otherwise), in a fresh
    home, and a person's input to its window. */
class HostWindowUser : public DesktopUser
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** Starts the host on the built VST3 with these options added (say {"--tempo", "90"}), gives
        its window the twin's size, answers the plug-in's first-run question (a fresh sketch asks
        it; with "--restore" there is none) and closes its help card (unless helpCardOpens is off). False, with the reason in
        `why`, when it did not come up ready. */
    bool startHost (std::string& why, const std::vector<std::string>& options = {});
    /** The host's window, which holds the plug-in's editor at its top left (0 while none). */
    Window window() override;

    /** Sends one command line and waits for its answer, "ok ..." or "error ..."; empty when none
        came in time (the host's error output is then in `hostLog()`). */
    std::string command (const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds (20));
    /** Asks "status" until `done` holds for an answer; false when it never did in time. */
    bool waitForStatus (const std::function<bool (const HostStatus&)>& done, std::chrono::milliseconds limit,
                        HostStatus* last = nullptr);
    /** "save" into a file of the home; the file's path, empty when the host refused. */
    juce::File saveState (const std::string& name = "saved-state.bin");
    /** "midi" into a file of the home, read back; nothing when the host refused. */
    std::optional<juce::MidiFile> playedMidi (const std::string& name = "played.mid");

    /** Closes the window as a person does (the host saves the state on the way out, into
        `closedState()`) and waits for the host to end; false, with `why`, when it did not end
        cleanly (exit code 0, the sanitizers' verdict included). */
    bool closeHost (std::string& why);
    juce::File closedState() const { return home.get().getChildFile ("closed-state.bin"); }
    /** The host's error output so far: JUCE's assertion messages and the sanitizers' reports. */
    juce::String hostLog() const;

    /** The window's size: a fixture that needs another sets it before SetUp. */
    int windowWidth = userWindowWidth, windowHeight = userWindowHeight;
    int scale = 100;
    /** Whether the plug-in opens its help card by itself (startHost closes it): a fixture whose
        home's settings keep it shut sets this off before starting the host. */
    bool helpCardOpens = true;
    /** The plug-in's editor headless at the window's size and scale, as inside a host. */
    std::unique_ptr<HeadlessTwin> twin;
    TempFolder home;
    std::unique_ptr<AppProcess> host;

private:
    std::string readAnswer (std::chrono::milliseconds limit);
    std::string pendingOutput;
};
} // namespace glimmerkey::test::appwindow
