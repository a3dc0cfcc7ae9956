/*
 * Keeps a graph in flat tables: each object is a node whose start and count select a run in one
 * shared value pool or, for a string, in one text buffer. Adding an object stores its contents and
 * its node, and the node's position becomes the index handed back. Interned strings also go
 * through a hash table that holds only object indices and compares against the text buffer. The
 * typed accessors check index and kind, then return views into these tables, so additions can
 * invalidate them. Edits reuse an object's run when the new values fit and otherwise move it to
 * the pool's end.
 */
#include "engine/serialization/NrbfGraph.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace Engine::Nrbf {

// The float's bits fill the low half and the upper half is zero: 1.0f is stored as 0x3F800000.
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
    return AddLayout(std::make_shared<ClassLayout>(std::move(layout)));
}

LayoutIndex Graph::AddLayout(std::shared_ptr<ClassLayout> layout) {
    _layouts.push_back(std::move(layout));
    return static_cast<LayoutIndex>(_layouts.size() - 1);
}

// `values` must not point into the pool, because the insert may reallocate it while reading;
// SetValues copies first for that reason.
uint32_t Graph::AppendValues(std::span<const Value> values) {
    const auto first = static_cast<uint32_t>(_values.size());
    _values.insert(_values.end(), values.begin(), values.end());
    return first;
}

