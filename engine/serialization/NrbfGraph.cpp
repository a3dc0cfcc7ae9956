#include "engine/serialization/NrbfGraph.h"

#include <bit>

namespace Engine::Nrbf {

Value Value::Single(float f) {
    return Bits(PrimitiveType::Single, std::bit_cast<uint32_t>(f));
}
Value Value::Double(double d) {
    return Bits(PrimitiveType::Double, std::bit_cast<uint64_t>(d));
}
float Value::AsSingle() const {
    return std::bit_cast<float>(static_cast<uint32_t>(_bits));
}
double Value::AsDouble() const {
    return std::bit_cast<double>(_bits);
}

int ClassLayout::Find(std::string_view member) const {
    for (size_t i = 0; i < memberNames.size(); ++i)
        if (memberNames[i] == member) return static_cast<int>(i);
    return -1;
}

LayoutIndex Graph::AddLayout(ClassLayout layout) {
    _layouts.push_back(std::move(layout));
    return static_cast<LayoutIndex>(_layouts.size() - 1);
}

ObjectIndex Graph::AddClass(LayoutIndex layout, std::vector<Value> values, bool valueType) {
    _classes.push_back(ClassObject{layout, std::move(values), valueType});
    _nodes.push_back(Node{Kind::Class, static_cast<uint32_t>(_classes.size() - 1)});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddString(std::string text) {
    _strings.push_back(std::move(text));
    _nodes.push_back(Node{Kind::String, static_cast<uint32_t>(_strings.size() - 1)});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddArray(MemberType elementType, std::vector<Value> elements) {
    _arrays.push_back(ArrayObject{std::move(elementType), std::move(elements)});
    _nodes.push_back(Node{Kind::Array, static_cast<uint32_t>(_arrays.size() - 1)});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::InternString(std::string_view text) {
    auto it = _interned.find(std::string(text));
    if (it != _interned.end()) return it->second;
    ObjectIndex index = AddString(std::string(text));
    _interned.emplace(std::string(text), index);
    return index;
}

uint64_t Graph::AddDecimalText(std::string text) {
    _decimals.push_back(std::move(text));
    return _decimals.size() - 1;
}

const ClassObject& Graph::Class(ObjectIndex object) const {
    if (!IsClass(object)) throw FormatError("expected a class object");
    return _classes[_nodes[object].slot];
}

const std::string& Graph::String(ObjectIndex object) const {
    if (!IsString(object)) throw FormatError("expected a string object");
    return _strings[_nodes[object].slot];
}

const ArrayObject& Graph::Array(ObjectIndex object) const {
    if (!IsArray(object)) throw FormatError("expected an array object");
    return _arrays[_nodes[object].slot];
}

void Graph::Reserve(size_t objects) {
    _nodes.reserve(objects);
}

}  // namespace Engine::Nrbf
