#include "reportlib/formats/cad/dxf/clsDXF.h"

#include "common/MessModuleValues.h"
#include "platform/cad/formats/DxfGroups.h"
#include "platform/cad/formats/DxfLines.h"
#include "platform/cad/formats/DxfPlacement.h"
#include "platform/cad/formats/FormatLimits.h"
#include "platform/com/MemberRows.h"
#include "platform/text/ResourceModule.h"
#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zarp::cadimport {


namespace {

using dxf::Encoding;
using dxf::Line;

/// The numeric value of a coordinate or factor text: its leading number
/// with "." (what the drawing holds); 0 without one.
double numberOf(const Line& text)
{
    if (text.empty())
        return 0.0;
    if (text.plain()) {
        // Numbers are ASCII: no string is built for them.
        if (const std::optional<double> v = vb::valPlain(text.bytes()))
            return *v;
    }
    return vb::Val(text.plain() ? QString::fromLatin1(text.bytes().data(), qsizetype(text.bytes().size()))
                              : QString::fromUtf8(text.bytes().data(), qsizetype(text.bytes().size())));
}

/// A value kept as text (see clsDXF::Text).
QString textOf(const Line& text)
{
    return text.plain() ? QString::fromLatin1(text.bytes().data(), qsizetype(text.bytes().size()))
                      : QString::fromUtf8(text.bytes().data(), qsizetype(text.bytes().size()));
}

/// Coordinates written back by the block references: "." whatever the
/// user's locale, as every reader of these texts takes their leading number.
QString coordinateText(double v)
{
    static const QLocale c = QLocale::c();
    return vb::formatNumber(v, c);
}

/// A line's text as the whole file decoded would hold it.
QString decoded(const Line& l, Encoding encoding)
{
    return l.plain() ? QString::fromLatin1(l.bytes().data(), qsizetype(l.bytes().size())) : cad::formats::decodedDxfLine(l.bytes(), encoding);
}

/// A group code 0 is followed by a name (an entity, BLOCK, ENDSEC, EOF);
/// the value of any other code is followed by a code, which is a number.
bool isName(const Line& v, Encoding encoding)
{
    if (v.empty())
        return false;
    if (v.plain()) {
        const char c = char(v.bytes().front() | 0x20);
        return c >= 'a' && c <= 'z';
    }
    const QString t = decoded(v, encoding);
    return !t.isEmpty() && t.front().isLetter();
}

/// The number a group code line holds when it is written as the reader
/// compares codes (digits without leading zeros, at most three); -1 for any
/// other line, so that comparing numbers is comparing the lines' texts.
int codeOf(const Line& line)
{
    const std::string_view b = line.bytes();
    if (b.empty() || b.size() > 3 || (b.size() > 1 && b.front() == '0'))
        return -1;
    int n = 0;
    for (char c : b) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool isTextType(const Line& v) { return v == "TEXT" || v == "MTEXT"; }

/// Names of a drawing (views into its bytes) to values, in one flat table
/// with open addressing: a drawing names tens of thousands of blocks, each
/// looked up a few times, and a node per name would cost more than the
/// look-ups.
template <class V>
class NameTable {
public:
    /// Room for `expected` names without growing.
    explicit NameTable(size_t expected) : m_slots(std::bit_ceil(std::max<size_t>(16, expected * 2))) {}

    /// The value of a name; a default value for a name not there yet.
    V& operator[](std::string_view name)
    {
        const quint32 h = hashOf(name);
        Slot& s = slotOf(name, h);
        if (!s.used()) {
            s = Slot{name.data(), quint32(name.size()) + 1, h, headOf(name), V{}};
            if (++m_count * 2 > m_slots.size()) {
                grow();
                return slotOf(name, h).value;
            }
        }
        return s.value;
    }

    /// Asks for the slot a name's look-up starts at ahead of time: names
    /// looked up one after the other lie anywhere in the table.
    void prefetch(std::string_view name) const { __builtin_prefetch(&m_slots[hashOf(name) & (m_slots.size() - 1)]); }

    /// The value of a name; null when it is not there.
    V* find(std::string_view name)
    {
        Slot& s = slotOf(name, hashOf(name));
        return s.used() ? &s.value : nullptr;
    }

private:
    /// A name's bytes are compared only where its hash matches, and a
    /// name of up to eight bytes in the slot itself: its bytes lie
    /// elsewhere in the drawing. A slot is small enough that most look-ups
    /// touch one line of memory.
    struct Slot {
        const char* data = nullptr;
        /// The name's length + 1; 0: the slot is free.
        quint32 sizeAndOne = 0;
        quint32 hash = 0;
        /// The name's first eight bytes, zeros after a shorter one.
        quint64 head = 0;
        V value{};

        bool used() const { return sizeAndOne != 0; }
        std::string_view name() const { return {data, sizeAndOne - 1}; }
    };

    static quint64 headOf(std::string_view name)
    {
        quint64 h = 0;
        if (!name.empty())
            std::memcpy(&h, name.data(), std::min<size_t>(name.size(), sizeof h));
        return h;
    }

    static quint32 hashOf(std::string_view name)
    {
        // FNV-1a: names are short.
        quint64 h = 1469598103934665603ULL;
        for (char c : name)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return quint32(h ^ (h >> 29));
    }

    /// The slot holding the name, or the free one where it would go.
    Slot& slotOf(std::string_view name, quint32 h)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (!s.used())
                return s;
            if (s.hash == h && s.sizeAndOne == name.size() + 1 && s.head == headOf(name)
                && (name.size() <= sizeof s.head || s.name() == name))
                return s;
        }
    }

    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (Slot& s : old)
            if (s.used())
                slotOf(s.name(), s.hash) = std::move(s);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

/// Formatting codes of multi-line texts, the control codes for plus-minus,
/// degree and diameter, and the tolerance-font letters become the system's
/// characters and markers. A stacked tolerance ("\S+0.1^-0.2;") becomes
/// "§+0.1§-0.2", which the split into nominal value and tolerances reads.
QString cleanText(QString t)
{
    // Every code below starts with one of these characters; most texts of a
    // drawing hold none of them.
    bool any = false;
    for (QChar c : std::as_const(t)) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'%' || u == u'{' || u == u'}' || u == u'^' || u == u';') {
            any = true;
            break;
        }
    }
    if (!any)
        return t;

    // "%%p", "%%d" and "%%c" in one pass: their replacements hold no "%",
    // so no code is made or broken by another's replacement.
    if (qsizetype at = t.indexOf(QLatin1StringView("%%")); at >= 0) {
        char16_t* const d = reinterpret_cast<char16_t*>(t.data());
        const qsizetype size = t.size();
        qsizetype n = at;
        for (qsizetype i = at; i < size; ++i) {
            if (d[i] == u'%' && i + 2 < size && d[i + 1] == u'%') {
                // Drawing programs write these codes in either case.
                const char16_t k = QChar(d[i + 2]).toLower().unicode();
                const char16_t sign = k == u'p' ? u'±' : k == u'd' ? u'°' : k == u'c' ? u'ø' : 0;
                if (sign) {
                    d[n++] = sign;
                    i += 2;
                    continue;
                }
            }
            d[n++] = d[i];
        }
        t.truncate(n);
    }

    // The tolerance-font letters first: their braces and font code are what
    // marks them.
    if (t.contains(u"{\\fgdt;")) {
        struct Gdt {
            char16_t letter;
            int text;  ///< the characteristic's name; 0: the fixed replacement
            const char16_t* fixed;
        };
        // text numbers: begin
        static constexpr Gdt gdt[] = {
            {u'a', 2158, nullptr}, {u'b', 2157, nullptr}, {u'c', 2150, nullptr}, {u'd', 2161, nullptr},
            {u'e', 2152, nullptr}, {u'f', 2154, nullptr}, {u'g', 2153, nullptr}, {u'h', 2162, nullptr},
            {u'i', 2156, nullptr}, {u'j', 2159, nullptr}, {u'k', 2160, nullptr}, {u'm', 0, u"~MKreis~"},
            {u'n', 0, u"ø"},       {u'p', 0, u"~PKreis~"},  {u'r', 2155, nullptr}, {u't', 2163, nullptr},
            {u'u', 2151, nullptr},
        };
        // text numbers: end
        for (const Gdt& g : gdt) {
            const QString code = QStringLiteral("{\\fgdt;") + QChar(g.letter) + u'}';
            if (!t.contains(code))
                continue;
            t.replace(code, g.text ? u'~' + platform::ResourceModule::ResText(g.text) + u'~' : QStringView(g.fixed).toString());
        }
    }
    t = cad::formats::dxfMTextPlain(t, u' ', [](const cad::formats::MTextStack& s) -> QString {
        if (s.kind == u'^') {
            QString stacked;
            stacked.reserve(s.upper.size() + s.lower.size() + 3);
            stacked += u'§';
            stacked += s.upper;
            stacked += u'§';
            stacked += s.lower;
            // The stack ends here: text after it (a note, a new paragraph)
            // is no part of the lower tolerance.
            stacked += u'§';
            return stacked;
        }
        return s.kind.isNull() ? s.upper.toString() : s.upper.toString() + u'/' + s.lower.toString();
    });
    // The diameter sign of the Unicode escape.
    t.replace(QChar(0x2205), u'ø');
    t.remove(u'^');
    t.remove(u';');
    return t;
}

}  // namespace

