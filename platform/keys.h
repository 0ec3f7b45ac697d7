#pragma once
// Key state polled inside loops that do not process messages (script runs,
// searches, effects): "down now or pressed since the last poll".
#include <functional>

class QObject;

namespace platform {

enum class LatchKey { Escape, F2, F5 };

// True when the key is down now or was pressed since the last poll of it;
// the poll clears the "pressed since" part.
bool PollKey(LatchKey key);
// Fed by the application's event filter, and directly by tests.
void FeedKeyDown(LatchKey key);
void FeedKeyUp(LatchKey key);
// Forgets every press and release.
void ResetKeys();
// Called at every poll before the state is read; tests use it to press a
// key after a number of polls. Empty by default.
void SetKeyPollHook(std::function<void(LatchKey)> hook);

// Installs the application-wide event filter that feeds the latch.
void InstallKeyLatch(QObject* application);

}  // namespace platform
