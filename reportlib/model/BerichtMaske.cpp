// The mask file of the open report: its lines become calls on the mask
// control and entries of the open report's lock-area and automatic-field lists.
#include "reportlib/model/Bericht.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "reportlib/foundation/ReportTypeSettings.h"
#include "reportlib/model/ReportModelState.h"
#include "reportlib/model/IMaskControl.h"
#include "reportlib/model/ModelErrors.h"

#include <QLocale>

#include <exception>

namespace zarp::model {

namespace {

// Parts of a "^" line counted as the mask reader counts them: with one "^"
// appended, so a line with one "^" has three parts.
QStringList teile(const QString& line) { return (line + u'^').split(u'^'); }

int16_t zahl(const QString& text) { return vb::CInt(vb::Val(text)); }

// Whether the key, which ends in "=", stands anywhere in the line. Only the
// places of "=" are looked at: a mask has hundreds of lines, each tested for
// several keys, and few "=" in each.
bool containsKey(QStringView line, QStringView key)
{
    const qsizetype n = key.size() - 1;
    for (qsizetype at = line.indexOf(u'=', n); at >= 0; at = line.indexOf(u'=', at + 1))
        if (line.sliced(at - n, n) == key.first(n))
            return true;
    return false;
}

// The keys a mask-file line is tested for, one bit each.
enum MaskKey : uint8_t {
    kAutoBlock = 1 << 0,
    kAutoSave = 1 << 1,
    kBer = 1 << 2,
    kPosi = 1 << 3,
    kSeiten = 1 << 4,
    kTab = 1 << 5,
    kNest = 1 << 6,
    kStp = 1 << 7,
};

uint8_t maskKeysOf(QStringView line)
{
    uint8_t keys = 0;
    const auto test = [&](QStringView key, MaskKey bit) {
        if (containsKey(line, key))
            keys |= bit;
    };
    test(u"AUTO_BLOCK=", kAutoBlock);
    test(u"AUTO_SAVE=", kAutoSave);
    test(u"BER=", kBer);
    test(u"POSI=", kPosi);
    test(u"SEITEN=", kSeiten);
    test(u"TAB=", kTab);
    test(u"NEST=", kNest);
    test(u"STP=", kStp);
    return keys;
}

// A mask file's lines with the keys each holds, kept with the file: every
// report of a type reads the same mask again.
struct MaskFileLines {
    QStringList lines;
    std::vector<uint8_t> keys;  // per line
};

MaskFileLines keyedMaskLines(const QStringList& lines)
{
    MaskFileLines keyed{lines, {}};
    keyed.keys.reserve(size_t(lines.size()));
    for (const QString& line : lines)
        keyed.keys.push_back(maskKeysOf(line));
    return keyed;
}

// A lock-area number must be a number: a mask with anything else there is
// broken and is not loaded.
int16_t bereichsNummer(const QString& text)
{
    const auto n = vb::parseLocaleNumber(text, QLocale::c());
    if (!n)
        throw vb::VbError::typeMismatch();
    return vb::CInt(*n);
}

// A header line of a free field gets the host's title as its label.
QString freiDefZeile(const QString& text)
{
    const QStringList& titel = foundation::lib<foundation::ReportTypeSettings>().FreiDefTitel;
    if (titel.size() < 6)
        return text;
    // The symbol is looked at in place: only a free field's line is split.
    const qsizetype first = text.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u',', first + 1);
    if (second < 0 || text.indexOf(u',', second + 1) < 0)
        return text;  // fewer than four fields
    const QStringView sym = QStringView(text).sliced(first + 1, second - first - 1);
    if (sym.size() != 8 || !sym.startsWith(u"freidef"))
        return text;
    const int k = sym.at(7).digitValue();
    if (k < 1 || k > 6)
        return text;
    QStringList felder = text.split(u',');
    felder[0] = titel[k - 1];
    // Rebuilt without the last field, which a line ending in "," has empty.
    QString out;
    for (qsizetype i = 0; i + 1 < felder.size(); ++i)
        out += felder[i] + u',';
    return out;
}

}  // namespace