const com::ClassInfo& clsDXF::staticClassInfo()
{
    static const com::MemberTable table = [] {
        const com::Rows<> rows;
        using com::byRef;
        using com::byVal;
        com::RowList list = commonRows();
        list.push_back(rows.property<&clsDXF::GesamtEinheit>("GesamtEinheit", dispid::GesamtEinheit));
        list.push_back(rows.property<&clsDXF::KoordinatenSystemTyp>("KoordinatenSystemTyp", dispid::KoordinatenSystemTyp));
        list.push_back(rows.method<&CadReader::AddCADMerkmal>("AddCADMerkmal", dispid::AddCADMerkmal, byRef("strMerkmal", vb::VarType::String)));
        list.push_back(rows.method<&clsDXF::Clear>("Clear", dispid::Clear));
        list.push_back(rows.method<&clsDXF::DXF_Import>("DXF_Import", dispid::Import, byVal("strFilePath", vb::VarType::Variant)));
        return com::MemberTable::fromRows(list);
    }();
    static const com::ClassInfo info{QStringLiteral("clsDXF"),
                                     QStringLiteral("HxZarp.clsDXF.1"),
                                     QStringLiteral("HxZarp.clsDXF"),
                                     QStringLiteral("clsDXF Class"),
                                     QUuid(0x6b1f3c20, 0x5a41, 0x4c7e, 0x9d, 0x12, 0x3e, 0x84, 0x51, 0xa0, 0xc7, 0x01),
                                     QUuid(0x6b1f3c21, 0x5a41, 0x4c7e, 0x9d, 0x12, 0x3e, 0x84, 0x51, 0xa0, 0xc7, 0x01),
                                     QUuid(),
                                     &table,
                                     [] { return std::shared_ptr<com::ComObject>(std::make_shared<clsDXF>(platform::Prompter::installed())); }};
    return info;
}

