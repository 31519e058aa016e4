#include "platform/vb/Variant.h"

#include "platform/vb/Conversions.h"

#include <QDate>

#include <cmath>

namespace zarp::vb {

// --- VariantArray ---------------------------------------------------------

VariantArray::VariantArray(std::vector<Bound> bounds) : m_bounds(std::move(bounds))
{
    // The product starts at 1 only when there is a dimension; without bounds the array holds no
    // elements. Bounds 1..3 and 0..1 give 3 * 2 = 6 elements, each starting out Empty.
    qsizetype n = m_bounds.empty() ? 0 : 1;
    for (const Bound& b : m_bounds) {
        // An upper bound one below the lower, such as 1..0, is a valid empty dimension with count
        // 0; anything lower would make the count negative.
        if (b.upper < b.lower - 1)
            throw VbError::subscript();
        n *= b.count();
    }
    m_data.resize(size_t(n));
}

// Out of line: both need the complete Variant, which the header declares
// only after this class.
VariantArray::VariantArray(int lower, int upper) : VariantArray(std::vector<Bound>{{lower, upper}}) {}

qsizetype VariantArray::size() const { return qsizetype(m_data.size()); }

int VariantArray::lbound(int dim) const
{
    if (dim < 1 || dim > dimensions())
        throw VbError::subscript();
    return m_bounds[size_t(dim - 1)].lower;
}

int VariantArray::ubound(int dim) const
{
    if (dim < 1 || dim > dimensions())
        throw VbError::subscript();
    return m_bounds[size_t(dim - 1)].upper;
}

// Maps one index per dimension to a position in m_data. With bounds 1..3 and 0..1, index (2, 1)
// gives (2 - 1) * 1 + (1 - 0) * 3 = 4. A wrong number of indexes or one outside its bounds raises
// the subscript error, so the element accessors need no check of their own.
qsizetype VariantArray::offset(const int* index, size_t n) const
{
    if (n != m_bounds.size())
        throw VbError::subscript();
    qsizetype off = 0;
    qsizetype stride = 1;
    for (size_t d = 0; d < n; ++d) {
        const Bound& b = m_bounds[d];
        if (index[d] < b.lower || index[d] > b.upper)
            throw VbError::subscript();
        off += (index[d] - b.lower) * stride;
        stride *= b.count();
    }
    return off;
}

Variant& VariantArray::at(std::initializer_list<int> index) { return m_data[size_t(offset(index.begin(), index.size()))]; }
const Variant& VariantArray::at(std::initializer_list<int> index) const { return m_data[size_t(offset(index.begin(), index.size()))]; }
// Passes a single index, so an array with any other number of dimensions raises the subscript
// error.
Variant& VariantArray::operator[](int i) { return m_data[size_t(offset(&i, 1))]; }
const Variant& VariantArray::operator[](int i) const { return m_data[size_t(offset(&i, 1))]; }

void VariantArray::redimPreserve(int newUpperOfLast)
{
    if (m_bounds.empty())
        throw VbError::subscript();
    Bound& last = m_bounds.back();
    if (newUpperOfLast < last.lower - 1)
        throw VbError::subscript();
    // Column-major: the last dimension is the slowest, so the kept values are a prefix.
    qsizetype slice = 1;
    // The slice is the element count of one step of the last dimension. Growing 1..3, 0..1 to an
    // upper bound of 2 gives 3 * 3 = 9 elements: positions 0 to 5 keep their values and the new
    // ones are Empty. Shrinking drops the tail. The resize may move the elements, so references to
    // them must not be kept across this call.
    for (size_t d = 0; d + 1 < m_bounds.size(); ++d)
        slice *= m_bounds[d].count();
    last.upper = newUpperOfLast;
    m_data.resize(size_t(slice * last.count()));
}

// --- Variant --------------------------------------------------------------

VarType Variant::type() const
{
    // The numbers are positions in the alternative list of m_v, so reordering that list or
    // inserting into it means renumbering here. Missing (2) and an error value (3) both report
    // Error.
    switch (m_v.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2:
    case 3: return VarType::Error;
    case 4: return VarType::Boolean;
    case 5: return VarType::Byte;
    case 6: return VarType::Integer;
    case 7: return VarType::Long;
    case 8: return VarType::Single;
    case 9: return VarType::Double;
    case 10: return VarType::Date;
    case 11: return VarType::String;
    case 12: return VarType::Object;
    default: return VarType::Array;
    }
}

bool Variant::isNumeric() const
{
    switch (type()) {
    case VarType::Boolean:
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
        return true;
    default:
        return false;
    }
}

// Empty reads as 0, True as -1 and a date as its day serial. Null raises error 94; Missing, error
// values, objects and arrays raise a type mismatch.
double Variant::toDouble() const
{
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return 0;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? -1 : 0;
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, double>)
                return static_cast<double>(v);
            else if constexpr (std::is_same_v<T, SingleValue>)
                return static_cast<double>(v.value);
            else if constexpr (std::is_same_v<T, DateValue>)
                return v.serial;
            else if constexpr (std::is_same_v<T, QString>) {
                const auto n = parseLocaleNumber(v);
                if (!n)
                    throw VbError::typeMismatch();
                return *n;
            } else if constexpr (std::is_same_v<T, NullTag>)
                throw VbError(94, QStringLiteral("Invalid use of Null"));
            else
                throw VbError::typeMismatch();
        },
        m_v);
}