// The caller supplies one value per layout member, in order; the count is taken as given.
ObjectIndex Graph::AddClass(LayoutIndex layout, std::span<const Value> values, bool valueType) {
    const uint32_t first = AppendValues(values);
    _nodes.push_back(Node{Kind::Class, valueType, layout, first, static_cast<uint32_t>(values.size())});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddClass(LayoutIndex layout, size_t count, bool valueType) {
    const auto first = static_cast<uint32_t>(_values.size());
    _values.resize(_values.size() + count);
    _nodes.push_back(Node{Kind::Class, valueType, layout, first, static_cast<uint32_t>(count)});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddString(std::string_view text) {
    // Nodes hold 32-bit text offsets, so the limit is tested before any table changes.
    if (_text.size() + text.size() > 0xFFFFFFFFu) throw ArgumentError("too much text in one graph");
    _nodes.push_back(Node{Kind::String, false, 0, static_cast<uint32_t>(_text.size()),
                          static_cast<uint32_t>(text.size())});
    _text.append(text);
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddArray(MemberType elementType, std::span<const Value> elements) {
    _elementTypes.push_back(std::move(elementType));
    const uint32_t first = AppendValues(elements);
    _nodes.push_back(Node{Kind::Array, false, static_cast<uint32_t>(_elementTypes.size() - 1), first,
                          static_cast<uint32_t>(elements.size())});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

ObjectIndex Graph::AddArray(MemberType elementType, size_t count) {
    _elementTypes.push_back(std::move(elementType));
    const auto first = static_cast<uint32_t>(_values.size());
    _values.resize(_values.size() + count);
    _nodes.push_back(Node{Kind::Array, false, static_cast<uint32_t>(_elementTypes.size() - 1), first,
                          static_cast<uint32_t>(count)});
    return static_cast<ObjectIndex>(_nodes.size() - 1);
}

// `slots` must be a power of two for the mask to work, and exceed the number of entries so that
// probing ends. Entries are already distinct, so no texts are compared.
void Graph::RehashInterned(size_t slots) {
    std::vector<ObjectIndex> old = std::move(_interned);
    _interned.assign(slots, NoObject);
    const size_t mask = slots - 1;
    for (ObjectIndex o : old) {
        if (o == NoObject) continue;
        size_t i = std::hash<std::string_view>{}(Text(_nodes[o])) & mask;
        while (_interned[i] != NoObject) i = (i + 1) & mask;
        _interned[i] = o;
    }
}

ObjectIndex Graph::InternString(std::string_view text) {
    // Grown at half load.
    if (2 * (_internedCount + 1) > _interned.size())
        RehashInterned(std::max<size_t>(64, _interned.size() * 2));
    // Taken after any growth, since the mask depends on the table size. With 64 slots, the 32nd
    // string still fits (64 > 64 fails) and the 33rd doubles the table.
    const size_t mask = _interned.size() - 1;
    size_t i = std::hash<std::string_view>{}(text)&mask;
    // At least half the slots are free, so the probe reaches either the same text or a free slot.
    // Strings added directly through AddString are not found here.
    for (; _interned[i] != NoObject; i = (i + 1) & mask)
        if (Text(_nodes[_interned[i]]) == text) return _interned[i];
    const ObjectIndex object = AddString(text);
    _interned[i] = object;
    ++_internedCount;
    return object;
}

uint64_t Graph::AddDecimalText(std::string text) {
    _decimals.push_back(std::move(text));
    return _decimals.size() - 1;
}

void Graph::Reserve(size_t objects, size_t values, size_t textBytes, size_t strings) {
    _nodes.reserve(objects);
    _values.reserve(values);
    _text.reserve(textBytes);
    // Uses the same half-load rule as InternString: 100 strings need 200 slots, rounded up to 256.
    // The table never shrinks here.
    if (2 * strings > _interned.size()) RehashInterned(std::max<size_t>(64, std::bit_ceil(2 * strings)));
}

void Graph::Clear() {
    _nodes.clear();
    _values.clear();
    _layouts.clear();
    _text.clear();
    _elementTypes.clear();
    _decimals.clear();
    // The slots keep their number but must be emptied, as their indices would refer to removed
    // nodes.
    std::fill(_interned.begin(), _interned.end(), NoObject);
    _internedCount = 0;
    _root = NoObject;
}

const Graph::Node& Graph::NodeOf(ObjectIndex object, Kind kind, const char* what) const {
    // NoObject fails the range test like any index past the end, so a missing reference also gives
    // FormatError.
    if (object >= _nodes.size() || _nodes[object].kind != kind) throw FormatError(what);
    return _nodes[object];
}

ClassObject Graph::Class(ObjectIndex object) const {
    const Node& n = NodeOf(object, Kind::Class, "expected a class object");
    return ClassObject{n.aux, n.valueType, std::span<const Value>(_values.data() + n.first, n.count)};
}

std::string_view Graph::String(ObjectIndex object) const {
    return Text(NodeOf(object, Kind::String, "expected a string object"));
}

ArrayObject Graph::Array(ObjectIndex object) const {
    const Node& n = NodeOf(object, Kind::Array, "expected an array object");
    return ArrayObject{_elementTypes[n.aux], std::span<const Value>(_values.data() + n.first, n.count)};
}

std::span<const Value> Graph::Values(ObjectIndex object) const {
    const Node& n = _nodes.at(object);
    // A string's start and count refer to the text buffer, so they must not be applied to the
    // pool.
    if (n.kind == Kind::String) return {};
    return std::span<const Value>(_values.data() + n.first, n.count);
}

std::span<Value> Graph::MutableValues(ObjectIndex object) {
    const Node& n = _nodes.at(object);
    if (n.kind == Kind::String) return {};
    return std::span<Value>(_values.data() + n.first, n.count);
}

void Graph::SetValues(ObjectIndex object, std::span<const Value> values) {
    Node& n = _nodes.at(object);
    if (n.kind == Kind::String) throw ArgumentError("a string has no values");
    // A shorter set leaves the rest of its run unused in the pool. Going from 3 values to 5
    // appends 5 and abandons the old 3 slots, so FirstValue changes and ValueCount grows by 5.
    if (values.size() <= n.count) {
        std::copy(values.begin(), values.end(), _values.begin() + n.first);
    } else {
        const std::vector<Value> copy(values.begin(), values.end());  // `values` may point into the pool
        n.first = AppendValues(copy);
    }
    n.count = static_cast<uint32_t>(values.size());
}

ClassLayout& Graph::MutableLayout(LayoutIndex layout) {
    std::shared_ptr<ClassLayout>& shared = _layouts.at(layout);
    // Copy on write: other holders keep the old layout, while every object here using this index
    // sees the edit.
    if (shared.use_count() > 1) shared = std::make_shared<ClassLayout>(*shared);
    return *shared;
}

}  // namespace Engine::Nrbf
