#pragma once
// Code attached to animator states: told when its state is entered, on each
// update of it, and when it is left. Registered by type name so controllers
// loaded from content can name them; each animator gets its own instances.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Animator;
class FieldVisitor;

struct StateInfo {
    int nameHash = 0;
    std::string_view name;
    // Time in the state over the clip's length; counts on past 1 in a loop.
    float normalizedTime = 0.f;
    // Seconds the state takes for one pass at its own speed.
    float length = 0.f;
    float speed = 1.f;
    bool loop = false;
    int layer = 0;

    bool IsName(std::string_view stateName) const;
    bool IsValid() const { return !name.empty(); }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator&, const StateInfo&, int /*layer*/) {}
    virtual void OnStateUpdate(Animator&, const StateInfo&, int /*layer*/) {}
    virtual void OnStateExit(Animator&, const StateInfo&, int /*layer*/) {}
    virtual void Fields(FieldVisitor&) {}
};

class StateBehaviours {
public:
    using Create = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    using Clone = std::function<std::unique_ptr<StateMachineBehaviour>(const StateMachineBehaviour&)>;
    // Sets an instance back to the prototype in place (empty for types that cannot be assigned).
    using Assign = std::function<void(StateMachineBehaviour&, const StateMachineBehaviour&)>;
    struct Entry {
        Create create;
        Clone clone;
        Assign assign;
    };

    template <class T>
    static void Register(const std::string& typeName) {
        Add(typeName, MakeEntry<T>());
    }
    template <class T>
    static Entry MakeEntry() {
        return {
            [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); },
            [](const StateMachineBehaviour& p) {
                return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>(static_cast<const T&>(p)));
            },
            [] {
                Assign a;
                if constexpr (std::is_copy_assignable_v<T>)
                    a = [](StateMachineBehaviour& to, const StateMachineBehaviour& from) {
                        static_cast<T&>(to) = static_cast<const T&>(from);
                    };
                return a;
            }()};
    }
    static void Add(const std::string& typeName, Entry entry);
    static const Entry* Find(std::string_view typeName);
    // Sorted.
    static std::vector<std::string> Names();
};

}  // namespace engine
