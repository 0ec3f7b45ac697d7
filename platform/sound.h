#pragma once
// Sound on Qt Multimedia: a recorder of an audio input that writes WAV files
// and a player of sound files (on the media player). Windows get theirs from NewSoundRecorder and
// NewSoundPlayer, which tests point at doubles (ScriptedSound).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class RecordStart {
  Started,
  NoDevice,  // no audio input at all
  Refused,   // the input would not open
};

class SoundRecorder {
 public:
  virtual ~SoundRecorder() = default;
  // Starts recording as 8-bit unsigned mono at 22050 Hz (kVoiceFormat),
  // converting when the input delivers another format. Returns at once.
  virtual RecordStart Start() = 0;
  virtual bool Recording() const = 0;
  // Ends a running recording and writes it to file as WAV. False when none
  // was running or the file could not be written.
  virtual bool Stop(const std::string& file) = 0;
  // Ends a running recording without writing it.
  virtual void Cancel() = 0;
};

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Plays file from its start, ending what played before; returns at once.
  // False when there is no such file or it cannot be played.
  virtual bool Play(const std::string& file) = 0;
  virtual void Stop() = 0;
  virtual bool Playing() const = 0;
};

// The default audio input, or the one whose id is input.
std::unique_ptr<SoundRecorder> NewQtSoundRecorder(const std::string& input = {});
// Plays through the default audio output.
std::unique_ptr<SoundPlayer> NewQtSoundPlayer();

// The Qt ones unless a test installed others.
std::unique_ptr<SoundRecorder> NewSoundRecorder();
std::unique_ptr<SoundPlayer> NewSoundPlayer();

// Test double: while it lives, NewSoundRecorder and NewSoundPlayer make
// recorders and players that note what they were asked in log ("record",
// "save FILE", "cancel", "play FILE", "stop") and write a short WAV file
// (the samples of recorded) when a recording is saved.
class ScriptedSound {
 public:
  ScriptedSound();
  ~ScriptedSound();
  ScriptedSound(const ScriptedSound&) = delete;
  ScriptedSound& operator=(const ScriptedSound&) = delete;

  std::vector<std::string> log;
  RecordStart startResult = RecordStart::Started;
  std::string recorded = std::string(4, '\x80');
  bool saveFails = false;
  // Whether a started playback is still playing (it never ends by itself).
  bool playing = false;
};

}  // namespace platform
