/*
 * Advances both clocks by the frame's real length, taking a negative one as 0; only game time
 * follows the scale.
 */
#include "engine/time.h"

namespace eng {

void Time::BeginFrame(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    realDelta_ = realDelta;
    delta_ = realDelta * scale_;
    time_ += delta_;
    realTime_ += realDelta;
    ++frame_;
}

void Time::Reset() {
    delta_ = 0;
    realDelta_ = 0;
    time_ = 0;
    realTime_ = 0;
    frame_ = 0;
    scale_ = 1;
}

}  // namespace eng
