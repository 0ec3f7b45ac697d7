/*
 * Records an audio input into memory, writes it as one WAV file when stopped, and plays sound
 * files through a media player. Device bytes arrive through the source's readyRead signal, pass
 * through a VoiceConverter and collect in a string of samples that Stop writes out. The factories
 * at the end choose between the Qt classes and scripted doubles by one global pointer, which
 * constructing a ScriptedSound sets. That choice is made when the recorder or player is created,
 * so the ScriptedSound has to exist before then.
 */
#include "platform/sound.h"

#include <pulse/simple.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>
#include <optional>

#include "platform/files.h"
#include "platform/media.h"
#include "platform/wav.h"

namespace platform {
namespace {

// An empty id means the system's default input. An id that matches no input gives a null device,
// not the default, and Start reports that as NoDevice.
QAudioDevice FindInput(const std::string& id) {
  if (id.empty()) return QMediaDevices::defaultAudioInput();
  for (const QAudioDevice& d : QMediaDevices::audioInputs())
    if (d.id() == QByteArray::fromStdString(id)) return d;
  return {};
}

// Nullopt marks an encoding that has no SampleType, which makes Start refuse the input.
std::optional<SampleType> TypeOf(QAudioFormat::SampleFormat f) {
  switch (f) {
    case QAudioFormat::UInt8: return SampleType::UInt8;
    case QAudioFormat::Int16: return SampleType::Int16;
    case QAudioFormat::Int32: return SampleType::Int32;
    case QAudioFormat::Float: return SampleType::Float;
    default: return std::nullopt;
  }
}

// Qt's audio source waits without end for a stream the sound server fails
// (an input that has just gone, or one the server refuses), so the input is
// opened once here first, where a failure comes back.
bool InputOpens(const QAudioDevice& device) {
  const pa_sample_spec spec{PA_SAMPLE_U8, 22050, 1};
  const QByteArray id = device.id();
  int error = 0;
  // The call waits until the stream is ready or has failed, so its result is final. Nothing is
  // read from the probe, so its format need not match the one recorded.
  pa_simple* s = pa_simple_new(nullptr, "Korvana", PA_STREAM_RECORD, id.constData(), "Aufnahme", &spec,
                               nullptr, nullptr, &error);
  if (!s) return false;
  pa_simple_free(s);
  return true;
}

class QtSoundRecorder : public SoundRecorder {
 public:
  explicit QtSoundRecorder(std::string input) : input_(std::move(input)) {}
  ~QtSoundRecorder() override { Cancel(); }

  RecordStart Start() override {
    Cancel();
    const QAudioDevice device = FindInput(input_);
    if (device.isNull()) return RecordStart::NoDevice;
    QAudioFormat format;
    format.setSampleRate(kVoiceFormat.sampleRate);
    format.setChannelCount(kVoiceFormat.channels);
    format.setSampleFormat(QAudioFormat::UInt8);
    if (!device.isFormatSupported(format)) format = device.preferredFormat();
    const std::optional<SampleType> type = TypeOf(format.sampleFormat());
    // InputOpens comes last, so the input is not opened for a format that is refused anyway.
    if (!type || format.channelCount() < 1 || format.sampleRate() < 1 || !InputOpens(device))
      return RecordStart::Refused;
    source_ = std::make_unique<QAudioSource>(device, format);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
      io_ = nullptr;
      source_.reset();
      return RecordStart::Refused;
    }
    // A fresh converter keeps a cut frame or position of an earlier recording out of this one.
    converter_.emplace(*type, format.channelCount(), format.sampleRate());
    samples_.clear();
    // With io_ as the context, the connection ends when the device is deleted.
    QObject::connect(io_, &QIODevice::readyRead, io_, [this] { Drain(); });
    return RecordStart::Started;
  }

  bool Recording() const override { return source_ != nullptr; }

  bool Stop(const std::string& file) override {
    if (!source_) return false;
    // End has to come first: it drains the last device bytes into samples_, and Finish then
    // appends what the converter still holds. The samples are dropped even when writing fails, so
    // Stop cannot be repeated for the same recording.
    End();
    converter_->Finish(samples_);
    const bool written = WriteFileAtomic(file, WaveFileBytes(kVoiceFormat, samples_));
    samples_.clear();
    return written;
  }