clsDXF::clsDXF(platform::Prompter& prompter, DxfSwitches switches) : m_prompter(prompter), m_switches(switches) {}

QString clsDXF::boxwidth(const vb::Variant& nItem) const { return QString::number(m_arrCADData.at(nItem).sollwert.size()); }

void clsDXF::Clear()
{
    m_arrCADData.clear();
    m_arrBlock.assign(1, clsDXFBlock{});
    m_arrInsert.clear();
    m_texts.clear();
    m_objEntity = clsDXFEntity{};
    m_objInsert = clsDXFInsert{};
    m_hasEntity = m_hasInsert = false;
    m_bR12 = false;
    m_r12 = R12State{};
    m_files.clear();
    m_ownTexts.clear();
}

bool clsDXF::DXF_Import(const QString& strFilePath)
{
    if (!ReadDXFFile(strFilePath))
        return false;
    if (m_switches.blockRefs)
        ApplyBlockReferences();
    joinBlocks();
    return true;
}

bool clsDXF::versionAccepted(QStringView version)
{
    // R12 and R14 to R2018 (AC1032): the group codes the reader keeps are
    // the same in all of them, only R12 lays its entities out differently.
    static constexpr const char16_t* known[] = {u"AC1009", u"AC1014", u"AC1015", u"AC1018", u"AC1021", u"AC1024", u"AC1027", u"AC1032"};
    for (const char16_t* k : known) {
        if (version == QStringView(k)) {
            if (version == u"AC1009")
                m_bR12 = true;
            return true;
        }
    }
    // The version goes in as plain text: a "%" in it must not act as a
    // placeholder.
    QString text = platform::ResourceModule::ResText(2405);
    text.replace(QStringLiteral("%s"), version.toString());
    m_prompter.message(text, QString(), platform::Prompter::Buttons::OkOnly, platform::Prompter::Icon::Warning);
    return false;
}

namespace {

/// The version a drawing declares in its header ($ACADVER), read from the
/// bytes: it decides how the texts are decoded.
QByteArray declaredVersion(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf("$ACADVER");
    if (at < 0)
        return {};
    // "$ACADVER", the group code 1, then the value.
    qsizetype line = bytes.indexOf('\n', at);
    if (line >= 0)
        line = bytes.indexOf('\n', line + 1);
    if (line < 0)
        return {};
    const qsizetype end = bytes.indexOf('\n', line + 1);
    return bytes.mid(line + 1, (end < 0 ? bytes.size() : end) - line - 1).trimmed();
}

}  // namespace

