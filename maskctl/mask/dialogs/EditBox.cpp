/*
 * Changes a text box's edit state in place; a refused insert leaves it untouched.
 */
#include "maskctl/mask/dialogs/EditBox.h"

#include <algorithm>

namespace zarp::mask {

bool EditBox::insert(const QString& s)
{
    const int start = std::clamp(selStart, 0, int(text.size()));
    // Measured from start, so a selection of 5 at 8 in a 10-character text shrinks to 2.
    const int length = std::clamp(selLength, 0, int(text.size()) - start);
    if (maxLength > 0 && text.size() - length + s.size() > maxLength)
        return false;
    text.replace(start, length, s);
    selStart = start + int(s.size());
    selLength = 0;
    return true;
}

void EditBox::appendLine(const QString& line)
{
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    text += line;
    selStart = int(text.size());
    selLength = 0;
}

}  // namespace zarp::mask
