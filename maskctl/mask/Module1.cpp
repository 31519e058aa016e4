/*
 * Logs start-up steps, encodes bytes for transport, checks typed keys and dates, finds the
 * extremes of a list and builds the path of a stored entry. The functions keep no state between
 * calls. Encode6Bit only converts text to ANSI bytes and leaves the rest to Encode6BitBytes;
 * PreviousEntryFile refuses any report type that IsPlainName rejects.
 */
#include "maskctl/mask/Module1.h"

#include "maskctl/mask/MaskLibraryState.h"
#include "platform/text/AtomicFile.h"
#include "platform/text/PathHelper.h"
#include "platform/text/TextFile.h"
#include "platform/vb/Conversions.h"
#include "common/MessModuleValues.h"
#include "common/SystemClock.h"
#include "common/modTextFile.h"

#include <QDir>
#include <QFile>

namespace zarp::mask::Module1 {

using platform::TextEncoding;
using platform::TextFile;

QString startLogPath() { return installFolder() + QStringLiteral("/tmp/hxmenue.log"); }

void WriteStartLog(const vb::Variant& v)
{
    try {
        const QString text = v.toString();
        const QString line = QStringLiteral("HxMenue: ") + text + QStringLiteral("\r\n");
        const QString path = startLogPath();
        if (vb::Val(text) == -1) {
            const QDateTime now = common::SystemClock::now();
            const QString head = QStringLiteral("Startprotokoll HXMENUE am ") + now.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral("\r\n");
            platform::AtomicFile::write(path, QByteArray("\xFF\xFE", 2) + TextFile::encodeRaw(head + line, TextEncoding::Utf16Le), nullptr,
                                        platform::FileAccess::Private);
            return;
        }
        QFile f(path);
        // Asked before open(), because opening creates the file and the answer would then be no
        // use for the permissions below.
        const bool isNew = !f.exists();
        if (!f.open(QIODevice::ReadWrite | QIODevice::Append))
            return;
        if (isNew)
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QByteArray bytes;
        // The byte order mark belongs only at the start of the file, so an existing but empty log
        // gets it too.
        if (f.size() == 0)
            bytes = QByteArray("\xFF\xFE", 2);
        bytes += TextFile::encodeRaw(line, TextEncoding::Utf16Le);
        f.write(bytes);
    } catch (...) {
        // The log never stops its caller.
    }
}

QString Encode6Bit(const QString& sText, int16_t& nPad)
{
    if (sText.isEmpty())
        return {};
    return Encode6BitBytes(TextFile::encodeRaw(sText, TextEncoding::Ansi), nPad);
}

// The single byte 0x41 is padded with two zeros, so nPad is 2 and the 6-bit groups are 16, 16, 0,
// 0, which gives "PP@@". A reader needs nPad to tell padding from real zero bytes at the end.
QString Encode6BitBytes(QByteArray bytes, int16_t& nPad)
{
    if (bytes.isEmpty())
        return {};
    const int rest = int(bytes.size() % 3);
    nPad = int16_t(rest == 0 ? 0 : 3 - rest);
    bytes.append(nPad, '\0');
    QString out;
    out.reserve(int(bytes.size() / 3 * 4));
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        // The casts to uint8_t keep bytes from 0x80 up from being sign-extended into the other
        // bytes' bits.
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += QChar(char16_t(((n >> shift) & 0x3F) + 64));
    }
    return out;
}

QString JaNeinText(int32_t n)
{
    if (n == 0)
        return QStringLiteral("nein");
    if (n == 1)
        return QStringLiteral("ja");
    return {};
}

bool FilterNumericKey(int16_t& KeyAscii)
{
    if (KeyAscii < 32)
        return true;
    if (KeyAscii == ',') {
        // The new character goes back through the reference, so the caller must use KeyAscii as it
        // stands after the call.
        KeyAscii = '.';
        return false;
    }
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '-' || KeyAscii == '.' || KeyAscii == '+' || KeyAscii == '/' || KeyAscii == '#')
        return false;
    return true;
}

bool CheckDatum(const QString& sText)
{
    if (sText.isEmpty())
        return true;
    if (sText.size() != 8 || sText[2] != u'.' || sText[5] != u'.')
        return false;
    const double day = vb::Val(sText.mid(0, 2));
    const double month = vb::Val(sText.mid(3, 2));
    const double year = vb::Val(sText.mid(6, 2));
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0 || year > 99)
        return false;
    // Val also reads fractions: in "01.01..5" the year part ".5" gives 0.5, which passes the range
    // test and is stopped here.
    if (day != int(day) || month != int(month) || year != int(year))
        return false;
    const int d = int(day), m = int(month), y = int(year);
    if (d == 31 && (m == 4 || m == 6 || m == 9 || m == 11))
        return false;
    // Year 00 counts as a leap year, so "29.02.00" passes, while "29.02.23" fails because 23 % 4
    // is 3.
    if (m == 2 && (d > 29 || (d == 29 && y % 4 != 0)))
        return false;
    return true;
}

namespace {
QString extreme(const common::csvSep& list, bool largest)
{
    bool found = false;
    double best = 0;
    const QStringList& items = list.items();
    for (int i = 0; i < int(items.size()) - 1; ++i) {
        if (items[i].isEmpty())
            continue;
        const double v = vb::Val(items[i]);
        // The first filled item sets best whatever its sign; comparing with the initial 0 would
        // make 0 the largest of -3 and -5.
        if (!found || (largest ? v > best : v < best))
            best = v;
        found = true;
    }
    return found ? common::MessModule::FormatWert(best, QStringLiteral("0.0000")) : QString();
}
}  // namespace

QString MaxWert(const common::csvSep& list) { return extreme(list, true); }
QString MinWert(const common::csvSep& list) { return extreme(list, false); }

bool IsPlainName(const QString& name)
{
    // Rules out "." and ".." as well as hidden names; path separators fail the character test
    // below.
    if (name.startsWith(u'.'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

std::optional<QString> PreviousEntryFile(const QString& folder, const QString& reportType)
{
    if (folder.isEmpty() || !IsPlainName(reportType))
        return std::nullopt;
    // A tmp folder that cannot be resolved becomes the empty string, which the next test turns
    // into no result.
    const QString tmp = platform::PathHelper::resolveInside(common::modTextFile::nativePath(folder), QStringLiteral("tmp"))
                            .value_or(QString());
    if (tmp.isEmpty())
        return std::nullopt;
    return platform::PathHelper::resolveInside(tmp, reportType + QStringLiteral("f2data"));
}

}  // namespace zarp::mask::Module1
