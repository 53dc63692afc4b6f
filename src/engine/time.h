#pragma once

namespace eng {

// The frame's clocks, sampled once per frame by the engine. Game time is real
// time multiplied by the time scale; a pause is a scale of 0.
class Time {
public:
    static float deltaTime() { return delta_; }              // game time of this frame
    static float unscaledDeltaTime() { return realDelta_; }  // real time of this frame
    static double time() { return time_; }                   // game time since start
    static double realtimeSinceStartup() { return realTime_; }
    static long frameCount() { return frame_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

    // Engine only: starts a new frame of the given real length.
    static void BeginFrame(float realDelta);
    // Engine only: back to the state of a fresh process.
    static void Reset();

private:
    static inline float delta_ = 0;
    static inline float realDelta_ = 0;
    static inline double time_ = 0;
    static inline double realTime_ = 0;
    static inline long frame_ = 0;
    static inline float scale_ = 1;
};

}  // namespace eng
