// A report saved by a user of one language and opened by a user of another,
// as the desktop hosts the control: created by ProgID in a window, its
// language set by name. Special characters travel in the file as numbered
// markers only; each user's grid shows them by the names of his language,
// and names he types in a cell reach the file numbered. The grid shows the
// names, as the cell editor does.
#include "platform/text/TextFile.h"
#include "reportlib/control/tests/HostedLibrary.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFile>
#include <QApplication>
#include <QRegularExpression>
#include <QTabBar>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using zarp::com::MemberKind;
using zarp::platform::TextFile;
using zarp::vb::Variant;

const QString kLagerSample = QStringLiteral(ZARP_SOURCE_DIR "/examples/vda25_lagergehaeuse.bfr");

/// The name the mask library gives a sign in a language, read from its
/// shipped table (the mask shows markers by its own names).
QString maskName(int32_t language, int textNumber)
{
    QFile f(QStringLiteral(ZARP_SOURCE_DIR "/resources/strings/hxmenue/%1.txt").arg(language));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = QByteArray::number(textNumber) + '\t';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size())).trimmed();
    return {};
}

// Mask text numbers of the names of the signs the sample uses.
constexpr int kRoundnessName = 1208;     // ~2152~
constexpr int kCylindricityName = 1209;  // ~2153~
constexpr int kLessEqualName = 1277;     // ~2266~

class HxZarpMarkerLanguages : public zarp::control::testenv::HostedWindowControl {
protected:
    /// A fresh control of the given language, as the desktop creates one
    /// for each report window.
    void restartIn(int32_t language)
    {
        if (c) {
            call(u"Clear", MemberKind::Method);
            call(u"UserControl_Terminate", MemberKind::Method);
            c.reset();
        }
        startInWindow(QStringLiteral("VDA25"), language);
        // A surface added to a window already on screen shows only when told.
        surface->show();
    }
    /// Every cell text of the mask's grids page by page: as the cell
    /// editor opens on it (role Qt::EditRole), or as the grid shows it.
    QStringList gridCells(int role = Qt::EditRole) const
    {
        QStringList out;
        for (QTabBar* pages : surface->findChildren<QTabBar*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                out << visibleCells(role);
            }
        }
        return out;
    }
    QStringList visibleCells(int role) const
    {
        QStringList out;
        for (QTableView* v : surface->findChildren<QTableView*>()) {
            if (!v->isVisible() || QLatin1String(v->metaObject()->className()) != QLatin1String("zarp::mask::MaskGridView"))
                continue;
            const QAbstractItemModel* m = v->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int col = 0; col < m->columnCount(); ++col)
                    out << m->index(r, col).data(role).toString();
        }
        return out;
    }
    /// Keys of any script, one character each (the test's key table knows
    /// Latin-1 only).
    static void type(QWidget* w, const QString& text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClicks(w, QString(ch));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    /// The user clicks the grid cell showing shown and types text over it,
    /// closing with Enter.
    void typeOver(const QString& shown, const QString& text)
    {
        for (QTabBar* pages : surface->findChildren<QTabBar*>()) {
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                for (QTableView* v : surface->findChildren<QTableView*>()) {
                    if (!v->isVisible())
                        continue;
                    QModelIndex at;
                    for (int col = 0; col < v->model()->columnCount() && !at.isValid(); ++col) {
                        const QModelIndexList found = v->model()->match(v->model()->index(0, col), Qt::EditRole, shown, 1, Qt::MatchExactly);
                        if (!found.isEmpty())
                            at = found.first();
                    }
                    if (!at.isValid())
                        continue;
                    v->scrollTo(at);
                    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
                    type(v, text.left(1));
                    auto* editor = v->findChild<QLineEdit*>();
                    ASSERT_TRUE(editor && editor->isVisible());
                    type(editor, text.mid(1));
                    QTest::keyClick(editor, Qt::Key_Return);
                    QApplication::processEvents();
                    return;
                }
            }
        }
        FAIL() << "no cell shows " << shown.toStdString();
    }
    QString save(const QString& name)
    {
        const QString file = path(name);
        call(u"SendMessWerte", MemberKind::Method, {Variant(file)});
        return TextFile::read(file).value_or(QString());
    }
};

