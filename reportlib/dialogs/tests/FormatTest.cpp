/*
 * Checks how a format string is put together from tokens, first on the form alone and then through
 * its Qt window. Tokens are looked up by their text and passed on as an index into the form's
 * token table, which both insertToken and the window's buttons use. Editing works on a box text
 * limited to kMaxLength, while cancel goes back to the string that was set, at its full length.
 */
#include "reportlib/dialogs/frmFormat.h"
#include "reportlib/dialogs/ui/FormatDialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using zarp::dialogs::FormatDialog;
using zarp::dialogs::frmFormat;

namespace {

// Compares the characters, not the pointers, and gives -1 for a token the table lacks.
int indexOf(const char* token)
{
    for (size_t i = 0; i < frmFormat::tokens().size(); ++i)
        if (QLatin1String(frmFormat::tokens()[i].token) == QLatin1String(token))
            return int(i);
    return -1;
}

}  // namespace

TEST(FormatString, TokensJoinReplaceAndStayWithinTheLimit)
{
    // Sixty characters leave room for a blank and "#s", 60 + 1 + 2 = 63, but not for "#cmk", which
    // would make 65 and is refused whole instead of being cut.
    const QString sixty(60, u'x');
    const struct {
        const char* name;
        QString start;
        std::vector<const char*> tokens;
        QString expected;
    } cases[] = {
        {"first token alone", {}, {"#xq"}, "#xq"},
        {"next one after a blank", {}, {"#xq", "#cmk"}, "#xq #cmk"},
        {"value kinds replace each other", {}, {"#wert", "#attr", "#vonbis", "#var"}, "#wert #var"},
        {"unformatted text stands alone", "#xq #cmk", {"#text"}, "#text"},
        {"a token that does not fit is refused", sixty, {"#cmk"}, sixty},
        {"one that fits reaches 63", sixty, {"#s"}, sixty + " #s"},
        {"after a line break no blank", "#xq\n", {"#cmk"}, "#xq\n#cmk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmFormat f;
        f.setFormStr(c.start);
        for (const char* t : c.tokens)
            f.insertToken(indexOf(t));
        EXPECT_EQ(f.FormStr(), c.expected);
    }
}

TEST(FormatString, DeleteRemovesTheLastTokenAndCancelRestores)
{
    frmFormat f;
    f.setFormStr(QStringLiteral("#xq #cmk"));
    f.deleteToken();
    // The blank before the removed token stays.
    EXPECT_EQ(f.FormStr(), QStringLiteral("#xq "));
    f.setText(QStringLiteral("plain"));
    // Text without a token is left as it is.
    f.deleteToken();
    EXPECT_EQ(f.FormStr(), QStringLiteral("plain"));
    f.setText(QString(80, u'y'));
    EXPECT_EQ(f.FormStr().size(), frmFormat::kMaxLength);
    f.cancel();
    EXPECT_EQ(f.FormStr(), QStringLiteral("#xq #cmk"));
}

TEST(FormatString, CancelReturnsALongerStringUnchanged)
{
    // A cell may hold more than the box does; Cancel must not cut it.
    const QString seventy = QStringLiteral("#wert ") + QString(64, u'z');
    frmFormat f;
    f.setFormStr(seventy);
    EXPECT_EQ(f.FormStr().size(), frmFormat::kMaxLength);
    f.insertToken(indexOf("#xq"));
    f.cancel();
    EXPECT_EQ(f.FormStr(), seventy);
    // Without a window the dialog ends as cancelled, as the control meets it.
    frmFormat::setShower({});
    frmFormat g;
    g.setFormStr(seventy);
    g.Show();
    EXPECT_EQ(g.FormStr(), seventy);
}

TEST(FormatDialogWindow, ShowsTheValueKindsOnlyInIqsModeAndAcceptsTheBuiltString)
{
    for (const bool iqs : {false, true}) {
        SCOPED_TRACE(iqs);
        frmFormat f;
        f.m_bIqsModus = iqs;
        f.setFormStr(QStringLiteral("#wert"));
        FormatDialog dialog(f);
        // The dialog is not shown here, so isVisible would be false throughout; isVisibleTo tells
        // whether the button would appear with it.
        EXPECT_EQ(dialog.tokenButton(indexOf("#attr"))->isVisibleTo(&dialog), iqs);
        EXPECT_FALSE(dialog.tokenButton(indexOf("#sp"))->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.tokenButton(indexOf("#cmk"))->isVisibleTo(&dialog));
        EXPECT_EQ(dialog.formatBox()->toPlainText(), QStringLiteral("#wert"));
    }
    frmFormat f;
    f.setFormStr(QStringLiteral("#wert"));
    FormatDialog::install();
    // Show blocks until the dialog closes, so the clicks are queued beforehand and run inside its
    // event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<FormatDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->tokenButton(indexOf("#cmk"))->click();
        dialog->accept();
    });
    f.Show();
    // The installed window is static state and would otherwise open in later tests.
    frmFormat::setShower({});
    EXPECT_EQ(f.FormStr(), QStringLiteral("#wert #cmk"));
}
