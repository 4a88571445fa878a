#include "game/customers/customer_guider.h"

#include <algorithm>

#include "game/customers/reception_check_in.h"
#include "game/stations/table.h"

namespace game {

engine::Vector3 CustomerGuider::ExitPos() const {
    engine::Transform* t = exitPoint.get();
    return t ? t->Position() : transform().Position();
}

Reception* CustomerGuider::CheckOut() {
    CustomerGuider* g = instance;
    return g ? g->reception_Checkout.get() : nullptr;
}

Reception_CheckIn* CustomerGuider::CheckIn() {
    CustomerGuider* g = instance;
    return g ? g->reception_CheckIn.get() : nullptr;
}

void CustomerGuider::Fields(engine::FieldVisitor& v) {
    v.Field("exitPoint", exitPoint);
    v.Field("reception_Checkout", reception_Checkout);
    v.Field("reception_CheckIn", reception_CheckIn);
}

void CustomerGuider::Created() {
    if (!instance.Claim(this)) return;
    tables = WeightedList();
    tableRefs.clear();
    auto waiting = std::move(pending.get());
    pending.get().clear();
    for (auto& t : waiting)
        if (Table* table = t.get()) Add(table);
}

void CustomerGuider::Destroyed() {
    instance.Release(this);
}

void CustomerGuider::AddTable(Table* table) {
    if (!table) return;
    if (CustomerGuider* g = instance)
        g->Add(table);
    else
        pending.get().emplace_back(table);
}

void CustomerGuider::DropGone() {
    // A table that went with its scene may leave its address to a new one:
    // its entry goes before anything is compared by address.
    for (size_t i = tableRefs.size(); i-- > 0;) {
        if (tableRefs[i]) continue;
        const void* key = tableRefs[i].Unchecked();
        std::erase_if(tables.items, [key](const ChanceItem& c) { return c.value == key; });
        tableRefs.erase(tableRefs.begin() + static_cast<long>(i));
    }
}

void CustomerGuider::Add(Table* table) {
    DropGone();
    tables.AddItem(table);
    tableRefs.emplace_back(table);
}

Table* CustomerGuider::GetTable(const std::vector<Table*>* exception) {
    CustomerGuider* g = instance;
    return g ? g->Pick(exception) : nullptr;
}

void CustomerGuider::DryTables(int least, std::vector<Table*>& out) {
    out.clear();
    CustomerGuider* g = instance;
    if (!g) return;
    g->DropGone();
    bool anyStocked = false;
    for (auto& t : g->tableRefs) {
        Table* table = t.get();
        if (table->FoodInLine() >= least)
            anyStocked = true;
        else
            out.push_back(table);
    }
    if (!anyStocked) out.clear();
}

bool CustomerGuider::OthersHaveFood(const Table* table) {
    CustomerGuider* g = instance;
    if (!g) return false;
    g->DropGone();
    for (auto& t : g->tableRefs)
        if (t.get() != table && t.get()->FoodInLine() > 0) return true;
    return false;
}

Table* CustomerGuider::Pick(const std::vector<Table*>* exception) {
    DropGone();
    std::vector<const void*>& skip = skip_;
    skip.clear();
    bool anyLeft = false;
    for (auto& t : tableRefs) {
        const void* key = t.Unchecked();
        bool excluded = false;
        if (exception)
            for (Table* e : *exception) excluded = excluded || e == key;
        if (excluded)
            skip.push_back(key);
        else
            anyLeft = true;
    }
    if (!anyLeft) return nullptr;
    // The draw may land exactly on the top end of the range: draw again.
    for (int attempt = 0; attempt < 4; ++attempt)
        if (auto* picked = tables.GetItemAs<Table>(&skip)) return picked;
    for (auto& t : tableRefs)
        if (t && std::find(skip.begin(), skip.end(), t.Unchecked()) == skip.end()) return t.get();
    return nullptr;
}

}  // namespace game