bool clsDXF::ReadDXFFile(const QString& path)
{
    QByteArray bytes = readDrawingFile(path);

    // DXF files carry no byte order mark: from R2007 on their texts are
    // UTF-8, before that ANSI. The file is not decoded as a whole: only the
    // lines the reader keeps that hold other bytes than ASCII are (see Line).
    Encoding encoding = cad::formats::dxfTextsAreUtf8(declaredVersion(bytes)) ? Encoding::Utf8 : Encoding::Ansi;
    // The line break is the one the first five characters show; they are
    // not part of the lines (they hold the first group code 0).
    QString head;
    std::string_view body;
    if (cad::formats::isAsciiBytes(std::string_view(bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), 5))))) {
        head = QString::fromLatin1(bytes.left(5));
        body = std::string_view(bytes.constData(), size_t(bytes.size())).substr(size_t(std::min<qsizetype>(bytes.size(), 5)));
    } else {
        // Five characters that are not five bytes: the rest goes on as the
        // same text in UTF-8.
        const QString text = cad::formats::decodeDxfBytes(std::string_view(bytes.constData(), size_t(bytes.size())), encoding);
        head = text.left(5);
        bytes = text.mid(5).toUtf8();
        body = std::string_view(bytes.constData(), size_t(bytes.size()));
        encoding = Encoding::Utf8;
    }
    QStringView separator;
    if (head.contains(u"\r\n"))
        separator = u"\r\n";
    else if (head.contains(u'\n'))
        separator = u"\n";
    else if (head.size() < 5)
        throw vb::VbError::inputPastEnd();  // not even five characters to read
    else
        throw vb::VbError::subscript();  // no separator: no lines to scan
    // The values kept point into the bytes: they stay while the blocks do.
    m_files.push_back(std::move(bytes));
    // Lines of any length are read.
    cad::formats::DxfLineCursor lines(body, separator.size() == 2, encoding, &m_ownTexts, cad::formats::DxfLineLengths::Any);

    const qsizetype hi = lines.count() - 1;
    bool inBlock = false, inBlockHeader = false, inEntity = false, inText = false, inInsert = false, inDimension = false;
    Text blockName;
    Line v, w;

    // Ends the text entity being read: it belongs to the current block.
    const auto closeEntity = [&] {
        if (m_hasEntity) {
            addText(currentBlock());
            m_hasEntity = false;
        }
        inEntity = false;
        inText = false;
    };

    // Lines alternate between group code and value; the line after the
    // version's value is a code, and a file starts on the value of its
    // first group code 0 (the code lies in the first five characters).
    qsizetype firstCode = 1;
    qsizetype i = 0;
    // Lines `at` to at + 2 as far as they lie before the last line, read
    // once each as `i` moves on (by at most three lines).
    qsizetype at = 0, read = 0;
    // Inlined: it runs for every line of the drawing.
    const auto pull = [&]() __attribute__((always_inline)) { return read < hi ? (++read, lines.next()) : Line{}; };
    Line l0 = pull(), l1 = pull(), l2 = pull();
    while (i <= hi - 1) {
        for (; at < i; ++at) {
            l0 = l1;
            l1 = l2;
            l2 = pull();
        }
        const Line c = l0;
        const int code = codeOf(c);
        if (i + 1 < hi)
            v = l1;
        if (i + 2 < hi)
            w = l2;

        if (c == "$ACADVER" && v == "1") {
            if (!versionAccepted(decoded(w, lines.encoding())))
                return false;
            i += 3;
            firstCode = i;
            continue;
        }
        if (m_bR12) {
            ParseR12Line(c, ((i ^ firstCode) & 1) == 0, lines.encoding());
            ++i;
            continue;
        }
        if (code == 0 && isName(v, lines.encoding())) {
            inBlockHeader = false;
            if (v == "BLOCK") {
                m_arrBlock.emplace_back();
                inBlock = true;
                inBlockHeader = true;
                i += 2;
                continue;
            }
            if (v == "ENDBLK") {
                if (inBlock)
                    closeEntity();
                closeInsert();
                inInsert = inDimension = false;
                blockName = Text{};
                inBlock = false;
                i += 2;
                continue;
            }
            // Any other entity start ends the text and the INSERT being
            // read, so that its codes are not taken for theirs.
            if (inBlock)
                closeEntity();
            closeInsert();
            inInsert = inDimension = false;
            if (inBlock && isTextType(v)) {
                m_objEntity.m_strType = v == "TEXT" ? Text{"TEXT"} : Text{"MTEXT"};
                m_hasEntity = true;
                inEntity = true;
                i += 2;
                continue;
            }
            if (v == "INSERT") {
                if (inBlock)
                    m_objInsert.m_strOwnerBlock = blockName;
                m_hasInsert = true;
                inInsert = true;
                i += 2;
                continue;
            }
            // A dimension draws its own block (group 2) in the coordinates
            // of where it stands: inside a block, the INSERTs that place
            // that block place the dimension's text as well. In the drawing
            // itself those coordinates are the drawing's.
            if (inBlock && v == "DIMENSION") {
                m_objInsert.m_strOwnerBlock = blockName;
                m_hasInsert = true;
                inInsert = inDimension = true;
                i += 2;
                continue;
            }
            ++i;
            continue;
        }
        if (inBlockHeader) {
            // The block's own group codes, in pairs up to its first entity:
            // its name and base point.
            clsDXFBlock& b = currentBlock();
            if (code == 2) {
                blockName = keep(v, lines.encoding());
                b.m_strName = blockName;
            } else if (code == 10) {
                b.m_strBaseX = keep(v, lines.encoding());
            } else if (code == 20) {
                b.m_strBaseY = keep(v, lines.encoding());
            }
            i += 2;
            continue;
        }
        if (inEntity && code == 100 && (v == "AcDbText" || v == "AcDbMText")) {
            inText = true;
            i += 2;
            continue;
        }
        if (inText && !v.empty() && m_hasEntity) {
            if (code == 3 || (code == 1 && !m_objEntity.m_valueHead.empty())) {
                // A multi-line text of more than 250 characters comes in
                // pieces of group 3, in order, and the rest in group 1; a
                // piece may begin or end with the blank between two words.
                const Text piece = keepWithBlanks(v, body, lines.encoding());
                Text& head = m_objEntity.m_valueHead;
                if (code == 1)
                    m_objEntity.m_strValue = piece;
                else
                    head = head.empty() ? piece : own(std::string(head.bytes()) + std::string(piece.bytes()));
                i += 2;
                continue;
            }
            Text* field = nullptr;
            if (code == 7)
                field = &m_objEntity.m_strTextFont;
            else if (code == 10)
                field = &m_objEntity.m_strXKoordinate;
            else if (code == 20)
                field = &m_objEntity.m_strYKoordinate;
            else if (code == 30)
                field = &m_objEntity.m_strZKoordinate;
            else if (code == 11)
                field = &m_objEntity.m_strSecondXKoordinate;
            else if (code == 21)
                field = &m_objEntity.m_strSecondYKoordinate;
            else if (code == 31)
                field = &m_objEntity.m_strSecondZKoordinate;
            else if (code == 1)
                field = &m_objEntity.m_strValue;
            else if (code == 40)
                field = &m_objEntity.m_strHeight;
            else if (code == 50)
                field = &m_objEntity.m_strRotation;
            if (field) {
                *field = keep(v, lines.encoding());
                if (code == 21 && m_objEntity.m_strRotation.empty() && !m_objEntity.m_strSecondXKoordinate.empty()) {
                    // The direction vector of a multi-line text gives its
                    // angle to the X axis in whole degrees (the sign of dy is
                    // not used, so the angle lies in 0 .. 180).
                    const double dx = numberOf(m_objEntity.m_strSecondXKoordinate);
                    const double dy = numberOf(m_objEntity.m_strSecondYKoordinate);
                    if (dx != 0 || dy != 0) {
                        const double nx = std::clamp(dx / std::sqrt(dx * dx + dy * dy), -1.0, 1.0);
                        const double degrees = std::acos(nx) * 180.0 / M_PI;
                        m_objEntity.m_strRotation = own(std::to_string(qint64(common::MessModule::Runden(degrees, 0))));
                    }
                }
                i += 2;
                continue;
            }
        }
        if (inInsert && !v.empty() && m_hasInsert) {
            if (Text clsDXFInsert::*field = inDimension ? dimensionField(code) : insertField(code)) {
                m_objInsert.*field = keep(v, lines.encoding());
                i += 2;
                continue;
            }
        }
        // Inside an entity the reader stands on a group code: its value is
        // stepped over with it, so that a value such as the "1" of a text's
        // alignment (71, 72) is never taken for group code 1.
        i += inEntity || inInsert ? 2 : 1;
    }
    closeInsert();
    return true;
}