bool Variant::toBool() const
{
    // The words are tested before the numeric route, ignoring case and surrounding white space.
    // Other text must read as a number: "0" is False, "2" is True.
    if (const auto* s = std::get_if<QString>(&m_v)) {
        if (s->trimmed().compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (s->trimmed().compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    if (const auto* b = std::get_if<bool>(&m_v))
        return *b;
    return toDouble() != 0;
}

// Rounds halves to even, so 2.5 gives 2 and 3.5 gives 4. 40000 overflows here but fits toLong.
int16_t Variant::toInteger() const { return CInt(toDouble()); }
int32_t Variant::toLong() const { return CLng(toDouble()); }

QString Variant::toString() const
{
    return std::visit(
        [](const auto& v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("True") : QStringLiteral("False");
            else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return formatNumber(v);
            else if constexpr (std::is_same_v<T, SingleValue>) {
                // Single carries 7 significant digits.
                return formatNumber(QString::number(double(v.value), 'g', 7).toDouble());
            } else if constexpr (std::is_same_v<T, DateValue>) {
                // The whole part counts days from 30.12.1899 and the fraction is the time of day,
                // rounded to seconds. 1.75 gives 31.12.1899 and 0.75 * 86400 = 64800 seconds,
                // hence "31.12.1899 18:00:00"; a serial of 1 shows the date alone.
                const double days = std::floor(v.serial);
                const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
                const int secs = static_cast<int>(std::lround((v.serial - days) * 86400.0));
                QString out = d.toString(QStringLiteral("dd.MM.yyyy"));
                if (secs != 0)
                    out += QStringLiteral(" %1:%2:%3").arg(secs / 3600, 2, 10, QChar(u'0')).arg(secs / 60 % 60, 2, 10, QChar(u'0')).arg(secs % 60, 2, 10, QChar(u'0'));
                return out;
            } else if constexpr (std::is_same_v<T, ErrorValue>)
                return QStringLiteral("Error %1").arg(v.code);
            else if constexpr (std::is_same_v<T, NullTag>)
                throw VbError(94, QStringLiteral("Invalid use of Null"));
            else
                throw VbError::typeMismatch();
        },
        m_v);
}

// Checks only that an object reference is held; a null reference is returned as it is.
Variant::ObjectRef Variant::toObject() const
{
    if (const auto* o = std::get_if<ObjectRef>(&m_v))
        return *o;
    throw VbError::objectRequired();
}

const VariantArray& Variant::array() const
{
    if (const auto* a = std::get_if<std::shared_ptr<VariantArray>>(&m_v))
        return **a;
    throw VbError::typeMismatch();
}

VariantArray& Variant::array()
{
    auto* a = std::get_if<std::shared_ptr<VariantArray>>(&m_v);
    if (!a)
        throw VbError::typeMismatch();
    // Copies before the first write while another Variant holds the same array: after b = a,
    // b.array() gives b its own elements and a keeps the old ones. Copying the Variant afterwards
    // shares the array again, so call array() anew before further writes.
    if (a->use_count() > 1)
        *a = std::make_shared<VariantArray>(**a);
    return **a;
}

bool Variant::operator==(const Variant& other) const
{
    // Comparing m_v directly would compare array pointers, so two arrays are compared element by
    // element, nested ones included. Other values need the same alternative: Integer 1 and Long 1
    // are unequal, and objects are equal only when they are the same instance.
    if (isArray() && other.isArray())
        return array().values() == other.array().values();
    return m_v == other.m_v;
}

}  // namespace zarp::vb
