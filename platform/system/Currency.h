#pragma once

// Fixed-point money: a signed 64-bit count of ten-thousandths, as the framework's currency type.

#include <QtGlobal>

#include <cmath>

namespace k7 {

class Currency
{
public:
    static constexpr qint64 scale = 10000;

    constexpr Currency() = default;

    // Rounds to the nearest ten-thousandth; an exact half goes to the even neighbour.
    static Currency fromDouble(double v)
    {
        Currency c;
        c.m_count = qint64(std::nearbyint(static_cast<long double>(v) * scale));
        return c;
    }
    static constexpr Currency fromCount(qint64 count)
    {
        Currency c;
        c.m_count = count;
        return c;
    }

    constexpr qint64 count() const { return m_count; }
    double toDouble() const { return double(m_count) / double(scale); }

    friend constexpr Currency operator+(Currency a, Currency b) { return fromCount(a.m_count + b.m_count); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromCount(a.m_count - b.m_count); }
    // Product and quotient truncate toward zero at the fourth decimal.
    friend Currency operator*(Currency a, Currency b)
    {
        return fromCount(qint64((__int128(a.m_count) * b.m_count) / scale));
    }
    // A zero divisor gives zero rather than a trap; callers never divide by a zero rate sum.
    friend Currency operator/(Currency a, Currency b)
    {
        if (b.m_count == 0)
            return Currency();
        return fromCount(qint64((__int128(a.m_count) * scale) / b.m_count));
    }
    friend constexpr bool operator==(Currency a, Currency b) { return a.m_count == b.m_count; }
    Currency& operator+=(Currency b)
    {
        m_count += b.m_count;
        return *this;
    }

private:
    qint64 m_count = 0;
};

} // namespace k7
