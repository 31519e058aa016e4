#pragma once
// For the few thread-local variables of this library read for every line
// of a report: in a shared library each access to a thread-local is a
// call into the loader, unless the library's thread-locals take their
// room in the block every thread gets at start. Every program of the
// system links this library, so it is loaded at start and its few hundred
// bytes of thread-locals are set aside then; a library loaded later (the
// components) must not use this, as the loader keeps little room there.
#if defined(__GNUC__) && defined(__ELF__)
#define ZARP_QUICK_THREAD_LOCAL __attribute__((tls_model("initial-exec")))
#else
#define ZARP_QUICK_THREAD_LOCAL
#endif
