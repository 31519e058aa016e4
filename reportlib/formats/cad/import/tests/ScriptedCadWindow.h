#pragma once

// The drawing window worked by a script in place of the user, and the
// CAD-XML the maker's CAD control hands back: for the tests of the drawing
// imports, the format's own and the control's.
#include "reportlib/formats/cad/import/CadImport.h"
#include "reportlib/formats/cad/window/WindowConstants.h"
#include "reportlib/formats/cad/window/frmCAD.h"
#include "reportlib/model/TeilBericht.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <functional>

namespace zarp::cadimport::testenv {

/// Shows the window by running `user` on it (without one it is cancelled),
/// counting the windows and noting the balloons shown when it opened.
class ScriptedCadWindow : public CadWindowPresenter {
public:
    std::function<void(cadimport::frmCAD&)> user;
    int windows = 0;
    /// The balloon numbers, a deleted one marked "-".
    QStringList shownBalloons;

    void show(cadimport::frmCAD& w) override
    {
        ++windows;
        shownBalloons.clear();
        for (int i = 2; i <= w.tree().Count(); ++i)
            if (cadimport::frmCAD::isCharacteristicNode(w.tree().Item(i)))
                shownBalloons << w.tree().Item(i)->Text() +
                                     (w.tree().Item(i)->Image().index == cadimport::window::kImageDeleted ? QStringLiteral("-") : QString());
        if (user)
            user(w);
        else
            w.btnCancel_Click();
    }
};

/// The window's "read_all": a balloon for every characteristic the reader found.
inline void readAllBalloons(cadimport::frmCAD& w) { w.Toolbar1_ButtonClick(QStringLiteral("read_all"), 0); }

/// Marks the balloon with that number as deleted.
inline void deleteBalloon(cadimport::frmCAD& w, const QString& number)
{
    for (int i = 2; i <= w.tree().Count(); ++i)
        if (cadimport::frmCAD::isCharacteristicNode(w.tree().Item(i)) && w.tree().Item(i)->Text() == number) {
            w.tree().Item(i)->setSelected(true);
            w.mnu_delete_Click();
            return;
        }
    ADD_FAILURE() << "no balloon " << number.toStdString();
}

/// A fixture copied to `to` (its folder made), replacing a file there.
inline QString copyFixture(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

/// One line of a drawing part report by its symbols.
struct DrawingLine {
    QString pos, x, y, object, drawing;
};

inline QList<DrawingLine> drawingLines(model::TeilBericht& tb)
{
    QList<DrawingLine> out;
    auto v = [&](int16_t j, const char* s) { return tb.GetSymValue(j, QString::fromLatin1(s), QString()); };
    for (int16_t j = 1; j <= tb.anzmerk(); ++j)
        out << DrawingLine{v(j, "pos"), v(j, "wert_1"), v(j, "wert_2"), v(j, "wert_3"), v(j, "wert_4")};
    return out;
}

/// Each line as "pos@drawing".
inline QStringList drawingsOf(const QList<DrawingLine>& lines)
{
    QStringList out;
    for (const DrawingLine& l : lines)
        out << l.pos + u'@' + l.drawing;
    return out;
}

/// CAD-XML of one drawing with characteristics "no|unit|x|y|object".
inline QString cadXml(const QString& drawing, const QStringList& characteristics)
{
    QString xml = QStringLiteral("<cad_xml><test_plan_head><drawing_file>") + drawing +
                  QStringLiteral("</drawing_file></test_plan_head><characteristic_level>");
    for (const QString& c : characteristics) {
        const QStringList f = c.split(u'|');
        xml += QStringLiteral("<characteristic><characteristic_no>%1</characteristic_no><characteristic_denotation>M%1</characteristic_denotation>"
                              "<nominal_dimension>10</nominal_dimension><upper_tol>0.1</upper_tol><lower_tol>-0.1</lower_tol><unit>%2</unit>"
                              "<drawing_position><x_pos>%3</x_pos><y_pos>%4</y_pos><z_pos>0</z_pos><viewobject_id>%5</viewobject_id>"
                              "</drawing_position></characteristic>")
                   .arg(f.value(0), f.value(1), f.value(2), f.value(3), f.value(4));
    }
    return xml + QStringLiteral("</characteristic_level></cad_xml>");
}

}  // namespace zarp::cadimport::testenv
