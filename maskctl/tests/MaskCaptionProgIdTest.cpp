// Captions of the mask control made by ProgID: automatically placed fields
// keep their defined widths whatever their captions, and the row moves on by
// those widths on the tab raster; a caption longer than its field is cut.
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

TEST_F(MaskCaptionsByProgId, AutomaticFieldsKeepTheirDefinedWidthsWhateverTheirCaptions)
{
    // Caption, symbol, x/y automatic, width, height, length, kind, page; and
    // where the field starts (twips): the cursor after the field before,
    // moved on to the raster point after the nearest one (raster 200).
    const struct {
        const char* line;
        const char* caption;
        int left;
        int width;
    } fields[] = {
        {"Number of enclosure pages,pages,-1,0,600,285,4,73,1,0,,0", "Number of enclosure pages", 50, 600},
        {"Qty,qty,-1,0,600,285,10,73,1,0,,0", "Qty", 800, 600},                                // 1400 on the raster
        {"Delivery note number,note,-1,0,900,285,10,73,1,0,,2", "Delivery note number", 1400, 900},  // mandatory, bold
        {"Date of the last drawing change,changed,-1,0,1100,285,8,73,1,0,,0", "Date of the last drawing change", 2600, 1100},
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
    const QLabel* first = labels[QString::fromLatin1(fields[0].caption)];
    ASSERT_NE(first, nullptr);
    for (const auto& f : fields) {
        SCOPED_TRACE(f.caption);
        const QLabel* l = labels[QString::fromLatin1(f.caption)];
        ASSERT_NE(l, nullptr);
        // One row; each label where its defined width put it, as wide as
        // its field (the first one's width plus the difference in twips).
        EXPECT_EQ(l->y(), first->y());
        EXPECT_NEAR(l->x(), f.left / 15.0, 1);
        EXPECT_NEAR(l->width(), first->width() + (f.width - fields[0].width) / 15.0, 1);
    }
    // The long caption is cut, not widened to.
    const QLabel* cut = labels[QStringLiteral("Number of enclosure pages")];
    EXPECT_GT(cut->fontMetrics().horizontalAdvance(cut->text()), cut->contentsRect().width());
}
