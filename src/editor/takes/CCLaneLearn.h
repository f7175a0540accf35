#pragma once

namespace glimmerkey::model
{
class NoteSequence;
}

namespace glimmerkey::editor
{
/** Gives a CC lane the next controller that moves: the lane waiting to learn takes the
    controller's number, channel and name. Message thread. */
class CCLaneLearn
{
public:
    /** The lane `laneId` waits for a controller; `counterNow` is the learn counter as it stands, so
        a controller moved before the request is not taken. */
    void arm (int laneId, int counterNow) noexcept
    {
        lane = laneId;
        seen = counterNow;
    }
    void cancel() noexcept { lane = -1; }
    int waitingLane() const noexcept { return lane; }

    /** One tick: true when the lane learned (the roll repaints). */
    bool check (model::NoteSequence& main, int counter, int controller, int channel);

private:
    int lane = -1;
    int seen = 0;
};
} // namespace glimmerkey::editor
