/*
 * Builds a print field's format string out of tokens such as "#xq", at most 64 characters long.
 * setFormStr fills the box and keeps an uncut copy; the dialog layer that Show calls then edits
 * the box through setText, insertToken and deleteToken, and cancel brings the copy back.
 * tokenShown and insertToken take a position in the tokens() table as their index, so reordering
 * the table changes what an index means.
 */
#include "reportlib/dialogs/frmFormat.h"

#include <algorithm>

namespace zarp::dialogs {

namespace {

// One layer serves all frmFormat objects. Held inside the function, it is built at first use,
// whatever the order of static initialization.
frmFormat::Shower& formatShower()
{
    static frmFormat::Shower s;
    return s;
}

// A string holds at most one value kind: a new one replaces the old.
const std::array<QString, 3> kValueKinds{QStringLiteral("#var"), QStringLiteral("#attr"), QStringLiteral("#vonbis")};

}  // namespace

const std::array<frmFormat::Token, 18>& frmFormat::tokens()
{
    static const std::array<Token, 18> t{{
        {1072, 2304, "#xq", 1, 1, Shown::Always},
        {1073, 2305, "#xmin", 1, 2, Shown::Always},
        {1074, 2306, "#xmax", 1, 3, Shown::Always},
        {1075, 2307, "#einheit", 2, 1, Shown::Always},
        {1076, 2308, "#cmk", 2, 2, Shown::Always},
        {1077, 2309, "#anz", 2, 3, Shown::Always},
        {1078, 2311, "#amws", 3, 1, Shown::Always},
        {1079, 2310, "#pmws", 3, 2, Shown::Always},
        {1080, 2316, "#nio", 5, 2, Shown::Always},
        {1081, 0, "#sp", 5, 3, Shown::Never},
        {1082, 2314, "#twert", 4, 2, Shown::Always},
        {1083, 2315, "#wert", 4, 3, Shown::Always},
        {1084, 0, "#xmin/#xmax", 5, 1, Shown::Never},
        {1085, 2313, "#text", 4, 1, Shown::Always},
        {2265, 2312, "#s", 3, 3, Shown::Always},
        {2301, 2317, "#var", 6, 1, Shown::IqsMode},
        {2302, 2318, "#attr", 6, 2, Shown::IqsMode},
        {2303, 2319, "#vonbis", 6, 3, Shown::IqsMode},
    }};
    return t;
}

void frmFormat::setShower(Shower s) { formatShower() = std::move(s); }

void frmFormat::setFormStr(const QString& value)
{
    setText(value);
    // Kept whole: Cancel hands back exactly what came in, even a string the
    // box itself cannot hold.
    m_initial = value;
}

void frmFormat::Show()
{
    if (formatShower())
        formatShower()(*this);
    else
        cancel();
}

bool frmFormat::tokenShown(int index) const
{
    if (index < 0 || index >= int(tokens().size()))
        return false;
    const Shown s = tokens()[size_t(index)].shown;
    return s == Shown::Always || (s == Shown::IqsMode && m_bIqsModus);
}

void frmFormat::setText(const QString& text) { m_text = text.left(kMaxLength); }

// Tokens are joined by one space, which counts toward the limit: behind 58 characters "#xmin"
// still fits (58 + 1 + 5 = 64), behind 59 it is refused.
void frmFormat::insertToken(int index)
{
    if (index < 0 || index >= int(tokens().size()))
        return;
    const QString t = QString::fromLatin1(tokens()[size_t(index)].token);
    // "Unformatted text" stands alone.
    if (t == QLatin1String("#text"))
        m_text.clear();
    if (m_text.isEmpty()) {
        setText(t);
        return;
    }
    // The line break already separates, so no space goes in front of the token.
    if (m_text.endsWith(u'\n')) {
        setText(m_text + t);
        return;
    }
    // The new kind takes the old one's place in the string: "#xq #var" given "#attr" becomes "#xq
    // #attr".
    if (std::find(kValueKinds.begin(), kValueKinds.end(), t) != kValueKinds.end()) {
        for (const QString& kind : kValueKinds) {
            if (m_text.contains(kind)) {
                setText(QString(m_text).replace(kind, t));
                return;
            }
        }
    }
    // A token that does not fit whole is refused.
    if (m_text.size() + 1 + t.size() <= kMaxLength)
        m_text += u' ' + t;
}

void frmFormat::deleteToken()
{
    // Whatever was typed behind the last "#" goes with it, while the space before it stays: "#xq
    // #xmin" becomes "#xq ". A text without "#" is left alone.
    const qsizetype hash = m_text.lastIndexOf(u'#');
    if (hash >= 0)
        m_text.truncate(hash);
}

}  // namespace zarp::dialogs
