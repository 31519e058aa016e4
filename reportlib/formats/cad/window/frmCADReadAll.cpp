// "read_all": every record of the drawing's reader becomes a characteristic
// with a data line, a tree node and a numbered balloon. Records that have a
// node already keep it, so the command can run again.
#include "reportlib/formats/cad/window/frmCAD.h"

#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/formats/cad/window/NominalText.h"

#include <utility>

namespace zarp::cadimport {

using com::MemberKind;
using foundation::TreeNode;
using platform::ResourceModule::ResText;
using vb::Variant;

namespace {

// Diameter, degree and plus/minus as the drawing programs write them.
const QString kDiameter = QStringLiteral("%%c");
const QString kDegree = QStringLiteral("%%d");
const QString kPlusMinus = QStringLiteral("%%p");

QString cleaned(const QString& text) { return nominal::withoutSeparators(text.trimmed()); }

/// The ten fields of a data line: number, description, nominal, upper and
/// lower tolerance, unit and four empty ones.
QString dataLine(int n, const QString& description, const QString& nominalValue, const QString& upper, const QString& lower,
                 const QString& unit)
{
    return QStringList{QString::number(n), description, nominalValue, upper, lower, unit, {}, {}, {}, {}}.join(u'^');
}

}  // namespace

void frmCAD::readAllCharacteristics()
{
    // The hourglass and the one-by-one suppression end with the run, also
    // when a call of the reader or viewer fails on the way.
    emit busyChanged(true);
    m_bAlleLesen = true;
    m_newestReadNode = nullptr;
    // The run selects once, at its end (see MerkmalKnotenAnlegen): the node
    // it made last where it stops with a failure, else the first node.
    const auto selectNewest = [this] {
        if (TreeNode* node = std::exchange(m_newestReadNode, nullptr))
            selectNewNode(node);
    };
    int16_t count = 0;
    try {
        count = readAllRecords();
    } catch (const std::exception& e) {
        m_bAlleLesen = false;
        selectNewest();
        emit stateChanged();
        emit busyChanged(false);
        reportFailure(e);
        return;
    }
    lblAnzahl = count;
    emit stateChanged();
    m_bAlleLesen = false;
    try {
        method(SpicerView, u"Refresh");
    } catch (const std::exception& e) {
        selectNewest();
        emit busyChanged(false);
        reportFailure(e);
        return;
    }
    // The tree gets the focus the new nodes give it; the selection goes to
    // the first node.
    if (std::exchange(m_newestReadNode, nullptr) && !m_bStempelExtra)
        emit treeFocusRequested();
    if (m_tree->Count() > 0)
        m_tree->Item(1)->setSelected(true);
    emit busyChanged(false);
    if (count == 0)
        message(ResText(2200), int(platform::Prompter::Icon::Information));
}

int16_t frmCAD::readAllRecords()
{
    int16_t n = 0;
    const int records = int(readerValue(u"Count").toLong());
    QString drawingUnit;
    bool drawingUnitRead = false;
    auto text = [&](const char16_t* name, int k) { return reader(name, int16_t(k)).toString(); };
    bool diameter = false;
    bool paired = false;
    for (int k = 0; k < records; ++k) {
        // The record before took this one's "%%p" text as its tolerance.
        if (paired) {
            paired = false;
            continue;
        }
        QString unit = text(u"Einheit", k);
        if (unit.isEmpty()) {
            if (!drawingUnitRead) {
                drawingUnit = readerValue(u"GesamtEinheit").toString();
                drawingUnitRead = true;
            }
            unit = drawingUnit;
        }
        const QString raw = text(u"sollwert", k);
        const QString next = k + 1 < records ? text(u"sollwert", k + 1) : QString();
        QString s = raw;
        if (s == kDiameter) {
            diameter = true;
            continue;
        }
        if (diameter) {
            diameter = false;
            s = QStringLiteral("ø ") + raw;
        }
        paired = next.contains(kPlusMinus);
        s.replace(kDiameter, QStringLiteral("ø"));
        n = int16_t(n + 1);
        // The line carries the number its node and balloon show, which go on
        // after the balloons already there; the imports write and keep the
        // characteristic's line under that number.
        const int number = characteristicCount() + 1;
        s = nominal::withoutSeparators(s);

        const QString font = text(u"Fontcode", k);
        const QString ot = text(u"ot", k);
        const QString ut = text(u"ut", k);
        const bool ownTolerances = !ot.isEmpty() || !ut.isEmpty();
        QString upper, lower;
        if (paired) {
            const QString t = nominal::pointDecimal(next.mid(3));
            upper = t;
            lower = u'-' + t;
        } else {
            upper = nominal::pointDecimal(ot);
            lower = nominal::pointDecimal(ut);
        }
        // A text that is no number keeps its whole shape as the description.
        auto textLine = [&](const QString& t) {
            return ownTolerances ? dataLine(number, t, {}, upper, lower, unit) : dataLine(number, t, {}, {}, {}, {});
        };
        // An angle: the number in degrees, or the text with the symbol turned into "°".
        auto angleLine = [&](const QString& symbol) {
            QString t = raw;
            t.remove(symbol);
            t = cleaned(t);
            if (nominal::isNumber(t))
                return dataLine(number, {}, nominal::pointDecimal(t), upper, lower, QStringLiteral("°"));
            QString shown = raw;
            shown.replace(symbol, QStringLiteral("°"));
            return textLine(cleaned(shown));
        };
        const bool numeric = nominal::isNumber(s);
        QString line;
        if (numeric && !s.contains(u'(')) {
            line = dataLine(number, {}, nominal::pointDecimal(s), upper, lower, unit);
        } else if ((font == u"1" || font == u"1001" || font == u"1003") && s.contains(u'n')) {
            QString t = raw;
            t.remove(u'n');
            t = cleaned(t);
            if (nominal::isNumber(t)) {
                line = dataLine(number, QStringLiteral("ø"), nominal::pointDecimal(t), upper, lower, unit);
            } else {
                QString shown = raw;
                shown.replace(u'~', u'°');
                line = textLine(cleaned(shown));
            }
        } else if ((font == u"1" || font == u"1003") && s.contains(u'~')) {
            line = angleLine(QStringLiteral("~"));
        } else if (s.contains(kDegree)) {
            line = angleLine(kDegree);
        } else if (numeric && s.contains(u'(') && s.contains(u')')) {
            QString t = s;
            t.remove(u'(');
            t.remove(u')');
            line = dataLine(number, {}, nominal::pointDecimal(cleaned(t)), upper, lower, unit);
        } else {
            // "R 5" and "M 8": the letter is the description, the number the nominal value.
            const QStringList parts = (s + u' ').split(u' ');
            const bool radiusOrThread = (parts[0] == u"R" || parts[0] == u"M") && parts.size() >= 3;
            if (ownTolerances)
                line = radiusOrThread ? dataLine(number, parts[0], parts[1], upper, lower, unit) : dataLine(number, s, {}, upper, lower, unit);
            else
                line = radiusOrThread ? dataLine(number, parts[0], parts[1], {}, {}, {}) : dataLine(number, s, {}, {}, {}, {});
        }

        if (MerkmalKnotenAnlegen(line + u'#' + text(u"EntityNumber", k), int16_t(k), QString::number(number))) {
            const QPointF at = balloonPoint(int16_t(k));
            ZeichneStempel(at.x(), at.y(), QString::number(number));
        }
    }
    return n;
}

}  // namespace zarp::cadimport
