/*
 * Reads the command line in one pass into HostOptions, whose defaults stand for whatever is not
 * given. Options with a value take the following argument and check it with the readers the typed
 * commands use. The first error ends the pass, so the caller gets either complete options or a
 * reason. Whether the clock supports the rate and block size is decided later, when the session
 * starts.
 */
#include "HostOptions.h"

#include "HostCommands.h"

#include <cmath>

namespace glimmerkey::testhost
{
namespace
{
juce::File fromWorkingFolder (const juce::String& path)
{
    // An absolute path comes through getChildFile unchanged; a relative one is joined to the
    // working folder.
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

std::optional<HostOptions> parseOptions (const juce::StringArray& arguments, juce::String& error)
{
    HostOptions options;
    options.saveOnClose = fromWorkingFolder ("host-state.bin");
    bool haveBundle = false;
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& option = arguments[i];
        // Advances the loop's own index, so the loop does not meet the value again as an argument.
        // The next argument is taken even if it starts with a dash: "--rate --play" fails as a bad
        // rate.
        const auto value = [&] (juce::String& text) {
            if (i + 1 >= arguments.size())
            {
                error = option + " needs a value";
                return false;
            }
            text = arguments[++i];
            return true;
        };
        juce::String text;
        double number = 0.0;
        if (option == "--play")
            options.playing = true;
        else if (option == "--rate")
        {
            if (! value (text))
                return std::nullopt;
            // Only a rough lower bound; HostSession compares the rate with the list the clock
            // offers.
            if (! readNumber (text, number) || number < 1.0)
            {
                error = "--rate needs a sample rate in Hz, not \"" + text + "\"";
                return std::nullopt;
            }
            options.sampleRate = number;
        }
        else if (option == "--block")
        {
            if (! value (text))
                return std::nullopt;
            // Bounded and whole before the cast to int, so "256.5" is refused rather than cut to
            // 256.
            if (! readNumber (text, number) || number != std::floor (number) || number < 1.0 || number > 65536.0)
            {
                error = "--block needs a block size in samples, not \"" + text + "\"";
                return std::nullopt;
            }
            options.blockSize = (int) number;
        }
        else if (option == "--tempo")
        {
            if (! value (text))
                return std::nullopt;
            if (! readTempo (text, options.tempo))
            {
                error = "--tempo needs beats per minute from " + juce::String (minTempo) + " to " + juce::String (maxTempo) + ", not \""
                      + text + "\"";
                return std::nullopt;
            }
        }
        else if (option == "--timesig")
        {
            if (! value (text))
                return std::nullopt;
            if (! readTimeSignature (text, options.numerator, options.denominator))
            {
                error = "--timesig needs N/D (N from 1 to 32, D a power of two up to 32), not \"" + text + "\"";
                return std::nullopt;
            }
        }
        else if (option == "--restore" || option == "--save-on-close")
        {
            // Both options take a path and differ only in the field it goes to.
            if (! value (text))
                return std::nullopt;
            (option == "--restore" ? options.restore : options.saveOnClose) = fromWorkingFolder (text);
        }
        else if (option.startsWith ("-") || haveBundle)
        {
            // Reached by an unknown option and also by a second bare argument, since one run loads
            // one bundle.
            error = "unknown argument \"" + option + "\"";
            return std::nullopt;
        }
        else
        {
            // The bundle is the one argument without a dash and may stand before, between or after
            // the options.
            options.bundle = fromWorkingFolder (option);
            haveBundle = true;
        }
    }
    if (! haveBundle)
    {
        error = "no VST3 bundle given";
        return std::nullopt;
    }
    return options;
}

juce::String usage()
{
    // Printed for "--help" and after an option error. The defaults and commands are written out by
    // hand here, so a change in HostOptions or parseCommand has to be repeated in this text.
    return "usage: gk_test_host BUNDLE.vst3 [--rate HZ] [--block SAMPLES] [--tempo BPM] [--timesig N/D] [--play]\n"
           "                    [--restore STATE] [--save-on-close STATE]\n"
           "Loads the VST3 plug-in, opens its window and runs its blocks on a silent clock (defaults: 48000 Hz,\n"
           "512 samples, 120 bpm, 4/4, stopped; the state goes to host-state.bin when the window closes).\n"
           "Commands on standard input, one per line, each answered by one line \"ok ...\" or \"error ...\":\n"
           "  tempo BPM | timesig N/D | play | stop | locate BEAT | save PATH | midi PATH | status | quit\n";
}
} // namespace glimmerkey::testhost
