#include "reportlib/model/ReportFileRefusal.h"

#include "platform/text/ResourceModule.h"

namespace zarp::model {

namespace {

// One pass over the text: a value that itself holds "%2" stays as it is.
QString filled(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'%' && i + 1 < text.size()) {
            const int k = text.at(i + 1).digitValue();
            if (k >= 1 && k <= args.size()) {
                out += args.at(k - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

}  // namespace

ReportFileRefusal::ReportFileRefusal(int nText, const QStringList& args)
    : vb::VbError(kObjectError + nText, filled(platform::ResourceModule::ResText(nText), args)), m_text(nText)
{
}

}  // namespace zarp::model
