#pragma once

#include <QString>

#include <cstdint>

namespace zarp::mask {

/// The logic of the angle dialog (frmWinkelmass): the nominal size of the
/// shorter leg for one grid line.
class WinkelmassModel {
public:
    int16_t m_iResult = 0;     ///< 1 OK, -1 Cancel, 0 closed by the close box
    QString m_strMerkmalsNr;   ///< the running characteristic number shown

    static constexpr int kMaxLength = 6;
    /// A key typed into the size box holding text: "," becomes "." and, like
    /// ".", is taken only while the text has no "." yet; digits and
    /// Backspace are taken; every other key is dropped (false).
    static bool acceptKey(const QString& text, QChar& key);
    void ok() { m_iResult = 1; }
    void cancel() { m_iResult = -1; }
};

}  // namespace zarp::mask
