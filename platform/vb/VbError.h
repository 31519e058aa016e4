/*
 * Carries a VB run-time error as a C++ exception, so that code can throw it and a handler can read
 * back the number VB gives that error. The named makers pair a number with its fixed text; errors
 * with other numbers go through the constructor.
 */
#pragma once

#include <QString>

#include <stdexcept>

namespace zarp::vb {

/// A run-time error with VB's own error number
/// (6 overflow, 13 type mismatch, 5 invalid call, 9 subscript out of range...).
class VbError : public std::runtime_error {
public:
    // The text is kept twice: as a std::string for what(), and as the QString, so that
    // description() needs no conversion back.
    VbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

    int number() const { return m_number; }
    QString description() const { return m_description; }

    static VbError overflow() { return {6, QStringLiteral("Overflow")}; }
    static VbError typeMismatch() { return {13, QStringLiteral("Type mismatch")}; }
    static VbError invalidCall() { return {5, QStringLiteral("Invalid procedure call or argument")}; }
    static VbError subscript() { return {9, QStringLiteral("Subscript out of range")}; }
    static VbError inputPastEnd() { return {62, QStringLiteral("Input past end of file")}; }
    static VbError objectRequired() { return {424, QStringLiteral("Object required")}; }
    static VbError keyInUse() { return {457, QStringLiteral("This key is already associated with an element of this collection")}; }

private:
    int m_number;
    QString m_description;
};

}  // namespace zarp::vb
