#pragma once
// Short media files for the playback tests, made by sox and ffmpeg (which
// ./scripts/install-deps.sh --test installs). Each returns false when its
// tool is missing or fails.
#include <string>

namespace testsupport {

// A 440 Hz tone; the type follows the name's ending (".wav", ".mp3").
bool MakeTone(const std::string& path, double seconds);
// A WMV of w x h moving colour bars at 25 pictures a second, with a tone.
bool MakeVideo(const std::string& path, int w, int h, double seconds);

}  // namespace testsupport
