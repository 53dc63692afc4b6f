/*
 * Sends, repeats and cancels local notifications, and keeps a reminder scheduled while the
 * application is paused or closed. The overloads that take durations or no ID convert their
 * arguments and end in one form that talks to the platform. That form uses the Java plugin if its
 * bridge is available, otherwise the platform's notification service, otherwise nothing. All of it
 * depends on the shared instance pointer, which Awake sets and OnDestroy clears: without it sends
 * and cancels do nothing. Pausing or quitting schedules the reminder, and starting or resuming
 * takes it back.
 */
#include "notify/local_notification.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/engine.h"
#include "engine/random.h"
#include "lang/language_pack.h"
#include "os/desktop_notifier.h"
#include "os/device.h"
#include "os/java_bridge.h"

namespace {

using eng::JavaReturn;
using eng::JavaValue;

constexpr const char* kSmallIcon = "notify_icon_small";
constexpr const char* kArrayList = "java.util.ArrayList";

// Null both when no bridge exists and when it reports itself unavailable, so callers need a single
// test. Asked anew on each use rather than remembered.
eng::JavaBridge* Java() {
    eng::JavaBridge* bridge = eng::JavaBridge::instance;
    return bridge != nullptr && bridge->available() ? bridge : nullptr;
}

// The platform's own service, used only where there is no Java bridge.
eng::NotificationService* Service() {
    eng::NotificationService* s = eng::NotificationService::instance;
    return Java() == nullptr && s != nullptr && s->available() ? s : nullptr;
}

// The manager's methods get their switches as the integers 1 and 0, unlike setForeground on an
// action, which gets a Boolean.
JavaValue Flag(bool on) {
    return JavaValue::Int(on ? 1 : 0);
}

// An absent value becomes a Java null, which stays distinct from a present but empty string.
JavaValue OptionalString(const std::optional<std::string>& s) {
    return s ? JavaValue::String(*s) : JavaValue::NullString();
}

// The cast cuts towards zero, so 1.9 seconds becomes 1000 and anything under a second becomes 0.
std::int64_t WholeSecondsMs(LocalNotification::Duration d) {
    return std::chrono::duration_cast<std::chrono::seconds>(d).count() * 1000;
}

// Nothing records the number here. The sending overloads return it, and the caller needs it to
// cancel that notification later.
int RandomId() {
    return eng::Random::Range(0, INT_MAX);
}

// One static call on the plugin's manager class.
void CallManager(eng::JavaBridge& java, const std::string& method,
                 const std::vector<JavaValue>& args) {
    const eng::JavaRef manager = java.GetClass(LocalNotification::fullClassName);
    // Without the plugin class the call is dropped silently, and the senders still return their
    // ID.
    if (manager) java.CallStatic(manager, method, JavaReturn::Void(), args);
}

// The plugin's action list: null when there are no actions, otherwise an
// ArrayList of action objects filled through their setters.
JavaValue ActionList(eng::JavaBridge& java, const std::vector<LocalNotification::Action>& actions) {
    // The null still carries the class name, so the argument keeps its ArrayList type in the Java
    // call.
    if (actions.empty()) return JavaValue::Object({}, kArrayList);
    const eng::JavaRef listClass = java.GetClass(kArrayList);
    const eng::JavaRef actionClass = java.GetClass(LocalNotification::actionClassName);
    eng::JavaRef list = listClass ? java.New(listClass, {}) : eng::JavaRef();
    // If the list or the action class cannot be had, the notification goes out without actions
    // instead of not at all.
    if (!list || !actionClass) return JavaValue::Object({}, kArrayList);
    const auto set = [&](const eng::JavaRef& obj, const char* setter, JavaValue v) {
        java.Call(obj, setter, JavaReturn::Void(), {std::move(v)});
    };
    for (const LocalNotification::Action& a : actions) {
        const eng::JavaRef obj = java.New(actionClass, {});
        // An action whose object cannot be created is left out; the others still go into the list.
        if (!obj) continue;
        set(obj, "setIdentifier", JavaValue::String(a.Identifier));
        set(obj, "setTitle", JavaValue::String(a.Title));
        set(obj, "setIcon", JavaValue::String(a.Icon));
        set(obj, "setForeground", JavaValue::Boolean(a.Foreground));
        set(obj, "setGameObject", JavaValue::String(a.GameObject));
        set(obj, "setHandlerMethod", JavaValue::String(a.HandlerMethod));
        // Java looks methods up by their exact signature. ArrayList.add takes an Object and
        // returns a boolean, so both types are spelled out although the result is ignored.
        java.Call(list, "add", JavaReturn::Of(eng::JavaType::Boolean),
                  {JavaValue::Object(obj, "java.lang.Object")});
    }
    return JavaValue::Object(list, kArrayList);
}

}  // namespace

