#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/sequence.h"

namespace eng {

class AudioDevice;
class ResourceBackend;
class SettingsStore;

// Builds a scene's nodes and components under the scene root.
using SceneBuilder = std::function<void(Node& root)>;

// The engine model: the scene tree, the frame loop, scenes, sequences and the
// services the game reaches through static front ends (Prefs, Resources,
// AudioSource, Input). A backend (headless or SDL) owns one, feeds it input
// and real time and draws its tree.
//
// One frame (Step):
//  1. clocks advance (Time);
//  2. queued input is dispatched: pointer events reach buttons, sliders,
//     scroll views and fields, whose handlers run here;
//  3. Start for components active for the first time, then Update for all;
//  4. sequences whose wait is over resume;
//  5. LateUpdate;
//  6. end of frame: destroyed nodes and components are freed, a requested
//     scene switch happens, a requested quit is honoured, and the settings
//     changed in the frame are flushed to the store's file.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* instance() { return instance_; }

    // Services. The engine owns them; the backend sets them up before the first frame.
    void SetStore(std::unique_ptr<SettingsStore> store);
    SettingsStore* store() const { return store_.get(); }
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* audio() const { return audio_.get(); }
    void SetResourceBackend(std::unique_ptr<ResourceBackend> backend);
    ResourceBackend* resources() const { return resources_.get(); }

    // The canvas: 1280x720 logical units at 16:9, wider or taller at other ratios.
    Vec2 canvasSize() const { return canvas_; }
    void SetCanvasSize(Vec2 size);

    Node& sceneRoot() { return *sceneRoot_; }
    Node& persistentRoot() { return *persistentRoot_; }
    Node* Find(std::string_view path) const;  // searched under the scene, then the survivors

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    // Switches at the end of the current frame (at once before the first frame).
    void LoadScene(const std::string& name);
    const std::string& currentScene() const { return currentScene_; }
    // Counts scene switches, so a stale reference to a dead scene can be told apart.
    int sceneGeneration() const { return sceneGeneration_; }
    // Keeps a node (moved under the survivors' root) through scene switches.
    void DontDestroyOnLoad(Node& node);

    // Frame loop.
    void Step(float realDelta);
    long frames() const { return frames_; }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool running() const { return running_; }
    // The tree changed in a way that needs a redraw (the SDL backend idles otherwise).
    bool TakeDirty();
    void MarkDirty() { dirty_ = true; }

    // App events, delivered at once to every component.
    void SendPause(bool paused);
    void SendFocus(bool focused);

    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    SequenceScheduler& sequences() { return sequences_; }

    // Deferred destruction (end of frame).
    void Destroy(Node& node);
    void Destroy(Component& component);

private:
    friend class Node;
    friend class Component;
    void OnComponentAdded(Component& c);
    void Awaken(Component& c);
    void ProcessDestroys();
    void ForgetDying();  // drops queued destroys inside subtrees being freed
    void SwitchScene();
    // The components to run in a frame, in tree order: every one with a frame
    // hook (for Start), and those with their own Update and LateUpdate.
    struct FrameLists {
        std::vector<Component*> all;
        std::vector<Component*> updates;
        std::vector<Component*> lateUpdates;
        // Components on all not yet started: Start is looked for only while
        // there are some (a collected list may bring new ones).
        std::size_t unstarted = 0;
    };
    void CollectActive(Node& n, FrameLists& out);
    void CollectFrameLists(FrameLists& lists);
    void ForEachComponent(Node& n, const std::function<void(Component&)>& f);
    void FreeNodeTree(Node& n);

    static inline Engine* instance_ = nullptr;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<ResourceBackend> resources_;
    std::unique_ptr<Node> sceneRoot_;
    std::unique_ptr<Node> persistentRoot_;
    Vec2 canvas_{1280, 720};
    std::map<std::string, SceneBuilder> scenes_;
    std::string currentScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    int sceneGeneration_ = 0;
    bool building_ = false;
    std::vector<Component*> pendingAwake_;
    std::vector<Node*> destroyNodes_;
    std::vector<Component*> destroyComponents_;
    SequenceScheduler sequences_;
    Input input_;
    EventSystem events_;
    // The components to run, in tree order, kept from frame to frame and
    // collected again only after the tree changed (shown, hidden, moved,
    // enabled, added or destroyed).
    FrameLists frameLists_;
    bool listDirty_ = true;
    bool inFrame_ = false;
    long frames_ = 0;
    bool quitRequested_ = false;
    bool running_ = true;
    bool dirty_ = true;
    bool stepped_ = false;
};

// Ends the application at the end of the frame.
struct Application {
    static void Quit();
    static bool isQuitting();
};

}  // namespace eng
