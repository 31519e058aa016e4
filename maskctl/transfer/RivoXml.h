#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace zarp::platform {
class Prompter;
}

namespace zarp::mask::transfer {

/// Passes an XML file to the host as printable text: after a
/// well-formedness check, the file's bytes in chunks of 4095, each encoded by
/// Module1::Encode6BitBytes and sent as it fills, then the pad count of the
/// last chunk ("0" when nothing was encoded). The bytes are never decoded, so
/// any encoding arrives unchanged.
class RivoXml {
public:
    static constexpr qint64 kChunkBytes = 4095;

    enum class Outcome {
        Sent,        ///< every chunk and the pad count were sent
        Rejected,    ///< not well-formed (or missing, or declaring a DTD); nothing sent
        ReadFailed,  ///< reading failed after the check; chunks sent so far stay sent
    };

    /// Checks and sends path through sendData; messages go to the current
    /// prompter ("ParseError Line = n" for a rejected file, the failure's
    /// description for a read failure).
    static Outcome transfer(const QString& path, const std::function<void(const QString&)>& sendData, platform::Prompter& prompter);

    /// The line of the first well-formedness error, or 0 when the file is
    /// well-formed. A document type declaration counts as an error: entities
    /// it could declare are never expanded. A missing file gives line 1.
    static int64_t parseErrorLine(const QString& path);
};

}  // namespace zarp::mask::transfer
