#pragma once

#include "platform/FileChooserPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace glimmerkey::editor
{
/** Shows the system's file chooser, one at a time, without blocking the message thread. A new
    request while one is open replaces it (the old one answers nothing); destroying the presenter
    closes an open chooser without an answer. */
class SystemFileChooserPresenter : public platform::FileChooserPresenter
{
public:
    void chooseFile (const Request& request, Answer answer) override;

private:
    std::unique_ptr<juce::FileChooser> open;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
};
} // namespace glimmerkey::editor
