/*
 * Turns the text of a DFQ file into one "$"-separated line per characteristic, in two passes. The
 * first gathers the K fields of one characteristic at a time in ch, writes them to the last entry
 * of out and sets the value lines aside. The second appends the values, and a field's position in
 * its line picks the entry of out, so the K2001 blocks must come in the same order as the fields.
 * read() only loads, decodes and splits the file before readLines() does this work.
 */
#include "maskctl/transfer/RivoDfq.h"

#include "common/MessModuleValues.h"
#include "platform/text/TextFile.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace zarp::mask::transfer {

using platform::TextFile;

namespace {

constexpr QChar kFieldSep = QChar(0x0F);
constexpr QChar kPartSep = QChar(0x14);

/// DFQ numbers always carry "." as decimal sign, whatever the user's locale.
std::optional<double> number(const QString& text)
{
    QLocale c = QLocale::c();
    // Without this option "1,234" would be read as 1234, because the comma groups thousands in the
    // C locale; now it counts as no number.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double v = c.toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

/// Up to 15 significant digits with "." ("-0" never appears).
QString numberText(double v)
{
    // Adding 0.0 turns a negative zero into a plain one. Such a zero arises for K2110 when the
    // lower limit equals the nominal value.
    return QString::number(v + 0.0, 'g', 15);
}

// Skips the key whatever its length: "K2001/1 17" and "K2001 17" both give "17". A line without a
// blank gives an empty text.
QString afterFirstBlank(const QString& line)
{
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : line.mid(blank + 1);
}

// An empty number means that no characteristic is open, and nothing is stored for it then.
struct Characteristic {
    QString number;
    QString description;
    double nominal = 0;
    double upper = 0;
    double lower = 0;
    double subgroup = 0;
};

}  // namespace

std::optional<QStringList> RivoDfq::read(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QString text = TextFile::decodeAnsi(file.readAll());
    // readAll() returns what it got even when reading breaks off, so the error has to be asked for
    // separately.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Lines end at CR LF or CR; a lone LF ends one too, as files written on
    // other systems use it.
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kLineEnd);
    // A file that ends with a line break leaves one empty piece after the split, which is no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return readLines(lines, error);
}

std::optional<QStringList> RivoDfq::readLines(const QStringList& fileLines, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<QStringList> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    QString header1, header2;
    Characteristic ch;
    QStringList out{QString()};
    QStringList values;

    // Writes into the last entry instead of appending, which is why out starts with one empty
    // string and K2001 appends another before the next block. The upper deviation goes before the
    // lower.
    auto store = [&] {
        out.last() = QStringList{header1, header2, ch.number, ch.description, numberText(ch.nominal), numberText(ch.upper),
                                 numberText(ch.lower), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("nein"),
                                 QStringLiteral("F3"), numberText(ch.subgroup), QStringLiteral("nein")}
                         .join(QLatin1Char('$'))
                     + QLatin1Char('$');
    };
    // A text that is no number leaves the target as it was and does not fail the file, unlike
    // K8500 below.
    auto numeric = [&](const QString& line, double& target, auto&& apply) {
        if (const auto v = number(afterFirstBlank(line)))
            target = apply(*v);
    };

    for (const QString& line : fileLines) {
        const QStringView key = QStringView(line).left(5);
        if (key == u"K1022") {
            header1 = line.mid(6);
        } else if (key == u"K1053") {
            header2 = line.mid(6) + QLatin1Char(' ');
        } else if (key == u"K1061") {
            header2 += line.mid(6);
        } else if (key == u"K2001") {
            if (!ch.number.isEmpty()) {
                store();
                out.append(QString());
            }
            // Each characteristic starts from nothing: values a block lacks
            // must not be taken over from the one before.
            ch = Characteristic{};
            ch.number = afterFirstBlank(line);
        } else if (key == u"K2002") {
            ch.description = afterFirstBlank(line);
        } else if (key == u"K2101") {
            numeric(line, ch.nominal, [](double v) { return v; });
        } else if (key == u"K2110") {
            // The limits become deviations from the nominal value, so K2101 has to come before
            // them: nominal 10 with limits 9.5 and 10.5 gives -0.5 and 0.5.
            numeric(line, ch.lower, [&](double v) { return -1 * common::MessModule::Runden(ch.nominal - v, 5); });
        } else if (key == u"K2111") {
            numeric(line, ch.upper, [&](double v) { return common::MessModule::Runden(v - ch.nominal, 5); });
        } else if (key == u"K8500") {
            const auto v = number(afterFirstBlank(line));
            // The subgroup size decides where the "^" marks go, so an unreadable one ends the
            // whole read.
            if (!v)
                return fail(QStringLiteral("K8500: '%1'").arg(afterFirstBlank(line)));
            ch.subgroup = *v;
        } else if (!line.startsWith(QLatin1Char('K')) && !line.trimmed().isEmpty()) {
            if (!ch.number.isEmpty()) {
                store();
                // Clearing the number keeps further value lines and the check after the loop from
                // storing the characteristic again. ch.subgroup stays, as the second pass needs
                // it.
                ch.number.clear();
            }
            values.append(line);
        }
    }
    // A file without value lines still sends its last characteristic.
    if (!ch.number.isEmpty())
        store();

    QString date, time;
    int64_t k = 1;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const bool lastLine = i == values.size() - 1;
        QStringList fields = (values[i] + kFieldSep).split(kFieldSep);
        fields.removeLast();
        for (qsizetype b = 0; b < fields.size(); ++b) {
            if (b >= out.size())
                return fail(QStringLiteral("%1: more values than characteristics").arg(i + 1));
            QString& target = out[b];
            if (i == 0)
                target += QLatin1Char('^');
            // A new subgroup starts when the line index reaches the next multiple of the size:
            // with size 2 the values 1, 2, 3 become "^1$2$^3$". k goes up only at the last field,
            // so that each column of the line sees the same multiple.
            if (double(k) * ch.subgroup == double(i)) {
                target += QLatin1Char('^');
                if (b == fields.size() - 1)
                    ++k;
            }
            const QStringList parts = fields[b].trimmed().split(kPartSep);
            const auto value = number(parts.first());
            if (!value)
                return fail(QStringLiteral("%1: '%2'").arg(i + 1).arg(parts.first()));
            const QString valueText = numberText(common::MessModule::Runden(*value, 10));
            // Date and time are the third part, split at the first "/": "dd.mm.yyyy" is shortened
            // to "dd.mm.yy" and "hh:mm:ss" to "hh:mm".
            if (lastLine && parts.size() >= 5 && parts[2].contains(QLatin1Char('/'))) {
                const QString before = parts[2].section(QLatin1Char('/'), 0, 0);
                const QString after = parts[2].section(QLatin1Char('/'), 1);
                date = before.left(6) + before.right(2);
                time = after.left(5);
            }
            // The stamp goes in front of the whole line, before the header texts. A column without
            // its own stamp takes that of the column before it.
            if (lastLine && (!date.isEmpty() || !time.isEmpty()))
                target = date + QLatin1Char('^') + time + QLatin1Char('^') + target + valueText + QLatin1Char('$');
            else
                target += valueText + QLatin1Char('$');
        }
    }
    return out;
}

}  // namespace zarp::mask::transfer
