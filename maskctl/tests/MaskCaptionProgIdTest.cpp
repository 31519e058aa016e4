// Captions of the mask control made by ProgID: a field whose caption is
// wider than the field takes the caption's width in its row, so the caption
// shows whole and the next field starts after it.
#include "HostedControlTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <map>

using zarp::com::ClassFactory;
using zarp::com::MemberKind;
using zarp::vb::Variant;

namespace {

class MaskCaptionsByProgId : public maskctl_testenv::BuiltMaskLibrary {};

}  // namespace

TEST_F(MaskCaptionsByProgId, AFieldNarrowerThanItsCaptionWidensToItAndTheRowMovesOn)
{
    // Caption, symbol, x/y automatic, width, height, length, kind, page.
    const struct {
        const char* name;
        const char* line;
        const char* caption;
    } fields[] = {
        {"short text field", "Number of enclosure pages,pages,-1,0,600,285,4,71,1,0,,0", "Number of enclosure pages"},
        {"date field", "Date of the last drawing change,changed,-1,0,1100,285,8,68,1,0,,0", "Date of the last drawing change"},
        {"mandatory field (bold)", "Delivery note number,note,-1,0,900,285,10,73,1,0,,2", "Delivery note number"},
        {"caption that fits", "Qty,qty,-1,0,1500,285,10,73,1,0,,0", "Qty"},
    };
    auto control = ClassFactory::instance().create(QStringLiteral("HxMenue.Menue"));
    QWidget window;
    window.resize(1200, 600);
    QWidget* surface = control->surfaceWidget(&window);
    ASSERT_NE(surface, nullptr);
    surface->resize(1200, 600);
    window.show();
    for (const auto& f : fields)
        control->invoke(u"AddMaskPos", MemberKind::Method, {Variant(QString::fromLatin1(f.line))});
    control->invoke(u"CreateFields", MemberKind::Method);
    control->invoke(u"ArrangeFields", MemberKind::Method);
    QApplication::processEvents();

    std::map<QString, QLabel*> labels;
    for (QLabel* l : surface->findChildren<QLabel*>())
        if (l->isVisibleTo(&window))
            labels[l->text()] = l;
    const QLabel* previous = nullptr;
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        const QLabel* l = labels[QString::fromLatin1(f.caption)];
        ASSERT_NE(l, nullptr);
        const int needed = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(needed, l->contentsRect().width());
        // All four stand in one row, each after the previous caption's end.
        if (previous) {
            EXPECT_EQ(l->y(), previous->y());
            EXPECT_GE(l->x(), previous->x() + previous->fontMetrics().horizontalAdvance(previous->text()));
        }
        previous = l;
    }
    // A caption that fits keeps the field's defined width (1500 twips less one
    // character).
    EXPECT_LT(labels[QStringLiteral("Qty")]->width(), 100);
    EXPECT_GT(labels[QStringLiteral("Qty")]->width(), 80);
}
