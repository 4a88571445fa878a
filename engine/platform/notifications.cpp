#include "engine/platform/notifications.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/per_world.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"

namespace engine {

using nlohmann::json;

namespace {

// The keys must match those Load asks for through Need: a missing one makes the entire file count
// as damaged.
json ToJson(const NotificationChannel& c) {
    return {{"id", c.id}, {"name", c.name}, {"importance", c.importance}, {"description", c.description}};
}

// intentData is written as an explicit null when absent, because Load requires the key to be
// there.
json ToJson(int id, const Notification& n) {
    return {{"id", id},
            {"title", n.title},
            {"text", n.text},
            {"fireTime", n.fireTime.ToText()},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"colour", n.colour.ToHex()},
            {"style", n.style},
            {"intentData", n.intentData ? json(*n.intentData) : json(nullptr)},
            {"channel", n.channel}};
}

// Throws with what is wrong; the caller sets the file aside.
template <class T>
T Need(const json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw std::runtime_error(std::string("missing \"") + key + "\"");
    // A value of the wrong type throws here as well. nlohmann's exceptions derive from
    // std::exception, so the one catch in Load covers them.
    return j.at(key).get<T>();
}

bool ValidImportance(int i) {
    return i >= 0 && i <= 5;
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {
    Load();
}

// Without a current runtime the directory is empty, and the schedule then lives in memory only.
DesktopNotifications::DesktopNotifications()
    : DesktopNotifications(Runtime::Current() ? Runtime::Current()->DataDir() : std::filesystem::path{}) {}

void DesktopNotifications::Load() {
    const std::filesystem::path path = FilePath();
    std::error_code ec;
    // A file that does not exist yet is the normal first start, not damage, so nothing is logged.
    if (path.empty() || !std::filesystem::exists(path, ec)) return;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot be read");
        const json root = json::parse(in);
        if (!root.is_object()) throw std::runtime_error("not a JSON object");
        // Channels, schedule and next id are read into locals and moved to the members only after
        // the last check, so a throw halfway never leaves a mix.
        std::map<std::string, NotificationChannel> channels;
        for (const json& c : Need<json>(root, "channels")) {
            NotificationChannel ch{Need<std::string>(c, "id"), Need<std::string>(c, "name"),
                                   Need<int>(c, "importance"), Need<std::string>(c, "description")};
            if (ch.id.empty() || !ValidImportance(ch.importance)) throw std::runtime_error("bad channel");
            // A repeated channel id is tolerated and the last entry wins, unlike repeated
            // notification ids, which are refused below.
            channels[ch.id] = ch;
        }
        std::vector<Scheduled> pending;
        std::set<int> ids;
        int nextId = Need<int>(root, "nextId");
        for (const json& p : Need<json>(root, "pending")) {
            Scheduled s{Need<int>(p, "id"), {}};
            Notification& n = s.notification;
            n.title = Need<std::string>(p, "title");
            n.text = Need<std::string>(p, "text");
            // Only the form is checked: an entry whose time has already passed is loaded like any
            // other.
            const auto when = DateTime::Parse(Need<std::string>(p, "fireTime"));
            if (!when) throw std::runtime_error("bad fireTime in notification " + std::to_string(s.id));
            n.fireTime = *when;
            n.smallIcon = Need<std::string>(p, "smallIcon");
            n.largeIcon = Need<std::string>(p, "largeIcon");
            const auto colour = Colour::FromHex(Need<std::string>(p, "colour"));
            if (!colour) throw std::runtime_error("bad colour in notification " + std::to_string(s.id));
            n.colour = *colour;
            n.style = Need<int>(p, "style");
            // Need returns by value; binding the result to a const reference keeps that temporary
            // alive to the end of the loop body.
            const json& intent = Need<json>(p, "intentData");
            if (!intent.is_null()) n.intentData = intent.get<std::string>();
            n.channel = Need<std::string>(p, "channel");
            // insert reports false for an id already seen. Ids must be positive, which keeps them
            // apart from the -1 Send returns on refusal.
            if (s.id <= 0 || !ids.insert(s.id).second)
                throw std::runtime_error("bad or repeated id " + std::to_string(s.id));
            // Keeps new ids clear of loaded ones: a stored nextId of 3 with a pending id of 7
            // becomes 8.
            nextId = std::max(nextId, s.id + 1);
            pending.push_back(std::move(s));
        }
        // Tested after the raise above, so a stored 0 is refused only when no pending entry has
        // lifted it.
        if (nextId < 1) throw std::runtime_error("bad nextId");
        channels_ = std::move(channels);
        pending_ = std::move(pending);
        nextId_ = nextId;
    } catch (const std::exception& e) {
        // The file must move before anything saves again; the next Save would otherwise overwrite
        // the damaged copy.
        const auto aside = SetAsideBrokenFile(path);
        Log::Warningf("notifications: {} is damaged ({}); {}; starting with an empty schedule", path.string(),
                      e.what(),
                      aside ? "kept as " + aside->filename().string() : std::string("could not move it"));
        // Channels are gone too, so Send refuses everything until they are registered again.
        channels_.clear();
        pending_.clear();
        nextId_ = 1;
    }
}

void DesktopNotifications::Save() {
    if (dir_.empty()) return;
    // A default json value is null; json::array() makes an empty list appear as [] in the file.
    json channels = json::array();
    for (auto& [id, c] : channels_) channels.push_back(ToJson(c));
    json pending = json::array();
    for (const Scheduled& s : pending_) pending.push_back(ToJson(s.id, s.notification));
    const json root = {{"nextId", nextId_}, {"channels", channels}, {"pending", pending}};
    // A failed write is only logged. The members keep the change, and the next successful Save
    // writes it, since the complete state goes out each time.
    if (std::string error; !WriteFileAtomically(FilePath(), root.dump(2) + "\n", error))
        Log::Errorf("notifications: the schedule was not saved: {}", error);
}

void DesktopNotifications::DeleteChannel(const std::string& id) {
    // Pending notifications on the channel stay scheduled, and Load does not check them against
    // the channel list. An unknown id causes no write.
    if (channels_.erase(id)) Save();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty() || channel.name.empty() || !ValidImportance(channel.importance)) {
        Log::Errorf("notifications: channel '{}' refused (needs an id, a name and importance 0..5, got {})",
                    channel.id, channel.importance);
        return;
    }
    // Registering an existing id replaces that channel's name, importance and description.
    channels_[channel.id] = channel;
    Save();
}