IMaskControl& Bericht::maske() const
{
    if (!m_vmsDialog)
        throw objectNotSet();
    return *m_vmsDialog;
}

bool Bericht::ReadMaske(const QString& sFile)
{
    m_inGrid = false;
    try {
        IMaskControl& mask = maske();
        const bool visible = mask.Visible();
        mask.setVisible(false);
        const auto path = datenDatei(sFile);
        if (!path)
            return false;
        const auto file = modelState().typeFiles.parsed(*path, &keyedMaskLines);
        if (!file)
            return false;
        for (qsizetype i = 0; i < file->lines.size(); ++i) {
            const QString& line = file->lines[i];
            if (line.startsWith(u';') || line.startsWith(u'#'))
                continue;
            transMaske(line, false, file->keys[size_t(i)]);
        }
        TransMaske(QString(), true);
        mask.setVisible(visible);
        return true;
    } catch (const std::exception&) {
        // What was applied stays applied; the mask control stays hidden.
        return false;
    }
}

void Bericht::TransMaske(const QString& sStr, bool bEnd) { transMaske(sStr, bEnd, maskKeysOf(sStr)); }

void Bericht::transMaske(const QString& sStr, bool bEnd, uint8_t keys)
{
    IMaskControl& mask = maske();

    if ((keys & kAutoBlock)) {
        const QStringList t = teile(sStr);
        if (t.size() >= 3) {
            auto felder = std::make_shared<foundation::clsAutoFelder>();
            felder->m_strAutoSym = t[0].mid(11);
            felder->SetAutoFelder(t[1]);
            m_autoBlock.push_back(std::move(felder));
        }
    }
    if ((keys & kAutoSave)) {
        const QStringList t = teile(sStr);
        if (t.size() >= 3) {
            auto felder = std::make_shared<foundation::clsAutoFelder>();
            felder->m_strAutoSym = t[0].mid(10);
            felder->SetAutoFelder(t[1]);
            m_autoSave.push_back(std::move(felder));
        }
    }
    if ((keys & kBer)) {
        const QStringList t = teile(sStr);
        if (t.size() >= 4) {
            const QString nummer = t[0].mid(4);
            auto bereich = std::make_shared<foundation::clsSperrBereiche>();
            bereich->m_iIndex = bereichsNummer(nummer);
            bereich->m_strBereichsName = t[1];
            bereich->SetPlichtFelder(t[2]);
            mask.AddSecurityToolBar(t[1], nummer);
            m_bereiche.push_back(std::move(bereich));
        }
    }

    if ((keys & kPosi)) {
        if (m_inGrid)
            mask.AddScrollData(m_gridNr, sStr, false);
        else
            mask.AddMaskPos(freiDefZeile(sStr.mid(5)));
        return;
    }
    if (sStr.startsWith(u"<SCROLL>")) {
        m_inGrid = true;
        // The grids exist once the header fields are created; each later
        // section finishes the grid before it.
        if (m_gridNr == 0)
            mask.CreateFields();
        else
            mask.AddScrollData(m_gridNr, QString(), true);
        m_gridNr = static_cast<int16_t>(m_gridNr + 1);
    } else if (sStr.startsWith(u"<KOPF>")) {
        mask.setMaskenName(m_sName);
        m_inGrid = false;
        m_gridNr = 0;
        return;
    }

    if ((keys & kSeiten)) {
        mask.SetPages(sStr.mid(7));
    } else if ((keys & kTab)) {
        mask.setFeldTabStop(zahl(sStr.mid(4)));
    } else if ((keys & kNest)) {
        m_nNestMode = zahl(sStr.mid(5));
    } else if ((keys & kStp)) {
        m_nMaxStp = zahl(sStr.mid(4));
    } else if (bEnd) {
        if (m_gridNr == 0)
            mask.CreateFields();
        else
            mask.AddScrollData(m_gridNr, QString(), true);
        mask.ArrangeFields();
    }
}

}  // namespace zarp::model
