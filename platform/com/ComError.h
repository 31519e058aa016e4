#pragma once

#include <QString>
#include <QUuid>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace zarp::com {

/// Result codes of the component layer, with the values COM hosts know,
/// so that hosts and logs can compare them.
using HResult = int32_t;

namespace hr {
constexpr HResult S_OK = 0;
constexpr HResult S_FALSE = 1;
constexpr HResult E_NOTIMPL = int32_t(0x80004001u);
constexpr HResult E_NOINTERFACE = int32_t(0x80004002u);
constexpr HResult E_POINTER = int32_t(0x80004003u);
constexpr HResult E_FAIL = int32_t(0x80004005u);
constexpr HResult E_UNEXPECTED = int32_t(0x8000FFFFu);
constexpr HResult DISP_E_MEMBERNOTFOUND = int32_t(0x80020003u);
constexpr HResult DISP_E_PARAMNOTFOUND = int32_t(0x80020004u);
constexpr HResult DISP_E_TYPEMISMATCH = int32_t(0x80020005u);
constexpr HResult DISP_E_UNKNOWNNAME = int32_t(0x80020006u);
constexpr HResult DISP_E_OVERFLOW = int32_t(0x8002000Au);
constexpr HResult DISP_E_BADPARAMCOUNT = int32_t(0x8002000Eu);
constexpr HResult CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111u);
constexpr HResult REGDB_E_CLASSNOTREG = int32_t(0x80040154u);
constexpr HResult SELFREG_E_CLASS = int32_t(0x80040201u);
constexpr HResult CO_E_CLASSSTRING = int32_t(0x800401F3u);
constexpr HResult CO_E_DLLNOTFOUND = int32_t(0x800401F8u);
/// Errors raised by the language runtime (VbError) travel as 0x800A0000 + number.
constexpr HResult fromVbError(int number) { return int32_t(0x800A0000u | uint32_t(number & 0xFFFF)); }
constexpr bool failed(HResult h) { return h < 0; }
}  // namespace hr

/// The error information of the current thread, as a failing member leaves it.
struct ErrorInfo {
    HResult code = hr::E_FAIL;
    QString description;
    QString source;     ///< the versioned ProgID of the failing class
    QUuid interfaceId;  ///< the interface whose member failed
    QString helpFile;
    uint32_t helpContext = 0;
    bool operator==(const ErrorInfo&) const = default;
};

/// Thrown by members of component objects. With a description it becomes
/// the thread's error information at the dispatch boundary; without one
/// the call fails with the bare code and the error information is cleared.
class ComError : public std::exception {
public:
    explicit ComError(HResult code) : m_code(code) {}
    ComError(HResult code, QString description, QString source = {}, QUuid interfaceId = {})
        : m_code(code), m_description(std::move(description)), m_source(std::move(source)), m_iid(interfaceId), m_hasInfo(true) {}

    HResult code() const { return m_code; }
    QString description() const { return m_description; }
    QString source() const { return m_source; }
    QUuid interfaceId() const { return m_iid; }
    bool hasErrorInfo() const { return m_hasInfo; }
    std::optional<ErrorInfo> errorInfo() const;

    const char* what() const noexcept override;

private:
    HResult m_code;
    QString m_description;
    QString m_source;
    QUuid m_iid;
    bool m_hasInfo = false;
    mutable std::string m_what;
};

/// SetErrorInfo / GetErrorInfo of the current thread.
void setErrorInfo(std::optional<ErrorInfo> info);
/// The current error information, left in place.
const std::optional<ErrorInfo>& errorInfo();

}  // namespace zarp::com
