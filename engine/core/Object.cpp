/*
 * Ids count up from 1, leaving 0 for null; after ResetIdCounter, new objects can repeat living
 * ones' ids.
 */
#include "engine/core/Object.h"

namespace Engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++) {}
Object::Object(std::string name) : _id(g_nextId++), _name(std::move(name)) {}

std::string Object::ToString() const {
    return _name + " (" + TypeName() + ")";
}

void Object::ResetIdCounter() {
    g_nextId = 1;
}

}  // namespace Engine