void clsDXF::closeInsert()
{
    if (!m_hasInsert)
        return;
    m_arrInsert.push_back(std::move(m_objInsert));
    m_objInsert = clsDXFInsert{};
    m_hasInsert = false;
}

clsDXF::Text clsDXF::clsDXFInsert::*clsDXF::insertField(int code)
{
    // The code as codeOf gives it: a line is one of these exactly when
    // codeOf gives its number. The Z scale factor (43) places nothing.
    switch (code) {
    case 2: return &clsDXFInsert::m_strBlockName;
    case 10: return &clsDXFInsert::m_strXKoordinate;
    case 20: return &clsDXFInsert::m_strYKoordinate;
    case 30: return &clsDXFInsert::m_strZKoordinate;
    case 41: return &clsDXFInsert::m_strScaleX;
    case 42: return &clsDXFInsert::m_strScaleY;
    case 50: return &clsDXFInsert::m_strRotation;
    case 210: return &clsDXFInsert::m_strNormalX;
    case 220: return &clsDXFInsert::m_strNormalY;
    case 230: return &clsDXFInsert::m_strNormalZ;
    case 67: return &clsDXFInsert::m_strSpace;
    default: return nullptr;
    }
}

clsDXF::Text clsDXF::clsDXFInsert::*clsDXF::dimensionField(int code)
{
    return code == 2 ? &clsDXFInsert::m_strBlockName : nullptr;
}

void clsDXF::closeR12Entity()
{
    if (!m_hasEntity)
        return;
    addText(m_arrBlock.back());
    m_hasEntity = false;
}

void clsDXF::addText(clsDXFBlock& block)
{
    // Texts go to the block being read, which is never one before the
    // block that got the last text: a block's texts stay together.
    if (block.m_textCount == 0)
        block.m_firstText = m_texts.size();
    Q_ASSERT(block.m_firstText + block.m_textCount == m_texts.size());
    const clsDXFEntity& e = m_objEntity;
    Text value = e.m_strValue;
    if (!e.m_valueHead.empty()) {
        // The pieces with the blanks between them; the text as a whole
        // without blanks at its ends, as a text of one piece.
        std::string joined{e.m_valueHead.bytes()};
        joined += e.m_strValue.bytes();
        const size_t first = joined.find_first_not_of(' ');
        joined = first == std::string::npos ? std::string() : joined.substr(first, joined.find_last_not_of(' ') - first + 1);
        value = own(std::move(joined));
    }
    m_texts.push_back({value, e.m_strTextFont, e.m_strXKoordinate, e.m_strYKoordinate, e.m_strRotation});
    ++block.m_textCount;
    m_objEntity = clsDXFEntity{};
}

