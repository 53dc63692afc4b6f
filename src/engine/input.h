#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

class Engine;
class Node;
class Component;

enum class Key { Back, Enter, Backspace, Left, Right, Up, Down, Space, Tab, F, C, R, H, P, Other };

// Keys and typed text of the current frame. The backend queues what arrives
// between frames; the engine makes it current at the start of a frame.
class Input {
public:
    void QueueKey(Key key) { queuedKeys_.push_back(key); }
    void QueueText(const std::string& utf8) { queuedText_ += utf8; }
    void QueueWheel(float dy) { queuedWheel_ += dy; }
    void BeginFrame();

    bool KeyDown(Key key) const;
    const std::string& text() const { return text_; }
    float wheelDelta() const { return wheel_; }

    // Front ends for game code (the engine's input; nothing without an engine).
    static bool GetKeyDown(Key key);
    // The device back key (Escape on desktop) went down this frame.
    static bool GetBackKeyDown() { return GetKeyDown(Key::Back); }
    static float mouseWheel();

private:
    std::vector<Key> queuedKeys_, keys_;
    std::string queuedText_, text_;
    float queuedWheel_ = 0, wheel_ = 0;
};

// Components that take touches implement this (buttons, sliders, scroll
// views, text fields).
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    virtual bool AcceptsPointer() const = 0;
    virtual void OnPointerDown(Vec2 /*canvasPos*/) {}
    virtual void OnDrag(Vec2 /*canvasPos*/) {}
    virtual void OnPointerUp(Vec2 /*canvasPos*/, bool /*stillOver*/) {}
    virtual void OnPointerCancel() {}
    // A drag that starts on a child is handed to this target (scroll views).
    virtual bool TakesDrags() const { return false; }
    virtual void OnWheel(float /*dy*/) {}
};

struct PointerEvent {
    enum class Type { Down, Move, Up };
    Type type = Type::Down;
    Vec2 pos;
};

// Routes pointer events (mouse or one finger) to the topmost target under them.
class EventSystem {
public:
    void QueuePointer(PointerEvent e) { queued_.push_back(e); }
    void Dispatch(Engine& engine);
    // The node a touch at this canvas point would hit, or null.
    Node* HitTest(Engine& engine, Vec2 pos) const;
    // The text field being typed into, or null.
    Component* focused() const { return focused_; }
    void SetFocus(Component* field);
    void Forget(const Component* c);  // the component is going away
    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return down_; }

private:
    PointerTarget* TargetAt(Engine& engine, Vec2 pos, Component** owner) const;
    std::vector<PointerEvent> queued_;
    Component* pressed_ = nullptr;
    Component* focused_ = nullptr;
    Vec2 pressPos_;
    Vec2 pointer_;
    bool down_ = false;
    bool dragging_ = false;
};

}  // namespace eng