int DesktopNotifications::Send(const Notification& n) {
    if (!channels_.count(n.channel)) {
        Log::Errorf("notifications: '{}' not scheduled: channel '{}' is not registered", n.title, n.channel);
        return -1;
    }
    // The counter is saved with the schedule and never lowered by CancelAll: after ids 1 and 2 are
    // cancelled, the next notification gets 3.
    const int id = nextId_++;
    pending_.push_back({id, n});
    Save();
    Log::Infof("notifications: #{} '{}' on '{}' fires at {}: {}", id, n.title, n.channel, n.fireTime.ToText(),
               n.text);
    return id;
}

void DesktopNotifications::CancelAll() {
    // Channels stay registered, so Send works again straight away.
    pending_.clear();
    Save();
}

namespace {
PerWorld<std::shared_ptr<INotificationService>> g_service{nullptr};
}  // namespace

INotificationService& Notifications::Service() {
    std::shared_ptr<INotificationService>& s = g_service.get();
    if (!s) s = std::make_shared<DesktopNotifications>();
    return *s;
}

void Notifications::SetService(std::shared_ptr<INotificationService> service) {
    g_service.get() = std::move(service);
}

DesktopNotifications* Notifications::Desktop() {
    return dynamic_cast<DesktopNotifications*>(&Service());
}

}  // namespace engine
