#pragma once

// A stamping window on the recording fake viewer with a reader whose records
// the test writes field by field, for the toolbar and "read_all" tests.

#include "FakeViewer.h"

#include "platform/testsupport/IsolatedTest.h"
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"
#include "reportlib/formats/cad/window/frmCAD.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace zarp::cadimport::test {

/// A DXF reader (drawing unit mm) that takes records as they are given,
/// with their own rotation, and can be told to fail reading one.
class RecordReader : public clsDXF {
public:
    RecordReader() : clsDXF(platform::Prompter::installed()) {}
    void add(const clsCADData& record)
    {
        m_arrCADData.open() = record;
        m_arrCADData.commit();
    }
    double Rotation(const vb::Variant& nItem) const override
    {
        if (failAt >= 0 && nItem.toLong() == failAt)
            throw vb::VbError(9, QStringLiteral("Subscript out of range"));
        return CadReader::Rotation(nItem);
    }
    int failAt = -1;
};

/// A record with the nominal text s at (x, y).
inline clsCADData record(const QString& s, const QString& x = QStringLiteral("100"), const QString& y = QStringLiteral("50"))
{
    clsCADData d;
    d.sollwert = s;
    d.XKoordinate = x;
    d.YKoordinate = y;
    return d;
}

class StampingWindow : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QLocale::setDefault(QLocale::c());
        viewer = std::make_unique<FakeViewer>();
        window = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        reader = std::make_shared<RecordReader>();
    }
    void TearDown() override
    {
        window.reset();
        viewer.reset();
        QLocale::setDefault(QLocale::c());
        IsolatedTest::TearDown();
    }

    /// Sets the drawing and the reader by name and runs Work, as the imports do.
    void startStamping()
    {
        window->invoke(u"m_sFilePath", com::MemberKind::PropertyLet, {vb::Variant(QStringLiteral("/drawings/Welle.dxf"))});
        window->invoke(u"clsCAD", com::MemberKind::PropertySet, {vb::Variant(vb::Variant::ObjectRef(reader))});
        window->invoke(u"Work", com::MemberKind::Method);
        viewer->state.calls.clear();
    }
    /// A balloon added by the imports' member: number, x and y.
    void stamp(const QString& number, const QString& x, const QString& y)
    {
        window->invoke(u"AddStempelExtern", com::MemberKind::Method,
                       {vb::Variant(number + QStringLiteral("^Bore^20^0.1^-0.1^mm^Welle.dxf^") + x + u'^' + y + u'^'), vb::Variant(int16_t(0))});
    }
    QList<foundation::TreeNode*> characteristics()
    {
        QList<foundation::TreeNode*> out;
        for (int i = 2; i <= window->tree().Count(); ++i)
            if (frmCAD::isCharacteristicNode(window->tree().Item(i)))
                out << window->tree().Item(i);
        return out;
    }
    /// The data lines of the characteristic nodes, in tree order.
    QStringList dataLines()
    {
        QStringList out;
        for (foundation::TreeNode* n : characteristics())
            out << n->Tag().section(u'#', 0, 0);
        return out;
    }
    QStringList calls(const QString& member) const { return viewer->state.of(member); }
    /// The number texts of the balloons drawn since the calls were cleared.
    QStringList balloonNumbers() const
    {
        QStringList out;
        for (const QString& c : viewer->state.of(QStringLiteral("MarkCtrl.PlaceText")))
            out << c.section(u'"', 1, 1);
        return out;
    }

    std::unique_ptr<FakeViewer> viewer;
    std::shared_ptr<frmCAD> window;
    std::shared_ptr<RecordReader> reader;
};

}  // namespace zarp::cadimport::test
