// Decimals and number formatting of printed values, the places of nest values
// in a grid cell, the buyer copy's measured-value columns and the tolerance
// bar pictures.
#include "reportlib/printform/layout/PrintForm.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/foundation/ValueFormat.h"
#include "reportlib/model/PrintNumbers.h"
#include "reportlib/model/TeilBericht.h"
#include "reportlib/model/clsNest.h"
#include "reportlib/printform/layout/FormTarget.h"
#include "reportlib/printform/layout/FrmPosi.h"

#include <limits>

namespace zarp::printform {

namespace {

bool isNestType(const QString& typ) { return typ == u"vda25nest" || typ == u"vda25pnest"; }

/// Number of the block a value of b lies in, counting blocks of `size` from
/// `first`; 0 outside blocks 1 to `count`.
int blockOf(int value, int first, int size, int count)
{
    if (value < first)
        return 0;
    // Integer division picks the block: value 37 with blocks of 16 from 21 gives 16 / 16 + 1 = 2.
    const int block = (value - first) / size + 1;
    return block <= count ? block : 0;
}

}  // namespace

// Leaves its result in WertNachkomma of the shared ValueFormat, where FormatValues reads it, so it
// has to run for a row before that row's values are formatted. With the mode off, a fixed number
// of decimals wins over the row's own texts.
void PrintForm::GetDecimals(int16_t r)
{
    auto& mm = foundation::lib<foundation::ValueFormat>();
    if (!mm.NachkommaModus && mm.NachkommaFest >= 0) {
        mm.WertNachkomma = mm.NachkommaFest;
        return;
    }
    if (!mm.NachkommaModus && mm.NachkommaFest == -1) {
        mm.WertNachkomma = -1;
        return;
    }
    int32_t decimals = -1;
    if (m_pag.m_tbTeilBericht) {
        // The longest fraction among the three texts counts: "10.25", "0.1" and "5" give 2. Whole
        // numbers alone give 0, and -1 remains if all three are empty or there is no part.
        for (const char* sym : {"sollwert", "ot", "ut"}) {
            const QString text = m_pag.m_tbTeilBericht->GetSymString(r, QString::fromLatin1(sym));
            // A decimal comma counts as the point it stands for.
            qsizetype point = text.indexOf(u'.');
            if (point < 0 && model::PrintNumbers::isNumber(text))
                point = text.indexOf(u',');
            if (point >= 0)
                decimals = std::max<int32_t>(decimals, int32_t(text.size() - point - 1));
            else if (!text.isEmpty() && decimals == -1)
                decimals = 0;
        }
    }
    mm.WertNachkomma = decimals;
}

QString PrintForm::FormatValues(const QString& sText, bool bKlammer) const
{
    try {
        if (sText == u"[")
            return QString();
        const auto& mm = foundation::lib<foundation::ValueFormat>();
        const int32_t akt = mm.WertNachkomma;
        // Nest reports take WertNachkomma as it is, and a negative one returns the text unchanged.
        // Other types use 3 decimals unless the mode is on and the value lies from 0 to 3.
        int32_t d = 3;
        if (isNestType(foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower()))
            d = akt;
        else if (mm.NachkommaModus && akt >= 0 && akt <= 3)
            d = akt;
        if (d < 0)
            return sText;
        // A closing carriage return splits off an empty last value. It is dropped here and the
        // return is put back at the end, so the number of lines stays the same.
        const bool endsWithCr = sText.endsWith(u'\r');
        QStringList values = sText.split(u'\r');
        if (endsWithCr)
            values.removeLast();
        auto format = [d](const QString& v) -> QString {
            if (v.isEmpty())
                return v;
            if (!model::PrintNumbers::isNumber(v))
                return v;
            return model::PrintNumbers::withDecimals(model::PrintNumbers::numberValue(v), d);
        };
        QString out;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QString& v = values.at(i);
            if (i > 0)
                out += u'\r';
            // The first and last characters are taken off as the brackets and put back around the
            // formatted value: with 3 decimals "[1.5]" becomes "[1.500]". A single character
            // cannot hold both, hence the error.
            if (bKlammer && v.contains(u'[')) {
                if (v.size() < 2)
                    throw vb::VbError(5, QStringLiteral("Invalid procedure call or argument"));
                out += u'[' + format(v.mid(1, v.size() - 2)) + u']';
            } else {
                out += format(v);
            }
        }
        if (endsWithCr)
            out += u'\r';
        return out;
    } catch (const std::exception&) {
        return QString();
    }
}

