/*
 * Prints hub signals as text lines for a log. LogSignals walks the hub's signals and has Watch
 * subscribe to each one; Watch formats the payload through the Write overload for its type. All
 * subscriptions share one container, which the returned handle disposes.
 */
#include "SignalLog.h"

#include <memory>
#include <ostream>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "game/enemies/Enemy.h"
#include "game/frame/Hub.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelMetaData.h"
#include "game/spells/SpellDataBase.h"

namespace Spellrail {

namespace {

void Write(std::ostream& os, float v) {
    os << v;
}
void Write(std::ostream& os, bool v) {
    os << (v ? "true" : "false");
}
void Write(std::ostream& os, int64_t v) {
    os << v;
}
void Write(std::ostream& os, const std::string& v) {
    os << v;
}
void Write(std::ostream& os, const Engine::Vector3& v) {
    os << v.x << ',' << v.y << ',' << v.z;
}
// Null pointers print as "none", here and in the overloads below that take one.
void Write(std::ostream& os, const Data::Levels::LevelData* level) {
    os << (level ? level->SceneName() : std::string("none"));
}
void Write(std::ostream& os, const Data::Levels::LevelMetaData& m) {
    os << m.Name << ' ' << m.LocationName << " location=" << m.LocationIndex
       << " level=" << m.LocationLevelIndex << " visual=" << m.VisualLevelIndex << " reward=" << m.Reward;
}
void Write(std::ostream& os, Enemies::Enemy* enemy) {
    os << (enemy ? enemy->name() : std::string("none"));
}
void Write(std::ostream& os, const Data::CastSpellData& cast) {
    os << cast.first << ' ';
    Write(os, cast.second);
}
// Only the first half of the pair is printed.
void Write(std::ostream& os, const Data::GestureResultData& result) {
    os << (result.first ? *result.first : std::string("none"));
}
void Write(std::ostream& os, const SpellDataBase* spell) {
    os << (spell ? spell->Id() : std::string("none"));
}

// True when a Write overload accepts the payload. A type without one, such as Unit, logs its name
// alone. Implicit conversions count: an unlisted pointer type would print as a bool, and a plain
// int would be ambiguous between the number overloads and so not be printed.
template <class T>
concept Printable = requires(std::ostream& os, const T& v) {
    Write(os, v);
};

template <class T>
void Watch(std::string_view name, Engine::Subject<T>& subject, std::ostream& out,
           Engine::CompositeDisposable& all) {
    std::string prefix = "signal " + std::string(name);
    // The stream is captured by reference, so it must outlive the subscription.
    all.Add(subject.Subscribe([prefix, &out](const T& value) {
        // Each line is put together in its own stream, then written in one piece.
        std::ostringstream line;
        line << prefix;
        if constexpr (Printable<T>) {
            line << ' ';
            Write(line, value);
        }
        out << line.str() << '\n';
    }));
}

}  // namespace

Engine::Disposable LogSignals(std::ostream& out) {
    // Shared with the handle's callback, which keeps the subscriptions alive after this function
    // returns.
    auto all = std::make_shared<Engine::CompositeDisposable>();
    Data::Hub::ForEachSignal([&](std::string_view name, auto& subject) { Watch(name, subject, out, *all); });
    return Engine::Disposable([all] { all->Dispose(); });
}

}  // namespace Spellrail
