/*
 * Copies the state of headless dialog controls onto Qt widgets. The enabled and visible flags go
 * to whatever widget is given, the rest is chosen by its runtime type. DialogControls keeps pairs
 * of plain pointers and replays them in the order they were added, so widgets and controls must
 * outlive the last show.
 */
#include "reportlib/foundation/ui/DialogControlView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarp::foundation {

void showControl(QWidget* w, const DialogControl& c)
{
    w->setEnabled(c.enabled);
    w->setVisible(c.visible);
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
        r->setText(c.text);
        r->setChecked(c.value);
        QFont f = r->font();
        f.setBold(c.bold);
        r->setFont(f);
    } else if (auto* b = qobject_cast<QCheckBox*>(w)) {
        b->setText(c.text);
        b->setChecked(c.value);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Setting even an equal text would move the cursor to the end and drop the selection.
        if (e->text() != c.text)
            e->setText(c.text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList now;
        for (int i = 0; i < combo->count(); ++i)
            now << combo->itemText(i);
        if (now != c.items) {
            combo->clear();
            combo->addItems(c.items);
        }
        // Comes after the refill, which loses the current index, and before the edit text, which a
        // new index would overwrite.
        combo->setCurrentIndex(c.index);
        if (combo->isEditable())
            combo->setEditText(c.text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(c.text);
    } else if (auto* p = qobject_cast<QPushButton*>(w)) {
        p->setText(c.text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        g->setTitle(c.text);
    }
}

QWidget* DialogControls::add(QWidget* w, DialogControl& c, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    m_pairs.emplace_back(w, &c);
    return w;
}

void DialogControls::show() const
{
    for (const auto& [w, c] : m_pairs)
        showControl(w, *c);
}

}  // namespace zarp::foundation