int16_t PrintForm::NestColumn(int16_t nCol, int16_t nNester, int16_t nValue, int16_t nStartLine, const QString& sSym) const
{
    try {
        const bool pnest = foundation::lib<foundation::ReportTypeSettings>().AktBerTyp.toLower() == u"vda25pnest";
        const bool sampleColumn = sSym.startsWith(QStringLiteral("stp1")) || sSym.startsWith(QStringLiteral("stp2"));
        int block = 0;
        if (pnest) {
            if (sSym.startsWith(QStringLiteral("stp1")))
                block = blockOf(nCol, 11, 4, 7);
            else if (sSym.startsWith(QStringLiteral("stp2")))
                block = blockOf(nCol, 43, 4, 7);
        } else {
            block = blockOf(nCol, 21, 16, 3);
        }
        int perValue = 1;
        if (nValue > 0) {
            // Sample columns of vda25pnest hold four nests per line, other types sixteen, and the
            // division rounds up: 17 nests need (17 + 15) / 16 = 2 lines. Counts outside the
            // ranges keep one line.
            if (pnest) {
                if (sampleColumn && nNester >= 5 && nNester <= 32)
                    perValue = (nNester + 3) / 4;
            } else if (nNester >= 17 && nNester <= 80) {
                perValue = (nNester + 15) / 16;
            }
        }
        const long long offset = (long long)(nValue * perValue + block + nStartLine) * m_pag.m_lngDeltaY;
        if (offset < std::numeric_limits<int16_t>::min() || offset > std::numeric_limits<int16_t>::max())
            return -1;
        return int16_t(offset);
    } catch (const std::exception&) {
        return -1;
    }
}

// Answers with the column of the opposite value, and the order of calls matters: "ist1+bem1" sets
// m_bIst1Bem1, and the next "ist2" then looks for "ist1+bem1" instead of "ist1" and clears the
// mark. A result of 0 stands for no match as well as for the first column.
int16_t PrintForm::IstColumnIndex(const QString& sSym)
{
    auto firstColumn = [this](const QString& sym) -> int16_t {
        for (int16_t k = 0; k < m_def.m_nAnzScrollPos; ++k) {
            const auto& p = m_def.m_aScrollPos.at(size_t(k));
            if (p && p->sSym == sym)
                return k;
        }
        return 0;
    };
    if (sSym == u"ist1")
        return firstColumn(QStringLiteral("ist2"));
    if (sSym == u"ist1+bem1") {
        m_view.m_bIst1Bem1 = true;
        return firstColumn(QStringLiteral("ist2"));
    }
    if (sSym == u"ist2") {
        const int16_t index = firstColumn(m_view.m_bIst1Bem1 ? QStringLiteral("ist1+bem1") : QStringLiteral("ist1"));
        m_view.m_bIst1Bem1 = false;
        return index;
    }
    return 0;
}

// Turns a deviation in percent into a picture number, with -1 for no bar. processCell passes nArt
// 0 when both limits are given, 1 for the upper and 2 for the lower alone.
int16_t PrintForm::ToleranceBarIndex(double p, int16_t nArt, int32_t lngMode)
{
    if (lngMode == 0 || lngMode == 4 || nArt == 4)
        return -1;
    switch (nArt) {
    case 0:
        if (p < -100)
            return 4;
        if (p > 100)
            return 5;
        if (p >= -100 && p <= -85)
            return 7;
        if (p >= 85 && p <= 100)
            return 8;
        // The two sides count in opposite directions: 50 gives 5 + 9 = 14, while -50 gives -5 + 27
        // = 22. Values from -5 to 5 fall through to 6.
        if (p > 5 && p < 85)
            return vb::CInt(p / 10 + 9);
        if (p > -85 && p < -5)
            return vb::CInt(p / 10 + 27);
        return 6;
    case 1:
        if (p > 100)
            return 50;
        if (p <= 0)
            return 29;
        // Spreads 0 to 100 percent over 29 to 49, so 50 gives 39. The case below does the same for
        // negative values from 51 to 71.
        return vb::CInt(p * 20 / 100 + 29);
    case 2:
        if (p < -100)
            return 72;
        if (p >= 0)
            return 51;
        return vb::CInt(-p * 20 / 100 + 51);
    default:
        return 0;
    }
}

