#include "pianoroll/support/RollBench.h"

namespace glimmerkey::test
{
RollBench::RollBench() : RollBench (Options {})
{
}

RollBench::RollBench (Options options)
{
    rollEditor = std::make_unique<PianoRollEditor> (&notes);
    pianoroll::RollServices services;
    services.clock = &steppedClock;
    rollEditor->linkServices (services);
    rollEditor->setUiScale (options.uiScale);
    rollEditor->setBounds (0, 0, options.width, options.height);
    rollEditor->setVisible (true);
    componentBench = std::make_unique<ComponentBench> (*rollEditor);
}

RollBench::~RollBench()
{
    componentBench.reset();
    rollEditor.reset();
}

void RollBench::tick (int count)
{
    for (int i = 0; i < count; ++i)
    {
        steppedClock.ms += 33;
        rollEditor->syncModelSnapshot();
        rollEditor->ticker().run (rollEditor->context());
    }
}
} // namespace glimmerkey::test
