/*
 * Filters keys for the size box; the comma is converted first, so both separators share the
 * single-point check.
 */
#include "maskctl/mask/dialogs/WinkelmassModel.h"

namespace zarp::mask {

bool WinkelmassModel::acceptKey(const QString& text, QChar& key)
{
    if (key == u',')
        key = u'.';
    if (key == u'.')
        return !text.contains(u'.');
    return (key >= u'0' && key <= u'9') || key.unicode() == 8;
}

}  // namespace zarp::mask
