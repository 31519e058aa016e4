// The drawing window's toolbar: one dispatch by command key for the buttons
// and the layer drop-down, and the commands that act on every balloon.
#include "reportlib/formats/cad/window/frmCAD.h"

#include "reportlib/formats/cad/window/WindowConstants.h"

#include "platform/ui/Prompter.h"
#include "platform/vb/Conversions.h"

#include <algorithm>

namespace zarp::cadimport {

using com::MemberKind;
using foundation::ImageRef;
using foundation::TreeNode;
using platform::Prompter;
using vb::Variant;
using namespace window;

namespace {

const QString kLayerEntries[] = {QStringLiteral("layer1"), QStringLiteral("layer2"), QStringLiteral("layer3")};

}  // namespace

// A failure of the viewer or the reader inside a command ends the command
// and is reported, rather than leaving the event that ran it.
void frmCAD::Toolbar1_ButtonClick(const QString& key, int16_t value)
{
    try {
        BefehlAusfuehren(key, value == 1 ? 1 : 0);
    } catch (const std::exception& e) {
        emit stateChanged();
        reportFailure(e);
    }
}

void frmCAD::Toolbar1_ButtonMenuClick(const QString& key)
{
    for (const QString& entry : kLayerEntries)
        command(entry).enabled = entry != key;
    emit stateChanged();
    try {
        BefehlAusfuehren(key, 0);
    } catch (const std::exception& e) {
        reportFailure(e);
    }
}

void frmCAD::BefehlAusfuehren(const QString& sKey, int16_t iState)
{
    // The view's own zoom steps: 3 the whole page, 1 closer, 2 farther.
    static const QHash<QString, int16_t> zoomSteps{
        {QStringLiteral("fit"), 3}, {QStringLiteral("zoom_plus"), 1}, {QStringLiteral("zoom_minus"), 2}};
    if (sKey == u"read_all") {
        readAllCharacteristics();
    } else if (sKey == u"delete") {
        deleteAllBalloons();
    } else if (sKey == u"newnum") {
        removeDeletedBalloons();
    } else if (sKey == u"read_select") {
        m_bBereichLesen = iState == 1;
        command(sKey).value = m_bBereichLesen ? 1 : 0;
        emit stateChanged();
    } else if (sKey == u"print") {
        printWithBalloons();
    } else if (sKey == u"mdelete") {
        mnu_delete_Click();
    } else if (sKey == u"mrestore") {
        mnu_restore_Click();
    } else if (sKey == u"move") {
        mnu_verschieben_Click();
    } else if (sKey == u"rotate_mit") {
        mnu_drehen_mittext_Click();
    } else if (sKey == u"rotate_ohne") {
        mnu_drehen_ohnetext_Click();
    } else if (zoomSteps.contains(sKey)) {
        let(SpicerView, u"ZoomLevel", {Variant(int16_t(0)), Variant(zoomSteps.value(sKey))});
    } else {
        for (int n = 1; n <= 3; ++n)
            if (sKey == kLayerEntries[n - 1])
                activate(n);
    }
}

void frmCAD::deleteAllBalloons()
{
    if (m_prompter.message(QStringLiteral("Wollen Sie alle gestempelten Merkmale löschen?"), QString(), Prompter::Buttons::YesNo,
                           Prompter::Icon::Question)
        != Prompter::Yes)
        return;
    lblAnzahl = 0;
    emit stateChanged();
    activate(2);
    command(QStringLiteral("newnum")).enabled = false;
    emit stateChanged();
    // From the last node down: a node's value nodes come after it, so the
    // indices still to visit stay valid.
    for (int i = m_tree->Count(); i >= 2; --i)
        if (!m_tree->Item(i)->Tag().isEmpty())
            removeCharacteristicNode(m_tree->Item(i));
    method(SpicerMarkup, u"SelectAllObjectsOnLayer");
    method(SpicerMarkup, u"DeleteSelectedObjects");
    m_nodeVorher = nullptr;
    activate(1);
    method(SpicerView, u"Refresh");
    emit stateChanged();
}

void frmCAD::removeDeletedBalloons()
{
    const Prompter::Answer answer = m_prompter.message(QStringLiteral("Sollen Merkmale neu nummeriert werden?"), QString(),
                                                       Prompter::Buttons::YesNoCancel, Prompter::Icon::Question);
    if (answer == Prompter::Cancel)
        return;
    const bool renumber = answer == Prompter::Yes;
    if (renumber) {
        command(QStringLiteral("newnum")).enabled = false;
        emit stateChanged();
    }
    activate(2);
    method(SpicerMarkup, u"SelectAllObjectsOnLayer");
    method(SpicerMarkup, u"DeleteSelectedObjects");
    activate(1);
    for (int i = m_tree->Count(); i >= 2; --i) {
        TreeNode* node = m_tree->Item(i);
        if (!node->Tag().isEmpty() && node->Image().index == kImageDeleted)
            removeCharacteristicNode(node);
    }
    int n = 0;
    for (int i = 2; i <= m_tree->Count(); ++i) {
        TreeNode* node = m_tree->Item(i);
        if (node->Image().index != kImageLive)
            continue;
        ++n;
        ++m_lObjektNr;
        const QString tag = node->Tag();
        // Field 0 of the data line ends at its first "^" (or at the "#"
        // fields when the line has no other field).
        const int caret = tag.indexOf(u'^');
        const int hash = tag.indexOf(u'#');
        const int end = caret < 0 ? hash : hash < 0 ? caret : std::min(caret, hash);
        const QString position = end < 0 ? tag : tag.left(end);
        if (renumber)
            node->setTag(QString::number(n) + (end < 0 ? QString() : tag.mid(end)));
        setTagObject(node, m_lObjektNr);
        const QPointF at = balloonPoint(int16_t(vb::Val(tagFields(node).value(2))));
        ZeichneStempel(at.x(), at.y(), renumber ? QString::number(n) : position);
        if (renumber)
            node->setText(QString::number(n));
    }
    method(SpicerView, u"Refresh");
    m_nodeVorher = nullptr;
    emit stateChanged();
}

}  // namespace zarp::cadimport
