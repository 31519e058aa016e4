#pragma once

#include "HostedControlTest.h"

#include <QAction>
#include <QTest>
#include <QTreeView>

#include <cstddef>

namespace maskctl_testenv {

/// A defect history made by ProgID in a shown window of its design size
/// (989 x 721 pixels), with the steps a host and its user take on it.
class FehlhistHost : public HostedControlTest {
protected:
    void SetUp() override
    {
        HostedControlTest::SetUp();
        window->resize(989, 721);
        window->show();
        ASSERT_NO_FATAL_FAILURE(makeControl());
    }
    /// A new control in the window, placed before it is filled, as a host does.
    virtual void makeControl()
    {
        ASSERT_NO_FATAL_FAILURE(createControl(QStringLiteral("HxMenue.Fehlhist"), QSize(989, 721)));
        QApplication::processEvents();
    }

    /// The mask of the corrective actions: caption and symbol of each field.
    template <std::size_t N>
    void addMask(const char* const (&fields)[N][2])
    {
        for (const auto& f : fields)
            call(u"AddMaskPos", {zarp::vb::Variant(QStringLiteral("%1,%2,-1,0,2000,285,20,73,1,0,,0").arg(QLatin1String(f[0]), QLatin1String(f[1])))});
    }

    QAction* action(const QString& key) const { return surface->findChild<QAction*>(key); }
    /// A toolbar key pressed by the user.
    void press(const char* key)
    {
        QAction* a = action(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        a->trigger();
        QApplication::processEvents();
    }
    /// The records the host received with SendData, in order.
    QStringList sent() const
    {
        QStringList out;
        for (const QString& e : events)
            if (e.startsWith(QLatin1String("SendData ")))
                out << e.mid(9);
        return out;
    }

    /// The tree the helpers below look at and click in.
    QString treeName = QStringLiteral("tvSerie");
    QTreeView* tree() const { return surface->findChild<QTreeView*>(treeName); }
    /// The tree as text: one line per node, indented two blanks per level.
    QStringList outline(const QModelIndex& parent = {}, int depth = 0) const
    {
        QStringList lines;
        const QAbstractItemModel* m = tree()->model();
        for (int r = 0; r < m->rowCount(parent); ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            lines << QString(depth * 2, u' ') + i.data().toString();
            lines << outline(i, depth + 1);
        }
        return lines;
    }
    /// The first node with the text.
    QModelIndex find(const QString& text) const
    {
        const QModelIndexList found = tree()->model()->match(tree()->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? QModelIndex() : found.front();
    }
    /// A click on the first node with the text; twice, a double click.
    void click(const QString& text, bool twice = false)
    {
        const QModelIndex i = find(text);
        ASSERT_TRUE(i.isValid()) << text.toStdString();
        tree()->scrollTo(i);
        const QPoint at = tree()->visualRect(i).center();
        // A double click is a click whose second press arrives as a double click.
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(tree()->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
};

}  // namespace maskctl_testenv
