// Recording and playing on a real sound server: the private PulseAudio that
// ./test.sh starts with the null sink "korvana_null". Qt lists no monitor
// sources, so each test puts a plain source over the sink's monitor
// "korvana_null.monitor" for its run. Without that server the tests skip.
#include "platform/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QProcess>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/wav.h"
#include "support/little_endian.h"
#include "support/pump.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Pump;
using testsupport::PumpUntil;

constexpr const char* kMonitor = "korvana_null.monitor";

// pactl's output, nullopt when it cannot be run or fails.
std::optional<std::string> Pactl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("pactl"), args);
  if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return p.readAllStandardOutput().toStdString();
}

bool Listed(const std::string& input) {
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    if (d.id().toStdString() == input) return true;
  return false;
}

// A tone of the voice format: 440 Hz, a quarter of full scale.
std::string ToneFile(double seconds) {
  std::string samples;
  const int n = static_cast<int>(seconds * platform::kVoiceFormat.sampleRate);
  for (int i = 0; i < n; ++i)
    samples.push_back(static_cast<char>(128 + std::lround(32 * std::sin(2 * M_PI * 440 * i / 22050.0))));
  return platform::WaveFileBytes(platform::kVoiceFormat, samples);
}

using testsupport::Le16;
using testsupport::Le32;

class LiveSound : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto sources = Pactl({"list", "short", "sources"});
    if (!sources) GTEST_SKIP() << "no sound server here (./test.sh starts a private one with the null sink korvana_null)";
    if (sources->find(kMonitor) == std::string::npos)
      GTEST_SKIP() << "the sound server has no null sink korvana_null (./test.sh starts one)";
    input_ = AddInput("korvana_rec_" + std::to_string(::getpid()));
    ASSERT_FALSE(input_.empty());
  }
  void TearDown() override {
    for (const std::string& m : modules_) Pactl({"unload-module", QString::fromStdString(m)});
  }
  // A source over the null sink's monitor, once Qt lists it; its name.
  std::string AddInput(const std::string& name) {
    const auto module = Pactl({"load-module", "module-remap-source", QString("master=%1").arg(kMonitor),
                               QString::fromStdString("source_name=" + name)});
    if (!module) return {};
    modules_.push_back(module->substr(0, module->find('\n')));
    if (!PumpUntil([&] { return Listed(name); }, 5000)) return {};
    return name;
  }

  testsupport::TempDir dir_;
  std::string input_;
  std::vector<std::string> modules_;
};

