#pragma once

#include "platform/FileChooserPresenter.h"

namespace glimmerkey::test
{
/** Answers every file chooser at once with one file (a default file: as if cancelled), and keeps
    the title and patterns the last request asked with. */
struct OneFileChooser : platform::FileChooserPresenter
{
    juce::File answer;
    juce::String title, patterns;
    void chooseFile (const Request& request, Answer reply) override
    {
        title = request.title;
        patterns = request.patterns;
        reply (answer);
    }
};
} // namespace glimmerkey::test
