#pragma once

namespace game {

void RegisterTutorialTypes();

}  // namespace game
