/*
 * Builds a passive progress window: the caller writes the type's name and moves the bar through
 * the accessors, and nothing here reacts to either.
 */
#include "reportlib/dialogs/ui/frmLoad.h"

#include "common/ui/FormSprache.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

namespace zarp::dialogs {

frmLoad::frmLoad(QWidget* parent) : QDialog(parent), m_typ(new QLabel(this)), m_bar(new QProgressBar(this))
{
    using common::ResourceModule::tagged;
    setObjectName(QStringLiteral("frmLoad"));
    tagged(this, 1100);
    auto* label = tagged(new QLabel(QStringLiteral("1101"), this), 1101);
    label->setObjectName(QStringLiteral("Label1"));
    m_typ->setObjectName(QStringLiteral("lblTyp"));
    QFont italic = m_typ->font();
    italic.setItalic(true);
    m_typ->setFont(italic);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(m_typ, 0, 1);
    layout->addWidget(m_bar, 1, 0, 1, 2);
    // Comes last, when the window and its label carry their tags; the type name has none, as its
    // text is the caller's.
    common::ResourceModule::FormSprache(this);
}

}  // namespace zarp::dialogs
