#pragma once
// Screenshots of a run at the moments that show the game: its start, the
// first unlock, customers eating, hunting, workers running the place and the
// last unlock. Each moment is recognised from the state dump, shot once, and
// the run may end once every moment is in the folder.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Runtime;
}

namespace carryall {

class Gallery {
public:
    // Game seconds between looks at the state: the dump is not free.
    static constexpr double kLookEvery = 0.5;

    explicit Gallery(std::filesystem::path folder);

    // Before a frame: true when this frame must be drawn for a shot.
    bool WantsFrame(engine::Runtime& runtime, double gameSeconds);
    // After a frame drawn for a shot: writes it. False (with a line on stderr) when it cannot.
    bool TakeShot(engine::Runtime& runtime);
    bool Done() const;
    // Moments not shot, for the end of the run.
    std::vector<std::string> Missing() const;
    const std::vector<std::string>& Written() const { return written_; }

private:
    struct Moment {
        std::string name;
        std::function<bool(const nlohmann::json& dump)> seen;
        double delay;  // seconds from seeing it to the shot, to catch what follows
        double dueAt = -1;
        bool shot = false;
    };

    std::filesystem::path folder_;
    std::vector<Moment> moments_;
    std::vector<std::string> written_;
    double nextLook_ = 0;
    int pending_ = -1;
};

}  // namespace carryall
