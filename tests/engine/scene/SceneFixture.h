#pragma once
// A clean world per test, and a behaviour that writes its lifecycle calls into a shared journal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/RemapFields.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace SceneTest {

using Journal = std::vector<std::string>;

class Probe : public Engine::Behaviour {
public:
    Probe(Journal* journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    SPELLRAIL_CLONABLE(Probe)
    std::string TypeName() const override { return "Probe"; }
    const std::string& tag() const { return _tag; }
    bool destroySelfInAwake = false;

protected:
    void Awake() override {
        Note("Awake");
        if (destroySelfInAwake) Engine::Destroy(gameObject());
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) { _journal->push_back(_tag + "." + what); }

private:
    Journal* _journal;
    std::string _tag;
};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::World::Reset(); }
    void TearDown() override { Engine::World::Reset(); }
    // The scene-side part of one frame: Starts, Updates, then the deferred destroys.
    void Frame() {
        auto& w = Engine::World::Get();
        w.RunStarts();
        w.RunUpdates(Engine::UpdateKind::Update);
        w.FlushDestroys();
    }
    Journal journal;
};

}  // namespace SceneTest