void clsDXF::ParseR12Line(const dxf::Line& t, bool isCode, dxf::Encoding encoding)
{
    R12State& s = m_r12;
    // The value after a group code 0 names the entity that starts.
    const bool afterZero = s.afterZero;
    s.afterZero = isCode && t == "0";
    if (s.afterZero)
        return;
    if (afterZero) {
        // Another entity starts: the text and the INSERT being read end
        // here, so that its codes are not taken for theirs.
        s.inBlockHeader = false;
        s.expect = nullptr;
        s.expectInsert = nullptr;
        s.expectBase = nullptr;
        closeR12Entity();
        closeInsert();
        s.inText = s.inInsert = s.inDimension = false;
        if (t == "BLOCK") {
            s.inBlock = s.inBlockHeader = true;
        } else if (t == "EOF" || t == "ENDBLK") {
            // The entities of a block, and those after the last block, form
            // one group each.
            s.inBlock = false;
            s.blockName = Text{};
            m_arrBlock.emplace_back();
        } else if (isTextType(t)) {
            m_objEntity.m_strType = t == "TEXT" ? Text{"TEXT"} : Text{"MTEXT"};
            m_hasEntity = true;
            s.inText = true;
        } else if (t == "INSERT") {
            if (s.inBlock)
                m_objInsert.m_strOwnerBlock = s.blockName;
            m_hasInsert = true;
            s.inInsert = true;
        } else if (t == "DIMENSION" && s.inBlock) {
            // See ReadDXFFile.
            m_objInsert.m_strOwnerBlock = s.blockName;
            m_hasInsert = true;
            s.inInsert = s.inDimension = true;
        }
        return;
    }
    if (!isCode) {
        // The value of the code before it, where it is kept.
        if (s.expectBlockName) {
            s.blockName = keep(t, encoding);
            m_arrBlock.back().m_strName = s.blockName;
        } else if (s.expectBase) {
            m_arrBlock.back().*s.expectBase = keep(t, encoding);
        } else if (s.expectInsert) {
            m_objInsert.*s.expectInsert = keep(t, encoding);
        } else if (s.expect) {
            m_objEntity.*s.expect = keep(t, encoding);
        }
        s.expectBlockName = false;
        s.expectBase = nullptr;
        s.expect = nullptr;
        s.expectInsert = nullptr;
        return;
    }
    if (s.inBlockHeader) {
        // The block's own codes up to its first entity: name and base point.
        s.expectBlockName = t == "2";
        s.expectBase = t == "10" ? &clsDXFBlock::m_strBaseX : t == "20" ? &clsDXFBlock::m_strBaseY : nullptr;
        return;
    }
    if (s.inInsert) {
        s.expectInsert = s.inDimension ? dimensionField(codeOf(t)) : insertField(codeOf(t));
        return;
    }
    if (!s.inText)
        return;
    struct Code {
        std::string_view code;
        Text clsDXFEntity::*field;
    };
    static const Code codes[] = {
        {"1", &clsDXFEntity::m_strValue},
        {"7", &clsDXFEntity::m_strTextFont},
        {"10", &clsDXFEntity::m_strXKoordinate},
        {"20", &clsDXFEntity::m_strYKoordinate},
        {"30", &clsDXFEntity::m_strZKoordinate},
        {"11", &clsDXFEntity::m_strSecondXKoordinate},
        {"21", &clsDXFEntity::m_strSecondYKoordinate},
        {"31", &clsDXFEntity::m_strSecondZKoordinate},
        {"40", &clsDXFEntity::m_strHeight},
        {"50", &clsDXFEntity::m_strRotation},
    };
    s.expect = nullptr;
    for (const Code& c : codes) {
        if (t == c.code) {
            s.expect = c.field;
            return;
        }
    }
}

clsDXF::Text clsDXF::keepDecoded(const Line& line, Encoding encoding) { return own(decoded(line, encoding).toStdString()); }

clsDXF::Text clsDXF::keepWithBlanks(const Line& line, std::string_view file, Encoding encoding)
{
    const std::string_view b = line.bytes();
    const auto start = reinterpret_cast<std::uintptr_t>(file.data());
    const auto at = reinterpret_cast<std::uintptr_t>(b.data());
    // A line trimmed of blanks beyond ASCII is no view of the file's bytes.
    if (at < start || at - start + b.size() > file.size())
        return keep(line, encoding);
    size_t from = at - start, to = from + b.size();
    while (from > 0 && file[from - 1] == ' ')
        --from;
    while (to < file.size() && file[to] == ' ')
        ++to;
    const std::string_view bytes = file.substr(from, to - from);
    if (line.plain())
        return Line{bytes, true};
    return own(cad::formats::decodeDxfBytes(bytes, encoding).toStdString());
}

clsDXF::Text clsDXF::own(std::string text)
{
    const std::string& kept = m_ownTexts.emplace_back(std::move(text));
    return Text{kept, cad::formats::isAsciiBytes(kept)};
}

