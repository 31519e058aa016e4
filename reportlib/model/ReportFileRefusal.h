#pragma once

#include "platform/vb/VbError.h"

#include <QStringList>

namespace zarp::model {

/// A report file refused for what it holds. Its text says, in the words of
/// reports (part report, characteristic line, attachment), what is wrong and
/// where; the runtime error the reading would otherwise run into says
/// nothing a user can act on. The file name is added by whoever knows it.
/// A host that reaches the refusal through a member call sees it as a
/// component error: number vbObjectError + the text number.
class ReportFileRefusal : public vb::VbError {
public:
    static constexpr int kObjectError = -2147221504;  // vbObjectError

    /// nText: a text number whose "%1", "%2"... take args in order.
    ReportFileRefusal(int nText, const QStringList& args = {});

    int textNumber() const { return m_text; }
    /// The text, then ": " and the file.
    QString forFile(const QString& file) const { return description() + QStringLiteral(": ") + file; }

private:
    int m_text;
};

}  // namespace zarp::model