// What goes into the null sink comes back from its monitor; a tone played
// into it keeps the sink running, so the monitor delivers at once.
TEST_F(LiveSound, RecordsAboutASecondFromTheNullSinksMonitorAsEightBitMonoWave) {
  dir_.Write("tone.wav", ToneFile(10));
  auto player = platform::NewQtSoundPlayer();
  ASSERT_TRUE(player->Play(dir_.Join("tone.wav")));
  ASSERT_TRUE(PumpUntil([&] { return player->Playing(); }, 5000)) << "the tone does not play";
  auto recorder = platform::NewQtSoundRecorder(input_);
  // An idle null sink wakes up in steps of two seconds: short recordings
  // until its monitor delivers.
  bool awake = false;
  for (int i = 0; i < 16 && !awake; ++i) {
    ASSERT_EQ(recorder->Start(), platform::RecordStart::Started);
    Pump(500);
    ASSERT_TRUE(recorder->Stop(dir_.Join("warm.wav")));
    awake = dir_.Read("warm.wav").size() > 44;
  }
  ASSERT_TRUE(awake) << "the null sink's monitor delivers nothing";

  ASSERT_EQ(recorder->Start(), platform::RecordStart::Started);
  EXPECT_TRUE(recorder->Recording());
  Pump(1000);
  ASSERT_TRUE(recorder->Stop(dir_.Join("sound.wav")));
  EXPECT_FALSE(recorder->Recording());
  player->Stop();

  const std::string f = dir_.Read("sound.wav");
  ASSERT_GE(f.size(), 44u);
  const std::uint32_t data = Le32(f, 40);
  EXPECT_EQ(f.substr(0, 4), "RIFF");
  EXPECT_EQ(Le32(f, 4), 36 + data + (data & 1));
  EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(f, 16), 16u);
  EXPECT_EQ(Le16(f, 20), 1) << "PCM";
  EXPECT_EQ(Le16(f, 22), 1) << "mono";
  EXPECT_EQ(Le32(f, 24), 22050u);
  EXPECT_EQ(Le32(f, 28), 22050u) << "bytes per second";
  EXPECT_EQ(Le16(f, 32), 1) << "bytes per frame";
  EXPECT_EQ(Le16(f, 34), 8) << "bits per sample";
  EXPECT_EQ(f.substr(36, 4), "data");
  ASSERT_EQ(f.size(), 44 + data + (data & 1));
  // About a second of samples.
  EXPECT_GT(data, 22050u / 2);
  EXPECT_LT(data, 22050u * 8 / 5);

  // Unsigned samples lie around 128: the tone (128 +- 32) is there, and
  // nothing lies near 0 or 255, where signed samples of it would.
  int far = 0, tone = 0;
  for (std::size_t i = 44; i < 44 + data; ++i) {
    const int s = static_cast<unsigned char>(f[i]);
    if (s < 48 || s > 208) ++far;
    if (std::abs(s - 128) >= 16) ++tone;
  }
  EXPECT_LT(far, static_cast<int>(data) / 20);
  EXPECT_GT(tone, static_cast<int>(data) / 10) << "the recording holds no tone";
}

TEST_F(LiveSound, PlaysAFileToItsEnd) {
  auto player = platform::NewQtSoundPlayer();
  EXPECT_FALSE(player->Play(dir_.Join("missing.wav")));
  EXPECT_FALSE(player->Playing());
  dir_.Write("short.wav", ToneFile(1));
  ASSERT_TRUE(player->Play(dir_.Join("short.wav")));
  ASSERT_TRUE(PumpUntil([&] { return player->Playing(); }, 5000));
  // The null sink starts slowly: a second may take two and more.
  EXPECT_TRUE(PumpUntil([&] { return !player->Playing(); }, 15000)) << "still playing long after its end";
  // Played again from its start.
  ASSERT_TRUE(player->Play(dir_.Join("short.wav")));
  EXPECT_TRUE(PumpUntil([&] { return player->Playing(); }, 5000));
  player->Stop();
  EXPECT_FALSE(player->Playing());
}

// An input that goes away once the recorder knew it: the start fails and
// returns (Qt alone would wait for it for ever).
TEST_F(LiveSound, AnInputGoneBeforeRecordingIsRefusedWithoutHanging) {
  const std::string gone = AddInput("korvana_gone_" + std::to_string(::getpid()));
  ASSERT_FALSE(gone.empty());
  auto recorder = platform::NewQtSoundRecorder(gone);
  ASSERT_TRUE(Pactl({"unload-module", QString::fromStdString(modules_.back())}));
  modules_.pop_back();

  std::atomic<bool> returned = false;
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !returned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!returned) {
      std::fputs("recording start hangs on an input that has gone\n", stderr);
      std::_Exit(1);
    }
  });
  const platform::RecordStart started = recorder->Start();
  returned = true;
  watchdog.join();
  EXPECT_NE(started, platform::RecordStart::Started);
  EXPECT_FALSE(recorder->Recording());
  EXPECT_FALSE(recorder->Stop(dir_.Join("sound.wav")));
  EXPECT_FALSE(dir_.Exists("sound.wav"));
}

TEST_F(LiveSound, AnUnknownInputIsNoDevice) {
  auto recorder = platform::NewQtSoundRecorder("korvana_no_such_input");
  EXPECT_EQ(recorder->Start(), platform::RecordStart::NoDevice);
  EXPECT_FALSE(recorder->Stop(dir_.Join("sound.wav")));
  EXPECT_FALSE(dir_.Exists("sound.wav"));
}

}  // namespace