  void Cancel() override {
    if (!source_) return;
    End();
    samples_.clear();
  }

 private:
  void Drain() {
    if (!io_) return;
    // A read may end inside a frame; the converter keeps that part for the next chunk.
    char buffer[8192];
    for (qint64 n; (n = io_->read(buffer, sizeof buffer)) > 0;)
      converter_->Feed(buffer, static_cast<std::size_t>(n), samples_);
  }
  // What the input still holds, then the input closed (the source deletes io_).
  void End() {
    Drain();
    source_->stop();
    io_ = nullptr;
    source_.reset();
  }

  std::string input_;
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;
  std::optional<VoiceConverter> converter_;
  std::string samples_;
};

// Sound files play through the one media player.
class QtSoundPlayer : public SoundPlayer {
 public:
  bool Play(const std::string& file) override {
    if (!FileExists(file)) return false;
    if (!player_) player_ = NewQtMediaPlayer();
    // The same name may hold a new file: the player opens it afresh.
    if (player_->Open(file) != MediaOpen::Opened) return false;
    player_->Play();
    return true;
  }
  void Stop() override {
    if (player_) player_->Close();
  }
  bool Playing() const override { return player_ && player_->Mode() == MediaMode::Playing; }

 private:
  std::unique_ptr<MediaPlayer> player_;
};

ScriptedSound* g_scripted = nullptr;

// The doubles act only while the ScriptedSound that made them is installed.
class ScriptedRecorder : public SoundRecorder {
 public:
  explicit ScriptedRecorder(ScriptedSound* owner) : owner_(owner) {}
  RecordStart Start() override {
    if (!Live()) return RecordStart::NoDevice;
    owner_->log.push_back("record");
    // A start that fails by script is logged too, but leaves the recorder idle.
    recording_ = owner_->startResult == RecordStart::Started;
    return owner_->startResult;
  }
  bool Recording() const override { return recording_; }
  bool Stop(const std::string& file) override {
    if (!recording_ || !Live()) return false;
    recording_ = false;
    owner_->log.push_back("save " + file);
    return !owner_->saveFails && WriteFileAtomic(file, WaveFileBytes(kVoiceFormat, owner_->recorded));
  }
  void Cancel() override {
    if (!recording_ || !Live()) return;
    recording_ = false;
    owner_->log.push_back("cancel");
  }

 private:
  // Compares addresses without following owner_, so a recorder that outlives its ScriptedSound
  // does not touch the destroyed object.
  bool Live() const { return g_scripted == owner_; }
  ScriptedSound* owner_;
  bool recording_ = false;
};

class ScriptedPlayer : public SoundPlayer {
 public:
  explicit ScriptedPlayer(ScriptedSound* owner) : owner_(owner) {}
  bool Play(const std::string& file) override {
    if (!Live() || !FileExists(file)) return false;
    owner_->log.push_back("play " + file);
    owner_->playing = true;
    return true;
  }
  void Stop() override {
    if (!Live()) return;
    owner_->log.push_back("stop");
    owner_->playing = false;
  }
  bool Playing() const override { return Live() && owner_->playing; }

 private:
  bool Live() const { return g_scripted == owner_; }
  ScriptedSound* owner_;
};

}  // namespace

std::unique_ptr<SoundRecorder> NewQtSoundRecorder(const std::string& input) {
  return std::make_unique<QtSoundRecorder>(input);
}

std::unique_ptr<SoundPlayer> NewQtSoundPlayer() { return std::make_unique<QtSoundPlayer>(); }

std::unique_ptr<SoundRecorder> NewSoundRecorder() {
  if (g_scripted) return std::make_unique<ScriptedRecorder>(g_scripted);
  return NewQtSoundRecorder();
}

std::unique_ptr<SoundPlayer> NewSoundPlayer() {
  if (g_scripted) return std::make_unique<ScriptedPlayer>(g_scripted);
  return NewQtSoundPlayer();
}

ScriptedSound::ScriptedSound() { g_scripted = this; }

ScriptedSound::~ScriptedSound() {
  // Only the installed object clears the pointer. With A built before B, destroying A leaves B
  // installed; destroying B first leaves none, and A does not come back.
  if (g_scripted == this) g_scripted = nullptr;
}

}  // namespace platform
