// The sound of a scripted stretch of play, as the window build's mixer renders it: the built-in
// player starts the first level and the take is written with --record-audio.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/RunCommand.h"

namespace {

struct Take {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;
};

// A 16-bit PCM WAV file as the recorder writes it (a plain 44-byte header).
Take ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Take take;
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4))
        return take;
    auto u16 = [&](size_t at) {
        return static_cast<int>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    take.channels = u16(22);
    take.rate = u16(24) | u16(26) << 16;
    take.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(take.samples.data(), bytes.data() + 44, take.samples.size() * 2);
    return take;
}

TEST(RecordAudio, ASecondOfPlayIsHeardAndNeverClipped) {
    std::filesystem::path dir = std::filesystem::path(SPELLRAIL_BINARY_DIR) / "test-data" / "record-audio";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string wav = (dir / "take.wav").string();
    // Four seconds: the lobby, the tap on Play, the ride to the first fight and its first shots.
    auto run =
        TestSupport::RunCommand(std::string(SPELLRAIL_BINARY_DIR) +
                                "/app/spellrail --headless --autoplay --frames 240 --seed 1 --data-dir " +
                                (dir / "data").string() + " --record-audio " + wav);
    ASSERT_EQ(run.code, 0) << run.output;
    Take take = ReadWav(wav);
    ASSERT_EQ(take.channels, 2);
    ASSERT_EQ(take.rate, 44100);
    EXPECT_NEAR(static_cast<double>(take.samples.size()) / (2 * take.rate), 4.0, 0.05);
    // Every second of it sounds, and no sample reaches full scale.
    for (size_t second = 0; second + 1 < take.samples.size() / (2 * take.rate); ++second) {
        double sum = 0;
        int peak = 0;
        for (size_t i = second * 2 * take.rate; i < (second + 1) * 2 * take.rate; ++i) {
            sum += static_cast<double>(take.samples[i]) * take.samples[i];
            peak = std::max(peak, std::abs(static_cast<int>(take.samples[i])));
        }
        double rms = std::sqrt(sum / (2 * take.rate)) / 32767;
        EXPECT_GT(rms, 0.01) << "second " << second << " is silent";
        EXPECT_LT(peak, 32767) << "second " << second << " clips";
    }
}

TEST(RecordAudio, AFileThatCannotBeWrittenIsReportedAndTheRunStillEnds) {
    auto run = TestSupport::RunCommand(
        std::string(SPELLRAIL_BINARY_DIR) + "/app/spellrail --headless --frames 10 --data-dir " +
        SPELLRAIL_BINARY_DIR + "/test-data/record-audio-bad --record-audio /no/such/dir/take.wav");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("recorded sound /no/such/dir/take.wav not written"), std::string::npos)
        << run.output;
}

}  // namespace
