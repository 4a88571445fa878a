#pragma once
// What the hired staff already does, so that the bot leaves it to them and
// keeps to what nobody else covers.
namespace game {

class AutoplayView;
class ItemHoarder;
class ItemType;

// A hired worker fills stockpiles of this one's kind and it is on their list.
bool StaffFills(AutoplayView& view, const ItemHoarder& stockpile);
// A hired hunter shoots for stations of this one's kind and it is on their list.
bool StaffHunts(AutoplayView& view, const ItemHoarder& station);
// A hired worker clears the plates: trash to the can, dishes to the sink.
bool StaffPicksWaste(AutoplayView& view);
// The plate keeps a seat shut that customers stand waiting for: nobody sits
// there, yet the seat is not free because of what is left on it.
bool HoldsBackCustomers(AutoplayView& view, const ItemHoarder& plate);
// The counter's food is gone while a customer sits at it waiting.
bool SeatedHungryAt(AutoplayView& view, const ItemHoarder& food);
// What customers leave on plates (trash, dirty dishes), not a station's overflow.
bool LeftOnPlates(AutoplayView& view, const ItemType* type);

}  // namespace game
