#pragma once
// Base of everything that lives in a scene: a stable id from a counter (never an address, so runs
// are reproducible) and a name.

#include <cstdint>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t GetInstanceID() const { return _id; }
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Text form used by the log: "name (Type)".
    virtual std::string ToString() const;
    // Short type name for ToString; subclasses override.
    virtual std::string TypeName() const { return "Object"; }

    // Restarts the id counter; only tests that compare whole runs call it.
    static void ResetIdCounter();

private:
    uint64_t _id;
    std::string _name;
};

inline uint64_t ObjectIdOf(const Object* o) {
    return o ? o->GetInstanceID() : 0;
}

}  // namespace Engine
