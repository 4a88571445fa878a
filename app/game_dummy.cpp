// Keeps the game library non-empty until the game code lands.
namespace carryall { int game_library_anchor = 0; }