// Packs the colour as 0xRRGGBB and leaves alpha out. Red 1, green 0.5 and blue 0 give 0xFF8000,
// since 127.5 rounds to 128.
std::int32_t LocalNotification::ToInt(eng::Color color) {
    const auto byte = [](float v) {
        // Clamping first keeps a component outside 0 to 1 from spilling into its neighbour's bits.
        return static_cast<std::int32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return (byte(color.r) << 16) | (byte(color.g) << 8) | byte(color.b);
}

// The form that the other single-shot overloads end in. The returned ID is the one passed in and
// says nothing about whether a notification was scheduled.
int LocalNotification::SendNotification(int id, std::int64_t delayMs, const std::string& title,
                                        const std::string& message, eng::Color bgColor, bool sound,
                                        bool vibrate, bool lights, const std::string& bigIcon,
                                        const std::optional<std::string>& soundName,
                                        const std::string& channel,
                                        const std::vector<Action>& actions) {
    if (instance == nullptr) return id;
    if (eng::JavaBridge* java = Java()) {
        // Arguments are matched by position, so their order and types must follow the plugin's
        // method. The message fills two parameters in a row.
        CallManager(*java, "SetNotification",
                    {JavaValue::Int(id), JavaValue::Long(delayMs), JavaValue::String(title),
                     JavaValue::String(message), JavaValue::String(message), Flag(sound),
                     OptionalString(soundName), Flag(vibrate), Flag(lights),
                     JavaValue::String(bigIcon), JavaValue::String(kSmallIcon),
                     JavaValue::Int(ToInt(bgColor)), JavaValue::String(eng::Device::packageId()),
                     JavaValue::String(channel), ActionList(*java, actions)});
    } else if (eng::NotificationService* service = Service()) {
        // The service gets only the ID, the times and the texts; colour, sound, icons, channel and
        // actions have no effect on this path. The 0 stands where the repeating form passes its
        // timeout.
        service->Schedule(id, delayMs, 0, title, message);
    }
    return id;
}

int LocalNotification::SendNotification(int id, Duration delay, const std::string& title,
                                        const std::string& message, eng::Color bgColor, bool sound,
                                        bool vibrate, bool lights, const std::string& bigIcon,
                                        const std::optional<std::string>& soundName,
                                        const std::string& channel,
                                        const std::vector<Action>& actions) {
    return SendNotification(id, WholeSecondsMs(delay), title, message, bgColor, sound, vibrate,
                            lights, bigIcon, soundName, channel, actions);
}

int LocalNotification::SendNotification(std::int64_t delayMs, const std::string& title,
                                        const std::string& message, eng::Color bgColor, bool sound,
                                        bool vibrate, bool lights, const std::string& bigIcon,
                                        const std::optional<std::string>& soundName,
                                        const std::string& channel,
                                        const std::vector<Action>& actions) {
    // The ID is drawn before the instance is checked, so this uses up a random number even if
    // nothing is sent.
    return SendNotification(RandomId(), delayMs, title, message, bgColor, sound, vibrate, lights,
                            bigIcon, soundName, channel, actions);
}

int LocalNotification::SendNotification(Duration delay, const std::string& title,
                                        const std::string& message, eng::Color bgColor, bool sound,
                                        bool vibrate, bool lights, const std::string& bigIcon,
                                        const std::optional<std::string>& soundName,
                                        const std::string& channel,
                                        const std::vector<Action>& actions) {
    return SendNotification(RandomId(), WholeSecondsMs(delay), title, message, bgColor, sound,
                            vibrate, lights, bigIcon, soundName, channel, actions);
}

// The form that the other repeating overloads end in, with the same choice of platform and the
// same meaning of the returned ID as the single-shot one.
int LocalNotification::SendRepeatingNotification(
    int id, std::int64_t delayMs, std::int64_t timeoutMs, const std::string& title,
    const std::string& message, eng::Color bgColor, bool sound, bool vibrate, bool lights,
    const std::string& bigIcon, const std::optional<std::string>& soundName,
    const std::string& channel, const std::vector<Action>& actions) {
    if (instance == nullptr) return id;
    if (eng::JavaBridge* java = Java()) {
        // Not the same argument order as SetNotification: the timeout stands between the second
        // message and the sound switch.
        CallManager(
            *java, "SetRepeatingNotification",
            {JavaValue::Int(id), JavaValue::Long(delayMs), JavaValue::String(title),
             JavaValue::String(message), JavaValue::String(message), JavaValue::Long(timeoutMs),
             Flag(sound), OptionalString(soundName), Flag(vibrate), Flag(lights),
             JavaValue::String(bigIcon), JavaValue::String(kSmallIcon),
             JavaValue::Int(ToInt(bgColor)), JavaValue::String(eng::Device::packageId()),
             JavaValue::String(channel), ActionList(*java, actions)});
    } else if (eng::NotificationService* service = Service()) {
        service->Schedule(id, delayMs, timeoutMs, title, message);
    }
    return id;
}

int LocalNotification::SendRepeatingNotification(
    int id, Duration delay, Duration timeout, const std::string& title, const std::string& message,
    eng::Color bgColor, bool sound, bool vibrate, bool lights, const std::string& bigIcon,
    const std::optional<std::string>& soundName, const std::string& channel,
    const std::vector<Action>& actions) {
    // Both times lose their fraction of a second. A timeout under one second arrives as 0, the
    // value a single-shot send gives the service.
    return SendRepeatingNotification(id, WholeSecondsMs(delay), WholeSecondsMs(timeout), title,
                                     message, bgColor, sound, vibrate, lights, bigIcon, soundName,
                                     channel, actions);
}

int LocalNotification::SendRepeatingNotification(
    std::int64_t delayMs, std::int64_t timeoutMs, const std::string& title,
    const std::string& message, eng::Color bgColor, bool sound, bool vibrate, bool lights,
    const std::string& bigIcon, const std::optional<std::string>& soundName,
    const std::string& channel, const std::vector<Action>& actions) {
    return SendRepeatingNotification(RandomId(), delayMs, timeoutMs, title, message, bgColor, sound,
                                     vibrate, lights, bigIcon, soundName, channel, actions);
}

int LocalNotification::SendRepeatingNotification(
    Duration delay, Duration timeout, const std::string& title, const std::string& message,
    eng::Color bgColor, bool sound, bool vibrate, bool lights, const std::string& bigIcon,
    const std::optional<std::string>& soundName, const std::string& channel,
    const std::vector<Action>& actions) {
    return SendRepeatingNotification(RandomId(), WholeSecondsMs(delay), WholeSecondsMs(timeout),
                                     title, message, bgColor, sound, vibrate, lights, bigIcon,
                                     soundName, channel, actions);
}

// Takes the ID that a send returned. A shown notification is the business of ClearNotifications,
// which has its own plugin and service calls.
void LocalNotification::CancelNotification(int id) {
    if (instance == nullptr) return;
    if (eng::JavaBridge* java = Java())
        CallManager(*java, "CancelPendingNotification", {JavaValue::Int(id)});
    else if (eng::NotificationService* service = Service())
        service->Cancel(id);
}

// Takes no ID, so it is not limited to the reminder.
void LocalNotification::ClearNotifications() {
    if (instance == nullptr) return;
    if (eng::JavaBridge* java = Java())
        CallManager(*java, "ClearShowingNotifications", {});
    else if (eng::NotificationService* service = Service())
        service->ClearShown();
}

void LocalNotification::CreateChannel(const std::string& identifier, const std::string& name,
                                      const std::string& description, eng::Color lightColor,
                                      bool enableLights,
                                      const std::optional<std::string>& soundName,
                                      Importance importance, bool vibrate,
                                      const std::vector<std::int64_t>& vibrationPattern) {
    if (instance == nullptr) return;
    // Desktop services have no channels: only the plugin hears this.
    if (eng::JavaBridge* java = Java()) {
        // The importance crosses as its underlying number, so the enum values must agree with what
        // the plugin expects.
        CallManager(
            *java, "CreateChannel",
            {JavaValue::String(identifier), JavaValue::String(name), JavaValue::String(description),
             JavaValue::Int(static_cast<std::int32_t>(importance)), OptionalString(soundName),
             Flag(enableLights), JavaValue::Int(ToInt(lightColor)), Flag(vibrate),
             JavaValue::LongArray(vibrationPattern), JavaValue::String(eng::Device::packageId())});
    }
}

void LocalNotification::ScheduleReminder() {
    // With nowhere to send it, the reminder is not even drawn: the random
    // source and the log stay as they were.
    if (Java() == nullptr && Service() == nullptr) return;
    // The texts are fixed now, in the language current at this moment; a later language change
    // does not reach a reminder already scheduled. A missing translation would show the ID itself.
    const std::string title = LanguagePack::GetTranslatedString("TID_PUSHTITLE", "default");
    // The number drawn becomes the end of the text ID: 2 looks up TID_PUSHTEXT_2. The pack
    // therefore needs a text for each number that can be drawn.
    const int n = eng::Random::Range(0, kReminderTexts);
    const std::string text =
        LanguagePack::GetTranslatedString("TID_PUSHTEXT_" + std::to_string(n), "default");
    // The fixed ID lets TakeBackReminder cancel without remembering anything, even in a later run
    // of the program. The delay arrives as 86,400,000 milliseconds.
    SendNotification(kReminderId, std::chrono::hours(24), title, text, eng::Color::Hex(0xff4444ff),
                     true, true, true, "", std::nullopt, "default", {});
}

// Handles both states the reminder can be in: still pending, or already shown while the
// application was away.
void LocalNotification::TakeBackReminder() {
    CancelNotification(kReminderId);
    ClearNotifications();
}

void LocalNotification::Awake() {
    if (instance != nullptr && instance != this) {
        // One reminder component per process: a second one leaves at once.
        node().Destroy();
        return;
    }
    // Must precede TakeBackReminder, whose two calls return at once while instance is null.
    instance = this;
    // Keeps the node across scene changes; otherwise the pause and quit events would have no
    // receiver after one.
    if (eng::Engine* e = node().engine()) e->DontDestroyOnLoad(node());
    // Removes a reminder left by the previous run, which scheduled it on pause or quit.
    TakeBackReminder();
}

// Only the platform service is polled. With a Java bridge Service() returns null and this does
// nothing.
void LocalNotification::Update() {
    if (eng::NotificationService* service = Service(); instance == this && service != nullptr)
        service->Poll();
}

// The test matters for a surplus component that Awake turned away: its destruction must not clear
// the pointer to the one in use.
void LocalNotification::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LocalNotification::OnApplicationPause(bool paused) {
    if (instance != this) return;
    // Each pause draws a text afresh and counts the 24 hours from that moment.
    if (paused)
        ScheduleReminder();
    else
        TakeBackReminder();
}

// Quitting after a pause schedules once more, under the same ID.
void LocalNotification::OnApplicationQuit() {
    if (instance == this) ScheduleReminder();
}

// Returns the existing component, so repeated calls do not add more once Awake has set instance.
// The result is null when there is no engine, and callers must allow for that.
LocalNotification* EnsureLocalNotification() {
    if (LocalNotification::instance != nullptr) return LocalNotification::instance;
    eng::Engine* engine = eng::Engine::instance();
    if (engine == nullptr) return nullptr;
    // Placed under the persistent root, and instance is left for Awake to set.
    return engine->persistentRoot()
        .CreateChild("LocalNotification")
        ->AddComponent<LocalNotification>();
}
