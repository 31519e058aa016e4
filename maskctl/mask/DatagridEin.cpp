/*
 * Keeps the column list of one scroll grid, filled line by line through AddData or from a whole
 * file through LoadForm. Both ways end in placeColumn, which writes at position m_count and then
 * raises it. m_count, not the size of m_columns, tells how many columns are current. Layout and
 * SymString stop there, while Posi and SymNameAtPos go by the vector and can still return a column
 * left from an earlier load.
 */
#include "maskctl/mask/DatagridEin.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/VbError.h"
#include "common/modTextFile.h"

#include <QStringList>

namespace zarp::mask {

namespace {
const QString kName = QStringLiteral("NAME=");
const QString kPosi = QStringLiteral("POSI=");

int16_t number(QStringView s) { return vb::CInt(fieldValue(s)); }
// Exactly 1 means true here; -1 reads as false.
bool flag(QStringView s) { return fieldValue(s) == 1; }
}  // namespace

int16_t DatagridEin::Layout() const
{
    for (int i = 0; i < m_count; ++i)
        if (m_columns[size_t(i)] && m_columns[size_t(i)]->EinMode == EinModes::JaNein)
            return int16_t(i + 1);
    return 0;
}

QString DatagridEin::SymNameAtPos(int16_t nPos) const
{
    if (nPos < 0 || nPos >= kMaxColumns)
        throw vb::VbError::subscript();
    if (size_t(nPos) >= m_columns.size() || !m_columns[size_t(nPos)])
        throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return m_columns[size_t(nPos)]->sym;
}

std::shared_ptr<EinPosi> DatagridEin::Posi(int16_t nIndex) const
{
    if (nIndex == -1)
        return nullptr;
    if (nIndex < 0 || nIndex >= kMaxColumns)
        throw vb::VbError::subscript();
    return size_t(nIndex) < m_columns.size() ? m_columns[size_t(nIndex)] : nullptr;
}

QString DatagridEin::SymString() const
{
    QString s;
    for (int i = 0; i < m_count; ++i)
        s += m_columns[size_t(i)]->sym + u'^';
    return s;
}

namespace {

EinPosi parseColumn(QStringView text, bool fromFile)
{
    const CommaFields items(text);
    auto item = [&](int i) { return items[i]; };
    EinPosi p;
    p.sym = item(0).toString();
    p.Bez = item(1).toString();
    p.Anz = number(item(2));
    p.Width = number(item(3));
    // The mode comes from the line itself, not from the kind through GetEinMode as in
    // parseMaskLine.
    p.EinMode = number(item(4));
    const QStringView kind = item(5);
    // In a mask line "G" gives 71 and "#1300" gives 1300, but a bare "71" gives 55, the code of
    // "7". In a file "71" is read as 71.
    if (fromFile)
        p.HxMode = number(kind);
    else if (kind.startsWith(u'#'))
        p.HxMode = number(kind.mid(1));
    else if (kind.isEmpty())
        throw vb::VbError::invalidCall();  // no kind character
    else
        p.HxMode = int16_t(kind.at(0).unicode());
    p.Unique = flag(item(6));
    p.NotNull = flag(item(7));
    p.Visible = flag(item(8));
    p.ReadOnly = flag(item(9));
    if (!fromFile)
        p.katname = item(10).toString();
    return p;
}

}  // namespace

void DatagridEin::addColumn(const QString& text, bool fromFile) { placeColumn(std::make_shared<EinPosi>(parseColumn(text, fromFile))); }

void DatagridEin::placeColumn(std::shared_ptr<EinPosi> p)
{
    // After a reload the old slots are refilled first. The pointer is exchanged, not the object
    // behind it, so a column handed out by Posi stays as its holder knows it.
    if (size_t(m_count) == m_columns.size())
        m_columns.push_back(std::move(p));
    else
        m_columns[size_t(m_count)] = std::move(p);
    ++m_count;
}

void DatagridEin::AddData(const QString& sStr)
{
    if (sStr.startsWith(kName)) {
        m_name = sStr.mid(5);
    } else if (sStr.startsWith(kPosi)) {
        // Tested before parsing, so a malformed line past the limit is dropped without an error.
        if (m_count >= kMaxColumns)
            return;
        // The mask's grid lines come again with every report of the type.
        static KeptLines<EinPosi> kept;
        const EinPosi& column = kept.get(sStr, [](const QString& line) { return parseColumn(QStringView(line).mid(5), false); });
        // The grid gets its own copy: the kept column serves other grids too, and Posi hands out
        // pointers that can be written through.
        placeColumn(std::make_shared<EinPosi>(column));
    }
}

void DatagridEin::LoadForm(const QString& sFile)
{
    // The count falls before the file is opened, but m_name stays until a NAME= line replaces it.
    m_count = 0;
    auto stream = common::modTextFile::OpenTextFileForReading(sFile);
    if (!stream)
        throw vb::VbError(53, QStringLiteral("File not found"));
    while (!stream->AtEndOfStream()) {
        const QString line = stream->ReadLine();
        if (line.startsWith(kName)) {
            m_name = line.mid(5);
        } else if (line.startsWith(kPosi)) {
            addColumn(line.mid(5), true);
            // Reading ends with the column that fills the last position, so a NAME= line after it
            // is not seen.
            if (m_count >= kMaxColumns)
                break;
        }
    }
    stream->Close();
}

QString DatagridEin::GetName(const QString& sFile)
{
    try {
        auto stream = common::modTextFile::OpenTextFileForReading(sFile);
        if (!stream)
            return {};
        while (!stream->AtEndOfStream()) {
            const QString line = stream->ReadLine();
            if (line.startsWith(kName))
                return line.mid(5);
        }
    } catch (...) {
    }
    return {};
}

}  // namespace zarp::mask
