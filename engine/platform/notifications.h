#pragma once
// Local notifications. Game code talks to INotificationService; the phone
// build supplies its own implementation, the desktop keeps the schedule in
// notifications.json in the data directory so it can be inspected.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/colour.h"
#include "engine/platform/datetime.h"

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 3;  // 0 (none) .. 5 (max); 3 is the platform default
    std::string description;
};

struct Notification {
    std::string title;
    std::string text;
    DateTime fireTime;
    std::string smallIcon;
    std::string largeIcon;
    Colour colour;
    int style = 0;  // 2: big text
    std::optional<std::string> intentData;
    std::string channel;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    // Unknown channels are ignored.
    virtual void DeleteChannel(const std::string& id) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // The new notification's id, or -1 when it was refused (logged).
    virtual int Send(const Notification& notification) = 0;
    virtual void CancelAll() = 0;
    // Intent data of the notification the app was opened from, if any.
    virtual std::optional<std::string> LastNotificationIntent() = 0;
};

class DesktopNotifications : public INotificationService {
public:
    static constexpr const char* kFileName = "notifications.json";

    // The schedule lives in `dataDir`; an empty path keeps it in memory.
    explicit DesktopNotifications(std::filesystem::path dataDir);
    // In the current runtime's data directory.
    DesktopNotifications();

    void DeleteChannel(const std::string& id) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int Send(const Notification& notification) override;
    void CancelAll() override;
    std::optional<std::string> LastNotificationIntent() override { return launchIntent_; }

    // What the desktop was started from (a command-line option of the app).
    void SetLaunchIntent(std::optional<std::string> intent) { launchIntent_ = std::move(intent); }

    struct Scheduled {
        int id;
        Notification notification;
    };
    const std::vector<Scheduled>& Pending() const { return pending_; }
    const std::map<std::string, NotificationChannel>& Channels() const { return channels_; }
    std::filesystem::path FilePath() const { return dir_.empty() ? dir_ : dir_ / kFileName; }

private:
    void Load();
    void Save();

    std::filesystem::path dir_;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<Scheduled> pending_;
    int nextId_ = 1;
    std::optional<std::string> launchIntent_;
};

// The current runtime's notification service: the desktop schedule in its
// data directory unless a platform (or a test) put in its own.
class Notifications {
public:
    static INotificationService& Service();
    static void SetService(std::shared_ptr<INotificationService> service);
    // The desktop service when that is what runs, else null.
    static DesktopNotifications* Desktop();
};

}  // namespace engine
