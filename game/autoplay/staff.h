#pragma once
// What the hired staff already does, so that the bot leaves it to them and
// keeps to what nobody else covers.
namespace game {

class AutoplayView;
class ItemHoarder;

// A hired worker fills stockpiles of this one's kind and it is on their list.
bool StaffFills(AutoplayView& view, const ItemHoarder& stockpile);
// A hired hunter shoots for stations of this one's kind and it is on their list.
bool StaffHunts(AutoplayView& view, const ItemHoarder& station);
// A hired worker clears the plates: trash to the can, dishes to the sink.
bool StaffPicksWaste(AutoplayView& view);

}  // namespace game