void clsDXF::ApplyBlockReferences()
{
    // Names are compared as bytes: a name kept is ASCII or the UTF-8 of its
    // text (see Text), so equal bytes are equal names.
    // A block is placed by its first INSERT in file order, and that INSERT
    // by the placement of the block it stands in, as the drawing shows it: a
    // block inserted several times still gives one record.
    // For each name the first block of that name and the first INSERT
    // (among those reached, see below) that places it; none: kNone.
    constexpr quint32 kNone = quint32(-1);
    struct Named {
        quint32 block = kNone;
        quint32 firstInsert = kNone;
    };
    // Room for every name there is: the table never grows, so the entry of
    // each block's name is kept for the placement below.
    NameTable<Named> named(m_arrBlock.size() + m_arrInsert.size());
    std::vector<const Named*> ownName(m_arrBlock.size(), nullptr);
    // Slots are asked for this many names ahead.
    constexpr size_t kAhead = 8;
    for (size_t b = 0; b + 1 < m_arrBlock.size(); ++b) {
        if (b + kAhead + 1 < m_arrBlock.size())
            named.prefetch(m_arrBlock[b + kAhead].m_strName.bytes());
        if (!m_arrBlock[b].m_strName.empty()) {
            Named& entry = named[m_arrBlock[b].m_strName.bytes()];
            if (entry.block == kNone)
                entry.block = quint32(b);
            ownName[b] = &entry;
        }
    }

    // Only the INSERTs the drawing's model space reaches place anything: its
    // own (not those on a paper-space sheet), and those in the blocks these
    // place, and so on. An INSERT in a block that nothing inserts draws
    // nothing. The drawing's own come in file order; those reached through
    // blocks later, each once (it stands in one block), and take the place
    // only when they come first in the file.
    const auto reach = [&](size_t n) {
        Named& entry = named[m_arrInsert[n].m_strBlockName.bytes()];
        entry.firstInsert = std::min(entry.firstInsert, quint32(n));
    };
    std::unordered_map<std::string_view, std::vector<size_t>> standingIn;
    std::vector<std::string_view> drawn;
    for (size_t n = 0; n < m_arrInsert.size(); ++n) {
        if (n + kAhead < m_arrInsert.size())
            named.prefetch(m_arrInsert[n + kAhead].m_strBlockName.bytes());
        const clsDXFInsert& ins = m_arrInsert[n];
        if (!ins.m_strOwnerBlock.empty()) {
            standingIn[ins.m_strOwnerBlock.bytes()].push_back(n);
        } else if (numberOf(ins.m_strSpace) != 1) {
            reach(n);
            drawn.push_back(ins.m_strBlockName.bytes());
        }
    }
    std::unordered_set<std::string_view> seen;
    // Without INSERTs in blocks nothing further is reached.
    if (standingIn.empty())
        drawn.clear();
    while (!drawn.empty()) {
        const std::string_view name = drawn.back();
        drawn.pop_back();
        if (!seen.insert(name).second)
            continue;
        const auto in = standingIn.find(name);
        if (in == standingIn.end())
            continue;
        for (size_t n : in->second) {
            reach(n);
            drawn.push_back(m_arrInsert[n].m_strBlockName.bytes());
        }
    }

    // A missing factor is DXF's default 1.
    const auto factor = [](const Text& text) { return text.empty() ? 1.0 : numberOf(text); };
    for (size_t b = 0; b + 1 < m_arrBlock.size(); ++b) {
        if (b + kAhead < ownName.size() && ownName[b + kAhead])
            __builtin_prefetch(ownName[b + kAhead]);
        clsDXFBlock& block = m_arrBlock[b];
        if (block.m_strName.empty())
            continue;
        // Outward from the block to the drawing; a block that (through
        // others) inserts itself is followed no deeper than a drawing nests.
        std::string_view name = block.m_strName.bytes();
        for (int depth = 0; depth < cad::formats::kMaxBlockDepth; ++depth) {
            const Named* n = depth == 0 ? ownName[b] : named.find(name);
            if (!n || n->firstInsert == kNone)
                break;
            const clsDXFInsert& ins = m_arrInsert[n->firstInsert];
            const size_t placed = n->block;
            const QPointF base = placed == kNone ? QPointF()
                                                 : QPointF(numberOf(m_arrBlock[placed].m_strBaseX), numberOf(m_arrBlock[placed].m_strBaseY));
            const QTransform ocs = cad::formats::dxfObjectToWorld(numberOf(ins.m_strNormalX), numberOf(ins.m_strNormalY),
                                                             ins.m_strNormalZ.empty() ? 1.0 : numberOf(ins.m_strNormalZ),
                                                             numberOf(ins.m_strZKoordinate));
            const QTransform step = cad::formats::dxfBlockPlacement(base, QPointF(numberOf(ins.m_strXKoordinate), numberOf(ins.m_strYKoordinate)),
                                                               factor(ins.m_strScaleX), factor(ins.m_strScaleY),
                                                               numberOf(ins.m_strRotation), ocs);
            block.m_placement = block.m_placement ? *block.m_placement * step : step;
            if (ins.m_strOwnerBlock.empty())
                break;
            name = ins.m_strOwnerBlock.bytes();
        }
    }
}

