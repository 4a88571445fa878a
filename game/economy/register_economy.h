#pragma once

namespace game {

void RegisterEconomyTypes();

}  // namespace game
