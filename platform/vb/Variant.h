#pragma once

#include "platform/vb/VbError.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace zarp::vb {

/// Type codes as VarType reports them.
enum class VarType : int {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,  ///< a declared type that takes any value (parameters, array elements)
    Byte = 17,
    Array = 0x2000,
};

class Variant;

/// A multi-dimensional array with its own lower bounds, stored in
/// column-major order as VB arrays are (the first index varies
/// fastest), so that ReDim Preserve of the last dimension keeps the values.
class VariantArray {
public:
    struct Bound {
        int lower = 0;
        int upper = -1;
        int count() const { return upper - lower + 1; }
    };

    VariantArray() = default;
    explicit VariantArray(std::vector<Bound> bounds);
    /// A one-dimensional array lower..upper.
    VariantArray(int lower, int upper);

    int dimensions() const { return int(m_bounds.size()); }
    /// LBound/UBound of a 1-based dimension; error 9 when it does not exist.
    int lbound(int dim = 1) const;
    int ubound(int dim = 1) const;
    qsizetype size() const;

    Variant& at(std::initializer_list<int> index);
    const Variant& at(std::initializer_list<int> index) const;
    Variant& operator[](int i);              // one-dimensional shortcut
    const Variant& operator[](int i) const;

    /// ReDim Preserve: only the last dimension may change; values that stay
    /// in range are kept.
    void redimPreserve(int newUpperOfLast);
    const std::vector<Variant>& values() const { return m_data; }

private:
    qsizetype offset(const int* index, size_t n) const;
    std::vector<Bound> m_bounds;
    std::vector<Variant> m_data;
};

/// The late-bound value of the component layer and of the data code:
/// Empty, Null, Missing (an omitted optional argument), Error, Boolean
/// (stored as a truth value, read as -1/0), Byte, Integer (16 bit), Long
/// (32 bit), Single, Double, Date, String, object and array.
class Variant {
public:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct MissingTag {
        bool operator==(const MissingTag&) const = default;
    };
    struct ErrorValue {
        int32_t code = 0;
        bool operator==(const ErrorValue&) const = default;
    };
    struct DateValue {
        double serial = 0;  // days since 30.12.1899
        bool operator==(const DateValue&) const = default;
    };
    struct SingleValue {
        float value = 0;
        bool operator==(const SingleValue&) const = default;
    };
    using ObjectRef = std::shared_ptr<QObject>;

    Variant() = default;
    Variant(bool b) : m_v(b) {}
    Variant(uint8_t b) : m_v(b) {}
    Variant(int16_t i) : m_v(i) {}
    Variant(int32_t l) : m_v(l) {}
    Variant(double d) : m_v(d) {}
    Variant(float f) : m_v(SingleValue{f}) {}
    Variant(const QString& s) : m_v(s) {}
    Variant(QString&& s) : m_v(std::move(s)) {}
    Variant(const char16_t* s) : m_v(QString::fromUtf16(s)) {}
    Variant(const char* s) : m_v(QString::fromUtf8(s)) {}
    Variant(ObjectRef o) : m_v(std::move(o)) {}
    Variant(VariantArray a) : m_v(std::make_shared<VariantArray>(std::move(a))) {}
    Variant(ErrorValue e) : m_v(e) {}
    Variant(DateValue d) : m_v(d) {}

    static Variant null() { return Variant(NullTag{}); }
    static Variant missing() { return Variant(MissingTag{}); }
    static Variant error(int32_t code) { return Variant(ErrorValue{code}); }
    static Variant date(double serial) { return Variant(DateValue{serial}); }

    VarType type() const;
    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isNull() const { return std::holds_alternative<NullTag>(m_v); }
    bool isMissing() const { return std::holds_alternative<MissingTag>(m_v); }
    bool isError() const { return std::holds_alternative<ErrorValue>(m_v) || isMissing(); }
    bool isObject() const { return std::holds_alternative<ObjectRef>(m_v); }
    bool isArray() const { return std::holds_alternative<std::shared_ptr<VariantArray>>(m_v); }
    bool isString() const { return std::holds_alternative<QString>(m_v); }
    bool isNumeric() const;  ///< holds a number type (not a numeric string)

    /// Conversions with the runtime's rules (see Conversions.h): CBool, CInt,
    /// CLng, CDbl, CStr. They raise VbError 13 on a type mismatch and 6 on overflow.
    bool toBool() const;
    int16_t toInteger() const;
    int32_t toLong() const;
    double toDouble() const;
    QString toString() const;

    ObjectRef toObject() const;
    const VariantArray& array() const;
    /// Writable array; an array shared with another Variant is copied first
    /// (arrays are values).
    VariantArray& array();

    bool operator==(const Variant& other) const;

private:
    explicit Variant(NullTag t) : m_v(t) {}
    explicit Variant(MissingTag t) : m_v(t) {}

    std::variant<std::monostate, NullTag, MissingTag, ErrorValue, bool, uint8_t, int16_t, int32_t, SingleValue, double, DateValue,
                 QString, ObjectRef, std::shared_ptr<VariantArray>>
        m_v;
};

}  // namespace zarp::vb
