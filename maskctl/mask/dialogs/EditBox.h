#pragma once

#include <QString>

namespace zarp::mask {

/// The edit state of a text box as the dialogs' logic sees it: its text
/// (line breaks as CR LF), selection and maximum length.
struct EditBox {
    QString text;
    int selStart = 0;   ///< caret when nothing is selected
    int selLength = 0;
    int maxLength = 0;  ///< 0 = no limit

    /// Puts s at the caret in place of the selection and moves the caret
    /// behind it. A text that would pass the maximum length is not put in
    /// at all, so that a marker never arrives cut; false then.
    bool insert(const QString& s);
    /// Appends a line as a text block does: CR LF first when the box is
    /// not empty. The maximum length does not apply (as to any text set by
    /// the program).
    void appendLine(const QString& line);
    /// Room for typing one more character in place of the selection.
    bool hasRoom() const { return maxLength < 1 || text.size() - selLength < maxLength; }
};

}  // namespace zarp::mask
