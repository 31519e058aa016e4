#pragma once

// The drawing window on screen with the real viewer library: a DXF drawing
// read by its reader and opened in the window, as the CAD imports open it.
#include "platform/ui/Prompter.h"
#include "reportlib/formats/cad/window/ui/CadWindowWidget.h"

#include "platform/com/ClassFactory.h"
#include "platform/testsupport/IsolatedTest.h"
#include "reportlib/formats/cad/dxf/clsDXF.h"

#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zarp::cadimport::test {

class CadWindowOnScreen : public testing::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        QLocale::setDefault(QLocale::c());
        registerLibrary(QStringLiteral(HXCADVIEW_LIBRARY));
    }
    void TearDown() override
    {
        if (engine)
            engine->Form_Unload();
        window.reset();
        engine.reset();
        reader.reset();
        com::ClassFactory::instance().freeUnusedLibraries();
        IsolatedTest::TearDown();
    }

    /// Reads `drawing`, opens it in a new window (view-only without the
    /// reader) and shows the window, at `size` when one is given.
    void open(const QString& drawing, QSize size = {}, bool viewOnly = false)
    {
        using com::MemberKind;
        using vb::Variant;
        reader = std::make_shared<clsDXF>(zarp::platform::Prompter::installed());
        ASSERT_TRUE(reader->DXF_Import(drawing));
        engine = std::make_shared<frmCAD>(zarp::platform::Prompter::installed());
        window = std::make_unique<CadWindowWidget>(*engine);
        windowCreated();
        engine->invoke(u"bCADVollBild", MemberKind::PropertyLet, {Variant(viewOnly)});
        engine->invoke(u"m_sFilePath", MemberKind::PropertyLet, {Variant(drawing)});
        engine->invoke(u"m_strCADDatei", MemberKind::PropertyLet, {Variant(drawing.section(u'/', -1))});
        if (!viewOnly)
            engine->invoke(u"clsCAD", MemberKind::PropertySet, {Variant(Variant::ObjectRef(reader))});
        engine->invoke(u"Work", MemberKind::Method);
        window->attachView();
        if (size.isValid())
            window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    /// Runs after the window is made and before the drawing is opened.
    virtual void windowCreated() {}

    std::shared_ptr<clsDXF> reader;
    std::shared_ptr<frmCAD> engine;
    std::unique_ptr<CadWindowWidget> window;
};

}  // namespace zarp::cadimport::test
