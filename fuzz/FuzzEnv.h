#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace zarp::fuzz {

/// Inputs above this size are skipped: the parsers read files of a few
/// kilobytes, and larger inputs only slow the search down.
inline constexpr size_t kMaxInput = 64 * 1024;

/// The start of every target's LLVMFuzzerTestOneInput: false when the input
/// is to be skipped (fewer than minSize bytes or more than kMaxInput);
/// otherwise prepares the process (initialise) and calls fresh, when given,
/// so that each input starts from the same library state (e.g.
/// foundation::resetLibraryState).
bool begin(size_t size, void (*fresh)() = nullptr, size_t minSize = 0);

/// Prepares the process once (later calls do nothing): a Qt core
/// application, a private temporary folder with a copy of the sample
/// installation, the machine store, user store and per-user folder pointed
/// into it through the ZARP_* variables (so no run touches the user's own
/// settings), Qt's messages silenced and a prompter that never waits and
/// answers every question with Cancel or No.
void initialise();

/// The private folder of this process.
QString workDir();
/// The copy of the sample installation inside it.
QString installDir();
/// Writes the bytes to a file of that name in the private folder; returns its path.
QString writeInput(const QString& name, const uint8_t* data, size_t size);
QByteArray readFile(const QString& path);

/// Stops the run with a message when a property of the parser does not hold
/// (a crash is what the fuzzer and the replay driver both report).
[[noreturn]] void fail(const char* what, const QString& detail = {});

}  // namespace zarp::fuzz
