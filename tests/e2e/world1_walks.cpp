#include "tests/e2e/world1_walks.h"

namespace e2e {

void WriteWalkOntoTheFirstZone(std::ostream& f) {
    f << R"({"frame": 120, "type": "down", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 122, "type": "up", "x": 270, "y": 480})" << '\n'
      << R"({"frame": 140, "type": "down", "x": 270, "y": 300})" << '\n'
      << R"({"frame": 141, "type": "move", "x": 210, "y": 340})" << '\n'
      << R"({"frame": 185, "type": "up", "x": 210, "y": 340})" << '\n';
}

}  // namespace e2e
