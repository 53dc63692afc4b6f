#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"

// The return reminder. Wraps the phone's notification plugin: every static
// operation is one static call on the plugin's manager class through the
// platform's Java bridge. Where there is no Java bridge, the same requests go
// to the platform's own notification service (NotificationService), and
// where there is neither they do nothing. The component, created once and
// kept through scene changes, schedules the reminder when the player leaves
// and takes it back when the player returns. Static operations do nothing
// while no component exists.
class LocalNotification : public eng::Component {
public:
    static inline LocalNotification* instance = nullptr;

    // The plugin's Java classes, by their dotted names.
    static inline std::string fullClassName = "com.acehigh.notify.NotificationManager";
    static inline std::string actionClassName = "com.acehigh.notify.NotificationAction";

    // The reminder the game schedules.
    static constexpr int kReminderId = 100;
    static constexpr std::int64_t kReminderDelayMs = 24LL * 60 * 60 * 1000;
    static constexpr int kReminderTexts = 5;  // TID_PUSHTEXT_0 .. TID_PUSHTEXT_4

    // A channel's importance, passed to the plugin as its int value.
    enum class Importance { None = 0, Min = 1, Low = 2, Default = 3, High = 4, Max = 5 };

    // A button on the notification; its press calls HandlerMethod on the
    // scene object named GameObject.
    struct Action {
        std::string Identifier;
        std::string Title;
        std::string Icon;
        bool Foreground = true;
        std::string GameObject;
        std::string HandlerMethod = "OnAction";
    };

    using Duration = std::chrono::duration<double>;

    // Each returns the id used; the overloads without an id draw a random
    // non-negative one. A duration passes its whole seconds.
    static int SendNotification(int id, std::int64_t delayMs, const std::string& title,
                                const std::string& message, eng::Color bgColor, bool sound = true,
                                bool vibrate = true, bool lights = true,
                                const std::string& bigIcon = "",
                                const std::optional<std::string>& soundName = std::nullopt,
                                const std::string& channel = "default",
                                const std::vector<Action>& actions = {});
    static int SendNotification(int id, Duration delay, const std::string& title,
                                const std::string& message, eng::Color bgColor, bool sound = true,
                                bool vibrate = true, bool lights = true,
                                const std::string& bigIcon = "",
                                const std::optional<std::string>& soundName = std::nullopt,
                                const std::string& channel = "default",
                                const std::vector<Action>& actions = {});
    static int SendNotification(std::int64_t delayMs, const std::string& title,
                                const std::string& message, eng::Color bgColor, bool sound = true,
                                bool vibrate = true, bool lights = true,
                                const std::string& bigIcon = "",
                                const std::optional<std::string>& soundName = std::nullopt,
                                const std::string& channel = "default",
                                const std::vector<Action>& actions = {});
    static int SendNotification(Duration delay, const std::string& title,
                                const std::string& message, eng::Color bgColor, bool sound = true,
                                bool vibrate = true, bool lights = true,
                                const std::string& bigIcon = "",
                                const std::optional<std::string>& soundName = std::nullopt,
                                const std::string& channel = "default",
                                const std::vector<Action>& actions = {});

    static int SendRepeatingNotification(int id, std::int64_t delayMs, std::int64_t timeoutMs,
                                         const std::string& title, const std::string& message,
                                         eng::Color bgColor, bool sound = true, bool vibrate = true,
                                         bool lights = true, const std::string& bigIcon = "",
                                         const std::optional<std::string>& soundName = std::nullopt,
                                         const std::string& channel = "default",
                                         const std::vector<Action>& actions = {});
    static int SendRepeatingNotification(int id, Duration delay, Duration timeout,
                                         const std::string& title, const std::string& message,
                                         eng::Color bgColor, bool sound = true, bool vibrate = true,
                                         bool lights = true, const std::string& bigIcon = "",
                                         const std::optional<std::string>& soundName = std::nullopt,
                                         const std::string& channel = "default",
                                         const std::vector<Action>& actions = {});
    static int SendRepeatingNotification(std::int64_t delayMs, std::int64_t timeoutMs,
                                         const std::string& title, const std::string& message,
                                         eng::Color bgColor, bool sound = true, bool vibrate = true,
                                         bool lights = true, const std::string& bigIcon = "",
                                         const std::optional<std::string>& soundName = std::nullopt,
                                         const std::string& channel = "default",
                                         const std::vector<Action>& actions = {});
    static int SendRepeatingNotification(Duration delay, Duration timeout, const std::string& title,
                                         const std::string& message, eng::Color bgColor,
                                         bool sound = true, bool vibrate = true, bool lights = true,
                                         const std::string& bigIcon = "",
                                         const std::optional<std::string>& soundName = std::nullopt,
                                         const std::string& channel = "default",
                                         const std::vector<Action>& actions = {});

    static void CancelNotification(int id);
    static void ClearNotifications();
    static void CreateChannel(const std::string& identifier, const std::string& name,
                              const std::string& description, eng::Color lightColor,
                              bool enableLights = true,
                              const std::optional<std::string>& soundName = std::nullopt,
                              Importance importance = Importance::Default, bool vibrate = true,
                              const std::vector<std::int64_t>& vibrationPattern = {});

    // Red in bits 16-23, green in 8-15, blue in 0-7; alpha is dropped.
    static std::int32_t ToInt(eng::Color color);

    void Awake() override;
    // Lets the platform's service report what its background work did.
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Schedules the reminder with a freshly drawn text, in the current language.
    static void ScheduleReminder();
    static void TakeBackReminder();
};

// Creates the reminder component on the survivors' root unless one exists.
LocalNotification* EnsureLocalNotification();
