/*
 * Builds the file name for a mailed export: the typed name is cleaned, given a fallback and an
 * extension, then numbered until the folder holds no such file.
 */
#include "reportlib/formats/mail/MailAnhang.h"

#include <QFileInfo>

namespace zarp::mailexport {

QString mailName(const QString& name)
{
    // The characters the export dialog's name may not keep, and the path
    // separators of both forms.
    static const QString replaced = QStringLiteral(".\\/%\"!?^°$&()[]{}*+~#'`´<>-@;,:");
    QString base = name;
    for (QChar& ch : base) {
        if (replaced.contains(ch) || ch.unicode() < 0x20)
            ch = u'_';
    }
    return base;
}

QString mailDateiname(const QString& folder, const QString& name, const QString& anhangArt, bool htmlArt)
{
    QString base = mailName(name);
    const QString ext = anhangArt.left(3).toLower();
    // Cleaning swaps characters one for one, so only an empty typed name arrives here; "..." has
    // become "___".
    if (base.isEmpty())
        base = htmlArt ? QStringLiteral("temp") : QStringLiteral("ZARP");
    QString dir = folder;
    if (!dir.isEmpty() && !dir.endsWith(u'/') && !dir.endsWith(u'\\'))
        dir += u'/';
    QString candidate = base + u'.' + ext;
    for (int n = 2; QFileInfo::exists(dir + candidate); ++n)
        candidate = base + u'_' + QString::number(n) + u'.' + ext;
    // The name comes back without its folder, and no file is created to reserve it.
    return candidate;
}

}  // namespace zarp::mailexport