/// The marker texts "~...~" a file holds, in order.
QStringList markersIn(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("~[^~^\\r\\n]+~"));
    QStringList out;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        out << it.next().captured();
    return out;
}

TEST_F(HxZarpMarkerLanguages, AReportSavedInOneLanguageShowsTheSignsOfTheNextUsersLanguage)
{
    const struct {
        const char* name;
        int32_t from;
        int32_t to;
    } cases[] = {
        {"German to Turkish", 1031, 1055},
        {"Turkish to Simplified Chinese", 1055, 2052},
        {"Simplified Chinese to Polish", 2052, 1045},
    };
    const QString original = TextFile::read(kLagerSample).value_or(QString());
    const QStringList numbered = markersIn(original);
    ASSERT_TRUE(numbered.contains(QStringLiteral("~2152~")));
    ASSERT_TRUE(numbered.contains(QStringLiteral("~2266~")));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString roundness = u'~' + maskName(k.from, kRoundnessName) + u'~';
        ASSERT_GT(roundness.size(), 2);
        restartIn(k.from);
        openReport(kLagerSample);
        EXPECT_TRUE(gridCells().contains(roundness + QStringLiteral(" Lagersitz"))) << roundness.toStdString();
        // The grid shows the name, not the sign.
        EXPECT_TRUE(gridCells(Qt::DisplayRole).contains(roundness + QStringLiteral(" Lagersitz")));

        // The user rewrites a description with a sign named in his language.
        const QString lessEqual = u'~' + maskName(k.from, kLessEqualName) + u'~';
        typeOver(roundness + QStringLiteral(" Lagersitz"), QStringLiteral("Lagersitz ") + roundness + u' ' + lessEqual + QStringLiteral(" 5"));
        QStringList expected = numbered;
        expected.insert(expected.indexOf(QStringLiteral("~2152~")) + 1, QStringLiteral("~2266~"));

        const QString first = save(QStringLiteral("first.bfr"));
        EXPECT_EQ(markersIn(first).join(u' '), expected.join(u' ')) << "no name of the first language reaches the file";
        EXPECT_TRUE(first.contains(QStringLiteral("^Lagersitz ~2152~ ~2266~ 5^"))) << first.split(u'\n').filter(QStringLiteral("MERK=5^")).join(u'\n').toStdString();

        restartIn(k.to);
        openReport(path(QStringLiteral("first.bfr")));
        const QStringList cells = gridCells();
        for (const auto& [number, sample] : {std::pair{kCylindricityName, "~ Lagersitz"}, std::pair{kLessEqualName, "~ 6.3"}}) {
            const QString name = maskName(k.to, number);
            ASSERT_FALSE(name.isEmpty());
            EXPECT_NE(name, maskName(k.from, number));
            const QString shown = u'~' + name + QString::fromLatin1(sample);
            EXPECT_TRUE(cells.filter(shown).size() > 0) << shown.toStdString();
        }
        EXPECT_TRUE(cells.filter(roundness).isEmpty()) << "the first language's names are gone";
        const QString rewritten = QStringLiteral("Lagersitz ~") + maskName(k.to, kRoundnessName) + QStringLiteral("~ ~") + maskName(k.to, kLessEqualName) + QStringLiteral("~ 5");
        EXPECT_TRUE(cells.contains(rewritten));
        EXPECT_TRUE(gridCells(Qt::DisplayRole).contains(rewritten));

        const QString second = save(QStringLiteral("second.bfr"));
        EXPECT_EQ(markersIn(second).join(u' '), expected.join(u' '));
    }
}

}  // namespace
