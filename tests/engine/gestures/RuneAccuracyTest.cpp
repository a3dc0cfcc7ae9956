// The recogniser's accuracy on our own runes, measured on a seeded set of hand-like tracings, and
// its rejection of scribbles. Protocol (the README reports the figures):
//  - every template of every rune of content/spells/runes.json is traced kTracesPerTemplate times
//    by HumanTracing with a style drawn per trace: size 80..600 px, turn up to +-20 degrees,
//    proportion +-10 %, sway up to 3 % of the size, tremor up to 1.5 px, ends 6 % short or long,
//    speed 300..2400 px/s, sampled at 30..120 Hz, drawn forwards or backwards;
//  - each trace is matched, with the game's settings (40 degrees of turn, score 0.85), against the
//    templates of every rune except the one it was traced from (leave one template out), and
//    against all of them (as in the game);
//  - a scribble is a smooth random walk of 4..9 strokes of random direction and length; it must be
//    rejected (no pattern above the score).

#include <fstream>
#include <iostream>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/gestures/GestureMatcher.h"
#include "engine/gestures/HumanTracing.h"

namespace {

using Engine::Vector2;
using namespace Engine::Gestures;

constexpr float kMinScore = 0.85f;
constexpr float kMaxRotation = 40.0f;
constexpr int kTracesPerTemplate = 60;

struct Rune {
    std::string id;
    std::vector<std::vector<Stroke>> templates;
};

std::vector<Rune> LoadRunes() {
    std::ifstream in(std::string(SPELLRAIL_SOURCE_DIR) + "/content/spells/runes.json");
    nlohmann::json data = nlohmann::json::parse(in);
    std::vector<Rune> runes;
    for (const auto& pattern : data) {
        Rune rune{pattern["id"], {}};
        for (const auto& drawing : pattern["templates"]) {
            std::vector<Stroke> strokes;
            for (const auto& stroke : drawing) {
                strokes.emplace_back();
                for (const auto& p : stroke) strokes.back().push_back({p[0].get<float>(), p[1].get<float>()});
            }
            rune.templates.push_back(std::move(strokes));
        }
        runes.push_back(std::move(rune));
    }
    return runes;
}

TracingStyle RandomStyle(Engine::RandomGenerator& random) {
    TracingStyle s;
    s.size = random.Range(80.0f, 600.0f);
    s.sizeVariation = 0;
    s.maxRotation = 20;
    s.aspectVariation = 0.1f;
    s.wobble = random.Range(0.0f, 0.03f);
    s.jitter = random.Range(0.0f, 1.5f);
    s.endVariation = 0.06f;
    s.speed = random.Range(300.0f, 2400.0f);
    s.speedVariation = 0;
    s.sampleInterval = 1.0f / random.Range(30.0f, 120.0f);
    return s;
}

Stroke Trace(const std::vector<Stroke>& drawing, Engine::RandomGenerator& random) {
    std::vector<TracedPoint> trace;
    TraceLikeAHand(drawing, {540, 960}, RandomStyle(random), random, trace);
    Stroke stroke;
    for (const TracedPoint& p : trace) stroke.push_back(p.position);
    if (random.value() < 0.5f) std::reverse(stroke.begin(), stroke.end());
    return stroke;
}

struct Tally {
    int total = 0, correct = 0, rejected = 0;
    int wrong() const { return total - correct - rejected; }
};

// Every template traced kTracesPerTemplate times and matched against the templates, without its own
// when `leaveOut`; prints the confusion by rune.
Tally Measure(const std::vector<Rune>& runes, bool leaveOut) {
    Engine::RandomGenerator random(16);
    Tally tally;
    std::map<std::string, std::map<std::string, int>> confusion;
    for (size_t r = 0; r < runes.size(); ++r)
        for (size_t k = 0; k < runes[r].templates.size(); ++k) {
            GestureMatcher matcher;
            matcher.SetMaxRotation(kMaxRotation);
            for (size_t r2 = 0; r2 < runes.size(); ++r2)
                for (size_t k2 = 0; k2 < runes[r2].templates.size(); ++k2)
                    if (!leaveOut || r2 != r || k2 != k)
                        matcher.AddTemplate(static_cast<int>(r2), runes[r2].templates[k2]);
            for (int i = 0; i < kTracesPerTemplate; ++i) {
                Stroke stroke = Trace(runes[r].templates[k], random);
                GestureMatch match = matcher.Match(std::span<const Stroke>(&stroke, 1));
                ++tally.total;
                std::string got =
                    match.score < kMinScore ? "none" : runes[static_cast<size_t>(match.label)].id;
                ++confusion[runes[r].id][got];
                if (got == "none")
                    ++tally.rejected;
                else if (match.label == static_cast<int>(r))
                    ++tally.correct;
            }
        }
    std::cout << (leaveOut ? "leaving the traced template out" : "against every template") << ":\n";
    for (auto& [want, row] : confusion) {
        std::cout << "  " << want << ":";
        for (auto& [got, n] : row) std::cout << " " << got << "=" << n;
        std::cout << "\n";
    }
    std::cout << "  traces " << tally.total << ", recognised " << tally.correct << " ("
              << 100.0 * tally.correct / tally.total << " %), rejected " << tally.rejected << ", wrong "
              << tally.wrong() << "\n";
    return tally;
}

TEST(RuneAccuracy, HandTracingsOfEveryRuneAreRecognised) {
    const std::vector<Rune> runes = LoadRunes();
    ASSERT_EQ(runes.size(), 5u);
    struct Case {
        bool leaveOut;
        double floor;
    };
    for (Case c : {Case{true, 0.83}, Case{false, 0.95}}) {
        Tally t = Measure(runes, c.leaveOut);
        EXPECT_GE(double(t.correct) / t.total, c.floor) << c.leaveOut;
        EXPECT_LE(t.wrong(), t.total / 100) << c.leaveOut;  // a wrong spell is worse than none
    }
}

Stroke Scribble(Engine::RandomGenerator& random) {
    Stroke stroke;
    Vector2 p{500, 900};
    float heading = random.Range(0.0f, 6.2831f);
    const int legs = random.Range(4, 10);
    stroke.push_back(p);
    for (int leg = 0; leg < legs; ++leg) {
        heading += random.Range(-2.6f, 2.6f);
        const float length = random.Range(40.0f, 250.0f), bend = random.Range(-0.03f, 0.03f);
        for (float s = 0; s < length; s += 6) {
            heading += bend;
            p = p + Vector2{std::cos(heading), std::sin(heading)} * 6;
            stroke.push_back(p + random.insideUnitCircle() * 1.5f);
        }
    }
    return stroke;
}

TEST(RuneAccuracy, ScribblesAreRejected) {
    const std::vector<Rune> runes = LoadRunes();
    GestureMatcher matcher;
    matcher.SetMaxRotation(kMaxRotation);
    for (size_t r = 0; r < runes.size(); ++r)
        for (const auto& drawing : runes[r].templates) matcher.AddTemplate(static_cast<int>(r), drawing);
    Engine::RandomGenerator random(61);
    const int scribbles = 1000;
    int accepted = 0;
    for (int i = 0; i < scribbles; ++i) {
        Stroke stroke = Scribble(random);
        GestureMatch m = matcher.Match(std::span<const Stroke>(&stroke, 1));
        if (m.score >= kMinScore) ++accepted;
    }
    std::cout << "scribbles " << scribbles << ", accepted " << accepted << "\n";
    EXPECT_LE(accepted, scribbles * 6 / 100);
}

}  // namespace
