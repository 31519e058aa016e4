/*
 * Keeps one error record per thread and builds the record and message text of an exception.
 */
#include "platform/com/ComError.h"

namespace zarp::com {

namespace {
thread_local std::optional<ErrorInfo> t_errorInfo;
}

std::optional<ErrorInfo> ComError::errorInfo() const
{
    if (!m_hasInfo)
        return std::nullopt;
    return ErrorInfo{m_code, m_description, m_source, m_iid, {}, 0};
}

// The text is built once and kept in m_what, so the returned pointer outlives the call. E_FAIL
// without a description gives "0x80004005".
const char* ComError::what() const noexcept
{
    if (m_what.empty()) {
        m_what = QStringLiteral("0x%1").arg(uint32_t(m_code), 8, 16, QChar(u'0')).toStdString();
        if (m_hasInfo) {
            m_what += ' ';
            m_what += m_description.toStdString();
        }
    }
    return m_what.c_str();
}

void setErrorInfo(std::optional<ErrorInfo> info) { t_errorInfo = std::move(info); }
const std::optional<ErrorInfo>& errorInfo() { return t_errorInfo; }

}  // namespace zarp::com