void clsDXF::joinBlocks()
{
    // Texts along X (rotation text below "90") are joined left to right,
    // the others by Y; the rotation is compared as text.
    const auto alongX = [](const Text& rotation) {
        return rotation.plain() ? rotation.bytes() < std::string_view("90") : textOf(rotation) < QStringLiteral("90");
    };
    // The texts of a record in the order they are joined: the order is
    // settled first, so that the record's text is built once at its full
    // size instead of growing with every text.
    std::vector<const clsDXFText*> order;
    const auto joined = [&order] {
        qsizetype size = qsizetype(order.size()) - 1;
        for (const clsDXFText* e : order)
            size += qsizetype(e->m_strValue.bytes().size());
        QString text;
        text.reserve(size);
        for (const clsDXFText* e : order) {
            if (e != order.front())
                text += u' ';
            const qsizetype from = text.size();
            const std::string_view b = e->m_strValue.bytes();
            if (e->m_strValue.plain())
                text += QLatin1StringView(b.data(), qsizetype(b.size()));
            else
                text += QString::fromUtf8(b.data(), qsizetype(b.size()));
            if (e->m_strTextFont == "TOLERANCE")
                std::replace(text.begin() + from, text.end(), u'n', u'ø');
        }
        return text;
    };
    // At most one record for each block, or for each text.
    m_arrCADData.reserve(m_switches.everyTextOwnRecord ? m_texts.size() : m_arrBlock.size());
    for (size_t b = 0; b + 1 < m_arrBlock.size(); ++b) {
        const clsDXFText* const entities = m_texts.data() + m_arrBlock[b].m_firstText;
        const size_t count = m_arrBlock[b].m_textCount;
        Text x, y;
        order.clear();
        for (size_t k = 0; k < count; ++k) {
            const clsDXFText& e = entities[k];
            if (order.empty()) {
                order.push_back(&e);
                x = e.m_strXKoordinate;
                y = e.m_strYKoordinate;
            } else {
                // The text further left (lower) comes first whatever the
                // file order; the record keeps the first text's position.
                const bool byX = alongX(e.m_strRotation);
                Text& first = byX ? x : y;
                const Text& at = byX ? e.m_strXKoordinate : e.m_strYKoordinate;
                if (numberOf(first) > numberOf(at)) {
                    order.insert(order.begin(), &e);
                    first = at;
                } else {
                    order.push_back(&e);
                }
            }
            if (k + 1 == count || m_switches.everyTextOwnRecord) {
                addRecord(joined(), x, y, m_arrBlock[b].m_placement);
                order.clear();
            }
        }
    }
}

void clsDXF::addRecord(QString collected, const Text& x, const Text& y, const std::optional<QTransform>& placement)
{
    clsCADData& r = m_arrCADData.open();
    // The texts of a block are joined in the block's own coordinates (in
    // reading order, however the block is turned); the record sits where
    // the drawing shows the collected point.
    if (placement) {
        const QPointF p = placement->map(QPointF(numberOf(x), numberOf(y)));
        r.XKoordinate = coordinateText(p.x());
        r.YKoordinate = coordinateText(p.y());
    } else {
        r.XKoordinate = textOf(x);
        r.YKoordinate = textOf(y);
    }
    QString t = cleanText(std::move(collected));
    if (t.contains(u'°')) {
        r.Einheit = QStringLiteral("°");
        t.remove(u'°');
    } else {
        r.Einheit = QStringLiteral("mm");
    }
    // The words of a text: a run of blanks parts two words as one blank does.
    const auto blankParts = [](const QString& s) { return s.split(u' ', Qt::SkipEmptyParts); };
    if (const qsizetype p = t.indexOf(u'±'); p >= 0) {
        r.sollwert = t.left(p);
        r.ot = t.mid(p + 1);
        r.ut = u'-' + t.mid(p + 1);
    } else if (t.contains(u'§')) {
        // A stacked tolerance; read before the "+" rule, as its upper value
        // usually carries a plus sign.
        // The first three parts between the marks (the last up to the end).
        const qsizetype first = t.indexOf(u'§');
        const qsizetype second = t.indexOf(u'§', first + 1);
        if (second >= 0) {
            const qsizetype third = t.indexOf(u'§', second + 1);
            r.sollwert = QStringView(t).left(first).trimmed().toString();
            r.ot = QStringView(t).sliced(first + 1, second - first - 1).trimmed().toString();
            if (r.ot.startsWith(u'+'))
                r.ot.remove(0, 1);
            r.ut = QStringView(t).sliced(second + 1, (third < 0 ? t.size() : third) - second - 1).trimmed().toString();
        }
    } else if (const qsizetype q = t.indexOf(u'+'); q >= 0) {
        r.sollwert = t.left(q);
        // The tolerances are the two words after the nominal value, however
        // many words the nominal holds ("R 5", "2x 8.5").
        QString tolerances = t.mid(q + 1);
        tolerances.remove(u'+');
        const QStringList parts = blankParts(tolerances);
        if (parts.size() >= 2 && vb::IsNumeric(parts[0].trimmed()) && vb::IsNumeric(parts[1].trimmed())) {
            r.ot = parts[0];
            r.ut = parts[1].trimmed();
        } else {
            r.ot = t.mid(q + 1);
        }
    } else {
        t.remove(u'°');
        const QStringList parts = blankParts(t);
        if (parts.size() >= 3 && vb::IsNumeric(parts[1].trimmed()) && vb::IsNumeric(parts[2].trimmed())) {
            r.sollwert = parts[0].trimmed();
            r.ot = parts[1].trimmed();
            r.ut = parts[2].trimmed();
        } else {
            r.sollwert = t.trimmed();
        }
    }
    if (!vb::IsNumeric(r.sollwert))
        r.Einheit.clear();
    m_arrCADData.commit();
}

}  // namespace zarp::cadimport
