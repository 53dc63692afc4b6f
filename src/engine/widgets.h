#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/input.h"
#include "engine/markup.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace eng {

// Something drawn: a picture or a text. Its colour's alpha multiplies with the
// opacity groups above it.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = false;  // touches stop here (and reach targets above it)
    void SetAlpha(float a) { color.a = a; }
};

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text label. Markup is parsed once after each change, when the runs are
// first read (to draw or measure): a label set several times before it is
// drawn, or never drawn, as in the headless table, parses only what is read.
class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string t, int size = 28) : fontSize(size) { SetText(std::move(t)); }

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const std::vector<TextRun>& runs() const;
    std::string plainText() const;              // the text without markup
    int revision() const { return revision_; }  // changes with every new text

    int fontSize = 28;
    bool bold = false;
    Align alignment = Align::Center;
    bool wrap = false;    // break lines to the rect's width
    int minFontSize = 0;  // >0: shrink down to this size to fit the rect
    bool richText = true;
    Color outline = Color::Clear();  // an outline/shadow colour; clear = none

private:
    std::string text_;
    mutable std::vector<TextRun> runs_;
    mutable bool parsed_ = true;  // runs_ made from text_
    bool parseRich_ = true;       // richText as it was when the text was set
    int revision_ = 0;
};

// A picture. Sliced pictures keep their corners (the sprite's borders); a fill
// shows only part of the picture.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
    float fillAmount = 1;  // 0..1, used when Filled
    bool preserveAspect = false;

    void SetSprite(SpriteRef s) { sprite = std::move(s); }
    void SetFill(float amount) { fillAmount = Clamp01(amount); }
};

// Multiplies the opacity of everything below its node.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // false: buttons below ignore touches
    bool blocksRaycasts = true;  // false: touches pass through everything below
};

// Combined opacity of the groups above and at a node.
float GroupAlpha(const Node& node);
// False when a group above or at the node turns interaction off.
bool GroupsInteractable(const Node& node);

struct ColorBlock {
    Color normal = Color::White();
    Color pressed = Color::Hex(0xc8c8c8ff);
    Color disabled = Color::Hex(0xc8c8c880);
};

class Button : public Component, public PointerTarget {
public:
    Event<> onClick;
    bool interactable = true;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;  // tinted; the node's Image when not set

    bool pressed() const { return pressed_; }
    // The tint the target shows now.
    Color tint() const;

    void Awake() override;
    bool AcceptsPointer() const override;
    void OnPointerDown(Vec2) override { pressed_ = true; }
    void OnPointerUp(Vec2, bool over) override;
    void OnPointerCancel() override { pressed_ = false; }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

// A horizontal slider. Setting the maximum, minimum or value clamps the value
// into range and fires onValueChanged when the value changes.
class Slider : public Component, public PointerTarget {
public:
    Event<float> onValueChanged;
    bool interactable = true;
    bool wholeNumbers = false;
    Node* fillRect = nullptr;    // stretched from the left to the value
    Node* handleRect = nullptr;  // placed at the value

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    float normalizedValue() const;
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void SetNormalizedValue(float t);

    void Awake() override { UpdateVisuals(); }
    bool AcceptsPointer() const override;
    void OnPointerDown(Vec2 p) override { SetFromPointer(p); }
    void OnDrag(Vec2 p) override { SetFromPointer(p); }

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 p);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
};

// A one-line text field.
class InputField : public Component, public PointerTarget {
public:
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    int characterLimit = 0;  // in characters; 0 = none
    bool interactable = true;
    Text* textComponent = nullptr;
    Node* placeholder = nullptr;  // shown while the text is empty

    const std::string& text() const { return text_; }
    void SetText(std::string t);  // fires onValueChanged when it changes
    bool isFocused() const;
    // Typing as the keyboard does it.
    void Insert(const std::string& utf8);
    void Backspace();
    void EndEdit();  // fires onEndEdit and drops the focus

    void Awake() override { Refresh(); }
    void Update() override;
    void OnDisable() override;
    bool AcceptsPointer() const override;
    void OnPointerUp(Vec2, bool over) override;

private:
    void Refresh();
    std::string text_;
};

// A scrolling view: its content moves under the viewport (this node, clipped).
class ScrollRect : public Component, public PointerTarget {
public:
    Node* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float wheelStep = 60;

    // 1 = top, 0 = bottom.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    void Awake() override;
    bool AcceptsPointer() const override { return content != nullptr; }
    bool TakesDrags() const override { return true; }
    void OnPointerDown(Vec2 p) override;
    void OnDrag(Vec2 p) override;
    void OnWheel(float dy) override;

private:
    void Clamp();
    Vec2 dragStart_;
    Vec2 contentStart_;
};

// Plays named, code-defined animations of its node and the nodes below it.
class Animator : public Component {
public:
    enum class Property { Scale, ScaleX, ScaleY, PosX, PosY, Alpha, Active, Frame };
    struct Key {
        float time;
        float value;
    };
    struct Track {
        std::string path;  // node below the animator ("" = its own node)
        Property property = Property::Scale;
        std::vector<Key> keys;
        std::vector<SpriteRef> frames;  // Frame tracks: value picks a picture
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = false;
        std::vector<Track> tracks;
    };

    bool useUnscaledTime = false;

    void AddState(State s);
    bool HasState(const std::string& name) const;
    // Starts the named state from its beginning; an unknown name does nothing.
    void Play(const std::string& name);
    void Stop();
    const std::string& currentState() const { return current_; }
    bool isPlaying() const { return playing_; }
    float stateTime() const { return t_; }

    void Update() override;

private:
    void Apply();
    std::vector<State> states_;
    std::string current_;
    float t_ = 0;
    bool playing_ = false;
};

// The main camera's placement (menus move it between panels).
struct Camera {
    Vec3 position;
    Vec3 rotation;  // Euler angles in degrees
    static Camera& main();
};

}  // namespace eng