void PrintForm::DrawNestValues(FormTextTarget& box, int16_t nCol, int32_t lngWidth, const QString& sText, int16_t nNester)
{
    Q_UNUSED(nNester);
    if (nCol < 0 || size_t(nCol) >= m_def.m_aScrollPos.size() || !m_def.m_aScrollPos[size_t(nCol)])
        return;
    const FrmPosi& column = *m_def.m_aScrollPos[size_t(nCol)];
    const double x = column.lngPos * m_view.m_dblZoom + XOffset();
    const double lineHeight = m_pag.m_lngDeltaY * m_view.m_dblZoom;
    double y = m_pag.m_lngScrollTop * m_view.m_dblZoom + ScrollOffset();

    // Value i of every sample belongs to nest i.
    QString text = sText;
    text.remove(QStringLiteral("\u00a7\u00b0"));
    // The text lists samples, but the print goes by nest, so the values are regrouped first. The
    // list grows to the length of the longest sample.
    std::vector<model::clsNest> nests;
    for (const QString& sample : text.split(u'\r', Qt::SkipEmptyParts)) {
        const QStringList values = sample.split(u':');
        if (nests.size() < size_t(values.size()))
            nests.resize(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i)
            nests[size_t(i)].setIstWert(values.at(i));
    }
    for (size_t i = 0; i < nests.size(); ++i) {
        QString rest = QStringLiteral("FN") + QString::number(i + 1) + QStringLiteral("\r\n ") + nests[i].getNestWerte();
        // The loop runs until WrapText leaves nothing in rest, so WrapText has to shorten it on
        // each call. y moves on per printed line and once more after the nest, which leaves a
        // blank row.
        while (!rest.isEmpty()) {
            QString line = rest;
            WrapText(line, rest, lngWidth, 0);
            box.CurrentX = x;
            box.CurrentY = y;
            PrintUnderlined(box, line);
            y += lineHeight;
        }
        y += lineHeight;
    }
}

void PrintForm::DrawNestColumns(FormTextTarget& box, int16_t nCol, const QString& sText, int16_t nNester)
{
    Q_UNUSED(nNester);
    if (nCol < 0 || size_t(nCol) >= m_def.m_aScrollPos.size() || !m_def.m_aScrollPos[size_t(nCol)])
        return;
    const FrmPosi& column = *m_def.m_aScrollPos[size_t(nCol)];
    const double lineHeight = m_pag.m_lngDeltaY * m_view.m_dblZoom;
    double y = m_pag.m_lngScrollTop * m_view.m_dblZoom + ScrollOffset();
    const QFont plain = box.Font;
    box.Font.setBold(true);
    // Each sample's values stand under the nest numbers of the head row.
    std::vector<double> places;
    // The places are measured while the bold font is set and then kept, so values printed later in
    // the plain font start at the same x as their numbers.
    double x = column.lngPos * m_view.m_dblZoom + XOffset() + 200 + box.TextWidth(QStringLiteral("1"));
    for (int n = 1; n <= 5; ++n) {
        const QString number = QString::number(n);
        places.push_back(x);
        box.CurrentX = x;
        box.CurrentY = y;
        box.Print(number);
        x += 600 + box.TextWidth(number);
    }
    box.Font = plain;
    for (const QString& sample : sText.split(u'\r', Qt::SkipEmptyParts)) {
        y += lineHeight;
        const QStringList values = sample.split(u':');
        // Values after the fifth have no head number and are not printed. An empty value between
        // two colons still takes its place, so the later ones do not shift.
        for (qsizetype i = 0; i < values.size() && size_t(i) < places.size(); ++i) {
            box.CurrentX = places[size_t(i)];
            box.CurrentY = y;
            box.Print(values.at(i));
        }
    }
}

}  // namespace zarp::printform
