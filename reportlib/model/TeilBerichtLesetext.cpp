// A cell as a reader reads it outside the grid.
#include "reportlib/model/TeilBericht.h"

#include "reportlib/foundation/MessModuleMarkers.h"

#include <algorithm>

namespace zarp::model {

namespace {

/// The label of the mean that a mean-first cavity cell holds before its cavities.
const QString& meanLabel()
{
    static const QString label = QStringLiteral("x\u0304");
    return label;
}

/// A cavity cell one value to a line, each after its cavity's label ("1: 10.02",
/// the mean as "x\u0304: 10.01"); empty when cell is no cavity cell.
QString labelledCavityLines(const QString& cell)
{
    if (cell.size() <= 3 || !cell.startsWith(u'*') || (cell.at(1) != u'2' && cell.at(1) != u'3') || cell.at(2) != u'/')
        return {};
    const qsizetype end = cell.indexOf(u'*', 3);
    bool count = false;
    if (end <= 3 || QStringView(cell).mid(3, end - 3).toInt(&count) < 0 || !count)
        return {};
    const bool meanFirst = cell.at(1) == u'2';
    QStringList lines;
    for (const QString& sample : cell.mid(end + 1).split(u';')) {
        const QStringList values = sample.split(u':');
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString label = meanFirst ? (i == 0 ? meanLabel() : QString::number(i)) : QString::number(i + 1);
            lines << label + u':' + (values[i].isEmpty() ? QString() : u' ' + values[i]);
        }
    }
    return lines.join(u'\n');
}

/// The cavity cell back from its labelled lines; empty when text is not in
/// that form (fewer than two lines, a line without its label, labels out of
/// their order).
QString cavityCellFromLines(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    if (lines.size() < 2)
        return {};
    const auto labelOf = [](const QString& line, QString& value) -> int {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0)
            return -1;
        value = line.mid(colon + 1);
        if (value.startsWith(u' '))
            value.remove(0, 1);
        else if (!value.isEmpty())
            return -1;
        const QStringView label = QStringView(line).left(colon);
        if (label == meanLabel())
            return 0;
        for (const QChar c : label)
            if (!c.isDigit() || c.unicode() > u'9')
                return -1;
        bool ok = false;
        const int n = label.toInt(&ok);
        return ok && n > 0 && label.front() != u'0' ? n : -1;
    };
    QString value;
    const int first = labelOf(lines.front(), value);
    if (first != 0 && first != 1)
        return {};
    const bool meanFirst = first == 0;
    QStringList samples;
    QStringList values;
    int previous = -1, nests = 0;
    for (const QString& line : lines) {
        const int label = labelOf(line, value);
        if (label < 0)
            return {};
        if (label == first) {
            if (previous >= 0)
                samples << values.join(u':');
            values.clear();
        } else if (label != previous + 1) {
            return {};
        }
        values << value;
        previous = label;
        nests = std::max(nests, label);
    }
    samples << values.join(u':');
    return QStringLiteral("*%1/%2*").arg(meanFirst ? 2 : 3).arg(nests) + samples.join(u';');
}

}  // namespace

QString TeilBericht::sheetText(const QString& cell)
{
    const QString signs = foundation::MessModule::MarkerAlsZeichen(cell);
    const QString lines = labelledCavityLines(signs);
    const QString shown = lines.isEmpty() || cavityCellFromLines(lines) != signs ? signs : lines;
    // Shown only where the import takes it back to the cell: the same text,
    // or the same signs with the same markers (a marker spelt by its name
    // comes back as its number). A sign without a marker of its own would
    // come back as a plain character, so such a cell stays as stored.
    const QString back = cellFromSheetText(shown);
    return back == cell || (back.count(u'~') == cell.count(u'~') && foundation::MessModule::MarkerAlsZeichen(back) == signs) ? shown : cell;
}

QString TeilBericht::cellFromSheetText(const QString& text)
{
    const QString cavities = cavityCellFromLines(text);
    return foundation::MessModule::ZeichenAlsMarker(cavities.isEmpty() ? text : cavities);
}


QString TeilBericht::LeseText(const QString& cell)
{
    QString text = foundation::MessModule::MarkerAlsZeichen(cell);
    // "*2/<n>*" or "*3/<n>*": the header is the system's, not the reader's.
    if (text.size() > 3 && text.startsWith(u'*') && (text.at(1) == u'2' || text.at(1) == u'3') && text.at(2) == u'/') {
        const qsizetype end = text.indexOf(u'*', 3);
        bool count = false;
        if (end > 3 && QStringView(text).mid(3, end - 3).toInt(&count) >= 0 && count) {
            QStringList samples = text.mid(end + 1).split(u';');
            while (!samples.isEmpty() && samples.last().isEmpty())
                samples.removeLast();
            text = samples.join(u'\n');
        }
    }
    return text;
}

}  // namespace zarp::model
