#include "platform/system/Formats.h"

#include "platform/system/Exception.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <limits>

namespace k7 {

FormatSettings::FormatSettings()
    : shortMonthNames{QStringLiteral("sty"), QStringLiteral("lut"), QStringLiteral("mar"),
                      QStringLiteral("kwi"), QStringLiteral("maj"), QStringLiteral("cze"),
                      QStringLiteral("lip"), QStringLiteral("sie"), QStringLiteral("wrz"),
                      QStringLiteral("paź"), QStringLiteral("lis"), QStringLiteral("gru")},
      longMonthNames{QStringLiteral("styczeń"),     QStringLiteral("luty"),     QStringLiteral("marzec"),
                     QStringLiteral("kwiecień"),    QStringLiteral("maj"),      QStringLiteral("czerwiec"),
                     QStringLiteral("lipiec"),      QStringLiteral("sierpień"), QStringLiteral("wrzesień"),
                     QStringLiteral("październik"), QStringLiteral("listopad"), QStringLiteral("grudzień")},
      shortDayNames{QStringLiteral("niedz."), QStringLiteral("pon."), QStringLiteral("wt."),
                    QStringLiteral("śr."),    QStringLiteral("czw."), QStringLiteral("pt."),
                    QStringLiteral("sob.")},
      longDayNames{QStringLiteral("niedziela"), QStringLiteral("poniedziałek"), QStringLiteral("wtorek"),
                   QStringLiteral("środa"),     QStringLiteral("czwartek"),     QStringLiteral("piątek"),
                   QStringLiteral("sobota")}
{
}

FormatSettings& formats()
{
    static FormatSettings settings;
    return settings;
}

void resetFormats()
{
    formats() = FormatSettings();
}

namespace {

// A decimal number as digits: value = 0.d1d2d3... x 10^exponent. No digits means zero.
struct Decimal
{
    QString digits;
    int exponent = 0;
    bool negative = false;

    bool isZero() const { return digits.isEmpty(); }
};

void trimZeros(Decimal& d)
{
    int end = int(d.digits.size());
    while (end > 0 && d.digits[end - 1] == QLatin1Char('0'))
        --end;
    d.digits.truncate(end);
    int start = 0;
    while (start < d.digits.size() && d.digits[start] == QLatin1Char('0'))
        ++start;
    d.digits.remove(0, start);
    d.exponent -= start;
    if (d.digits.isEmpty())
        d.exponent = 0;
}

// The value as the 15 significant digits that a double reliably carries; rounding then works on the
// decimal the user sees, so 2.675 rounds to 2.68 whatever its binary neighbour is.
Decimal toDecimal(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    const double a = std::fabs(value);
    if (a == 0 || !std::isfinite(a))
        return d;
    const QString e = QString::number(a, 'e', 14); // d.dddddddddddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    d.digits = e.left(1) + e.mid(2, ePos - 2);
    d.exponent = e.mid(ePos + 1).toInt() + 1;
    trimZeros(d);
    return d;
}

// Keeps count leading digits, half away from zero on the first dropped digit.
void roundToDigits(Decimal& d, int count)
{
    if (d.isZero() || count >= d.digits.size())
        return;
    if (count < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[count] >= QLatin1Char('5');
    d.digits.truncate(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[i] == QLatin1Char('9')) {
            d.digits[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0) {
            d.digits.prepend(QLatin1Char('1'));
            d.exponent += 1;
        } else {
            d.digits[i] = QChar(d.digits[i].unicode() + 1);
        }
    }
    trimZeros(d);
}

// Rounds to the given number of decimals.
void roundToDecimals(Decimal& d, int decimals)
{
    roundToDigits(d, d.exponent + decimals);
}

QString integerDigits(const Decimal& d)
{
    if (d.isZero() || d.exponent <= 0)
        return QString();
    QString s = d.digits.left(d.exponent);
    while (s.size() < d.exponent)
        s += QLatin1Char('0');
    return s;
}

// Fraction digits, exactly count of them (zero-padded).
QString fractionDigits(const Decimal& d, int count)
{
    QString s;
    for (int i = 0; i < count; ++i) {
        const int idx = d.exponent + i;
        s += (idx >= 0 && idx < d.digits.size()) ? d.digits[idx] : QLatin1Char('0');
    }
    return s;
}

QString group(const QString& digits, QChar separator)
{
    if (separator.isNull())
        return digits;
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

QString fixedText(Decimal d, int decimals, bool thousands, const FormatSettings& fs)
{
    roundToDecimals(d, decimals);
    QString intPart = integerDigits(d);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    QString s = thousands ? group(intPart, fs.thousandSeparator) : intPart;
    if (decimals > 0)
        s += fs.decimalSeparator + fractionDigits(d, decimals);
    if (d.negative && !d.isZero())
        s.prepend(QLatin1Char('-'));
    return s;
}

QString exponentText(int exp, int minDigits, bool alwaysSign)
{
    QString s = QString::number(std::abs(exp));
    while (s.size() < minDigits)
        s.prepend(QLatin1Char('0'));
    if (exp < 0)
        s.prepend(QLatin1Char('-'));
    else if (alwaysSign)
        s.prepend(QLatin1Char('+'));
    return QLatin1Char('E') + s;
}

QString generalText(double value, int precision, int digits, const FormatSettings& fs)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (precision < 1 || precision > 15)
        precision = 15;
    Decimal d = toDecimal(value);
    roundToDigits(d, precision);
    if (d.isZero())
        return QStringLiteral("0");
    QString s;
    if (d.exponent > precision || d.exponent < -3) {
        s = d.digits.left(1);
        if (d.digits.size() > 1)
            s += fs.decimalSeparator + d.digits.mid(1);
        s += exponentText(d.exponent - 1, digits, false);
    } else if (d.exponent <= 0) {
        s = QStringLiteral("0") + fs.decimalSeparator + QString(-d.exponent, QLatin1Char('0')) + d.digits;
    } else {
        s = integerDigits(d);
        if (d.digits.size() > d.exponent)
            s += fs.decimalSeparator + d.digits.mid(d.exponent);
    }
    if (d.negative)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString exponentFormText(double value, int precision, int digits, const FormatSettings& fs)
{
    if (precision < 1 || precision > 15)
        precision = 15;
    Decimal d = toDecimal(value);
    roundToDigits(d, precision);
    QString mant = d.digits;
    while (mant.size() < precision)
        mant += QLatin1Char('0');
    QString s = mant.left(1);
    if (precision > 1)
        s += fs.decimalSeparator + mant.mid(1);
    s += exponentText(d.isZero() ? 0 : d.exponent - 1, digits, true);
    if (d.negative && !d.isZero())
        s.prepend(QLatin1Char('-'));
    return s;
}

double toDouble(const Decimal& d)
{
    if (d.isZero())
        return 0.0;
    const double v = QLocale::c().toDouble(QStringLiteral("0.") + d.digits + QStringLiteral("e") +
                                           QString::number(d.exponent));
    return d.negative ? -v : v;
}

QString currencyText(Decimal d, int digits, const FormatSettings& fs)
{
    roundToDecimals(d, digits);
    const bool negative = d.negative && !d.isZero();
    d.negative = false;
    const QString number = fixedText(d, digits, true, fs);
    const QString& cur = fs.currencyString;
    QString s;
    switch (fs.currencyFormat) {
    case 0:
        s = cur + number;
        break;
    case 1:
        s = number + cur;
        break;
    case 2:
        s = cur + QLatin1Char(' ') + number;
        break;
    default:
        s = number + QLatin1Char(' ') + cur;
        break;
    }
    if (negative) {
        if (fs.negCurrFormat == 5)
            s = QLatin1Char('-') + number + cur;
        else
            s.prepend(QLatin1Char('-'));
    }
    return s;
}

// ---- picture formats ----

struct Picture
{
    QString text;
    int minInt = 0;  // '0' placeholders before the decimal point
    int minFrac = 0; // '0' placeholders after it
    int maxFrac = 0; // all placeholders after it
    bool thousands = false;
    bool hasPoint = false;
    bool scientific = false;
    bool expSign = false; // "E+": sign always shown
    int expDigits = 0;
    bool anyDigit = false;
};

QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    sections << cur;
    return sections;
}

Picture analyse(const QString& section)
{
    Picture p;
    p.text = section;
    QChar quote;
    bool afterPoint = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (p.scientific) {
            continue;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            p.anyDigit = true;
            if (afterPoint) {
                ++p.maxFrac;
                if (c == QLatin1Char('0'))
                    p.minFrac = p.maxFrac;
            } else if (c == QLatin1Char('0')) {
                ++p.minInt;
            }
        } else if (c == QLatin1Char('.')) {
            if (!afterPoint)
                p.hasPoint = afterPoint = true;
        } else if (c == QLatin1Char(',')) {
            if (!afterPoint)
                p.thousands = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                   (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            p.scientific = true;
            p.expSign = section[i + 1] == QLatin1Char('+');
            int j = i + 2;
            while (j < section.size() && section[j] == QLatin1Char('0')) {
                ++p.expDigits;
                ++j;
            }
        }
    }
    return p;
}

// Writes the number into the picture: literal text stays where it is, the integer digits appear at the
// first placeholder, the decimal separator at the point (only when fraction digits follow), the fraction
// digits at their placeholders.
QString render(const Picture& p, const QString& intText, const QString& fracText, const QString& expText,
               const FormatSettings& fs)
{
    QString out;
    QChar quote;
    bool intDone = false;
    bool afterPoint = false;
    int fracIndex = 0;
    const QString& s = p.text;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!afterPoint) {
                if (!intDone) {
                    out += intText;
                    intDone = true;
                }
            } else {
                if (fracIndex < fracText.size())
                    out += fracText[fracIndex];
                ++fracIndex;
            }
        } else if (c == QLatin1Char('.') && !afterPoint) {
            if (!intDone) {
                out += intText;
                intDone = true;
            }
            afterPoint = true;
            if (!fracText.isEmpty())
                out += fs.decimalSeparator;
        } else if (c == QLatin1Char(',') && !afterPoint) {
            // grouping is already in intText
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && p.scientific && i + 1 < s.size() &&
                   (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-'))) {
            out += expText;
            i += 1;
            while (i + 1 < s.size() && s[i + 1] == QLatin1Char('0'))
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString formatSection(const Picture& p, Decimal d, const FormatSettings& fs)
{
    QString intText, fracText, expText;
    if (p.scientific) {
        const int intDigits = std::max(1, p.minInt);
        int exp = 0;
        if (!d.isZero()) {
            exp = d.exponent - intDigits;
            d.exponent = intDigits;
            roundToDecimals(d, p.maxFrac);
            if (d.exponent > intDigits) { // 9.99 -> 10.0: shift once more
                exp += d.exponent - intDigits;
                d.exponent = intDigits;
            }
        }
        intText = integerDigits(d);
        if (intText.size() < intDigits)
            intText = QString(intDigits - intText.size(), QLatin1Char('0')) + intText;
        fracText = fractionDigits(d, p.maxFrac);
        while (fracText.size() > p.minFrac && fracText.endsWith(QLatin1Char('0')))
            fracText.chop(1);
        expText = exponentText(exp, p.expDigits, p.expSign);
    } else {
        intText = integerDigits(d);
        while (intText.size() < p.minInt)
            intText.prepend(QLatin1Char('0'));
        if (p.thousands)
            intText = group(intText, fs.thousandSeparator);
        fracText = fractionDigits(d, p.maxFrac);
        while (fracText.size() > p.minFrac && fracText.endsWith(QLatin1Char('0')))
            fracText.chop(1);
    }
    return render(p, intText, fracText, expText, fs);
}

bool parseDigits(const QString& s, int& pos, QString& out)
{
    const int start = pos;
    while (pos < s.size() && s[pos] >= QLatin1Char('0') && s[pos] <= QLatin1Char('9'))
        out += s[pos++];
    return pos > start;
}

} // namespace

QString formatFloat(const QString& format, double value)
{
    return formatFloat(format, value, formats());
}

namespace {

// A format's sections and pictures, read once: reports format every amount of every line with one of
// a few formats.
struct ParsedFormat
{
    int sectionCount = 0;
    Picture positive, negative, zero;
    bool hasNegative = false, hasZero = false;
};

const ParsedFormat& parsedFormat(const QString& format)
{
    thread_local QHash<QString, ParsedFormat> cache;
    auto it = cache.constFind(format);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= 256)
        cache.clear();
    const QStringList sections = splitSections(format);
    ParsedFormat f;
    f.sectionCount = int(sections.size());
    f.positive = analyse(sections[0]);
    f.hasNegative = sections.size() > 1 && !sections[1].isEmpty();
    if (f.hasNegative)
        f.negative = analyse(sections[1]);
    f.hasZero = sections.size() > 2 && !sections[2].isEmpty();
    if (f.hasZero)
        f.zero = analyse(sections[2]);
    return *cache.insert(format, f);
}

// The value rounded half away from zero to the given decimals as the decimal the slow path would
// reach, when the binary value is clearly off the half (the 15 significant digits and the binary
// value then round alike); false when the slow path must decide.
bool roundedDecimal(double value, int decimals, Decimal& d)
{
    static const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        return false;
    const double p = std::fabs(value) * powers[decimals];
    if (!(p < 1e15))
        return false;
    const double k = std::floor(p);
    const double frac = p - k;
    if (std::fabs(frac - 0.5) <= 1e-9 + p * 2e-14)
        return false;
    const qint64 n = qint64(frac > 0.5 ? k + 1 : k);
    d = Decimal();
    d.negative = std::signbit(value);
    if (n == 0)
        return true;
    d.digits = QString::number(n);
    d.exponent = int(d.digits.size()) - decimals;
    trimZeros(d);
    return true;
}

} // namespace

QString formatFloat(const QString& format, double value, const FormatSettings& fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return generalText(value, 15, 0, fs);
    const ParsedFormat& f = parsedFormat(format);
    const Picture& positive = f.positive;
    if (!positive.anyDigit && !positive.scientific && f.sectionCount == 1)
        return render(positive, QString(), QString(), QString(), fs); // a picture of literal text only

    const bool negative = std::signbit(value);
    const bool hasNegative = negative && f.hasNegative;
    const Picture& p = hasNegative ? f.negative : positive;
    Decimal d;
    if (p.scientific || !roundedDecimal(value, p.maxFrac, d)) {
        d = toDecimal(value);
        if (!d.isZero() && d.exponent > 18)
            return generalText(value, 15, 0, fs);
        // Round with the picture that would be used, then pick the section by the rounded value.
        if (!p.scientific)
            roundToDecimals(d, p.maxFrac);
    }
    if (d.isZero() && f.hasZero)
        return formatSection(f.zero, Decimal(), fs);
    d.negative = false;
    QString text = formatSection(p, d, fs);
    if (negative && !hasNegative && !d.isZero())
        text.prepend(QLatin1Char('-'));
    return text;
}

double roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    decimals = std::clamp(decimals, 0, 18);
    // Fast path: when the product is clearly off the half, the decimal text and the binary value
    // round the same way. k / 10^n is then the double nearest to the decimal result, as parsing gives.
    static const double powers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals <= 9) {
        const double m = powers[decimals];
        const double p = std::fabs(value) * m;
        if (p < 1e15) {
            const double k = std::floor(p);
            const double frac = p - k;
            if (std::fabs(frac - 0.5) > 1e-9 + p * 2e-14) {
                const double r = (frac > 0.5 ? k + 1 : k) / m;
                return r == 0 ? 0.0 : (value < 0 ? -r : r);
            }
        }
    }
    Decimal d = toDecimal(value);
    roundToDecimals(d, decimals);
    return toDouble(d);
}

QString floatToStr(double value)
{
    return floatToStr(value, formats());
}
QString floatToStr(double value, const FormatSettings& fs)
{
    return generalText(value, 15, 0, fs);
}

QString floatToStrF(double value, FloatFormat format, int precision, int digits)
{
    return floatToStrF(value, format, precision, digits, formats());
}

QString floatToStrF(double value, FloatFormat format, int precision, int digits, const FormatSettings& fs)
{
    if (!std::isfinite(value))
        return generalText(value, precision, 0, fs);
    digits = std::clamp(digits, 0, 18);
    switch (format) {
    case FloatFormat::General:
        return generalText(value, precision, digits, fs);
    case FloatFormat::Exponent:
        return exponentFormText(value, precision, digits, fs);
    case FloatFormat::Fixed:
    case FloatFormat::Number:
    case FloatFormat::Currency: {
        Decimal d = toDecimal(value);
        if (precision < 1 || precision > 18)
            precision = 18;
        if (d.exponent > precision)
            return generalText(value, precision, 0, fs);
        roundToDigits(d, std::min<int>(precision, 15));
        if (format == FloatFormat::Currency)
            return currencyText(d, digits, fs);
        return fixedText(d, digits, format == FloatFormat::Number, fs);
    }
    }
    return QString();
}

QString currToStr(double value)
{
    return currencyText(toDecimal(value), formats().currencyDecimals, formats());
}

QString currToStrF(double value, FloatFormat format, int digits)
{
    return floatToStrF(value, format, 18, digits, formats());
}

// ---- parsing ----

namespace {
bool readFloatText(const QString& text, double& value, const FormatSettings& fs, bool exponent);
} // namespace

bool tryStrToFloat(const QString& text, double& value)
{
    return tryStrToFloat(text, value, formats());
}

bool tryStrToFloat(const QString& text, double& value, const FormatSettings& fs)
{
    return readFloatText(text, value, fs, true);
}

bool tryReadTypedNumber(const QString& text, double& value)
{
    return readFloatText(text, value, formats(), false);
}

namespace {

bool readFloatText(const QString& text, double& value, const FormatSettings& fs, bool exponent)
{
    // People type amounts as they see them: "1847,35", "1847.35", "1 847,35" (a blank, a non-breaking
    // or a narrow blank between thousands). The other of ',' and '.' counts as the decimal mark unless the
    // settings group thousands with it; groups after the first have three digits.
    const auto grouping = [&fs](QChar z) {
        return z == QLatin1Char(' ') || z == QChar(0x00A0) || z == QChar(0x202F) || z == fs.thousandSeparator;
    };
    const auto decimalMark = [&fs, &grouping](QChar z) {
        if (z == fs.decimalSeparator)
            return true;
        return (z == QLatin1Char(',') || z == QLatin1Char('.')) && !grouping(z);
    };
    int from = 0, to = int(text.size());
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    const QString s = text.mid(from, to - from);
    int pos = 0;
    QString c;
    if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
        c += s[pos++];
    const int first = int(c.size());
    bool digits = parseDigits(s, pos, c);
    if (digits && c.size() - first <= 3) {
        const auto digit = [&s](int i) { return s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); };
        while (pos + 1 < s.size() && grouping(s[pos]) && digit(pos + 1)) {
            int p = pos + 1;
            QString grupa;
            parseDigits(s, p, grupa);
            if (grupa.size() != 3)
                return false;
            c += grupa;
            pos = p;
        }
    }
    if (pos < s.size() && decimalMark(s[pos])) {
        ++pos;
        c += QLatin1Char('.');
        digits = parseDigits(s, pos, c) || digits;
    }
    if (!digits)
        return false;
    if (exponent && pos < s.size() && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
        ++pos;
        c += QLatin1Char('e');
        if (pos < s.size() && (s[pos] == QLatin1Char('-') || s[pos] == QLatin1Char('+')))
            c += s[pos++];
        if (!parseDigits(s, pos, c))
            return false;
    }
    if (pos != s.size())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

double strToFloat(const QString& text)
{
    return strToFloat(text, formats());
}

double strToFloat(const QString& text, const FormatSettings& fs)
{
    double v = 0;
    if (!tryStrToFloat(text, v, fs))
        throw EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(text));
    return v;
}

double strToFloatDef(const QString& text, double defaultValue)
{
    double v = 0;
    return tryStrToFloat(text, v) ? v : defaultValue;
}

bool tryStrToCurr(const QString& text, double& value)
{
    double v = 0;
    if (!tryStrToFloat(text, v))
        return false;
    Decimal d = toDecimal(v);
    roundToDecimals(d, 4);
    value = toDouble(d);
    return true;
}

double strToCurr(const QString& text)
{
    double v = 0;
    if (!tryStrToCurr(text, v))
        throw EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(text));
    return v;
}

bool tryStrToInt64(const QString& text, qint64& value)
{
    int pos = 0;
    while (pos < text.size() && text[pos] == QLatin1Char(' '))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == QLatin1Char('-') || text[pos] == QLatin1Char('+')))
        negative = text[pos++] == QLatin1Char('-');
    int base = 10;
    if (pos < text.size() && text[pos] == QLatin1Char('$')) {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == QLatin1Char('0') &&
               (text[pos + 1] == QLatin1Char('x') || text[pos + 1] == QLatin1Char('X'))) {
        base = 16;
        pos += 2;
    }
    // Blanks after the number are allowed like those before it.
    qsizetype end = text.size();
    while (end > pos && text[end - 1] == QLatin1Char(' '))
        --end;
    const QString digits = text.mid(pos, end - pos);
    if (digits.isEmpty())
        return false;
    for (QChar c : digits) {
        const bool ok = base == 10 ? (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                                   : (c.isDigit() ||
                                      (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
        if (!ok || c.unicode() > 127)
            return false;
    }
    bool ok = false;
    const quint64 magnitude = digits.toULongLong(&ok, base);
    if (!ok)
        return false;
    if (base == 16) {
        // Hexadecimal fills the bits as it stands, as a 64-bit pattern.
        value = negative ? -qint64(magnitude) : qint64(magnitude);
        return true;
    }
    if (negative) {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return false;
        value = qint64(0 - magnitude);
    } else {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()))
            return false;
        value = qint64(magnitude);
    }
    return true;
}

qint64 strToInt64(const QString& text)
{
    qint64 v = 0;
    if (!tryStrToInt64(text, v))
        throw EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(text));
    return v;
}

bool tryStrToInt(const QString& text, int& value)
{
    qint64 v = 0;
    if (!tryStrToInt64(text, v))
        return false;
    const bool hex =
        text.contains(QLatin1Char('$')) || text.contains(QLatin1String("0x"), Qt::CaseInsensitive);
    if (hex) {
        // At most 32 bits of pattern: "$FFFFFFFF" is -1, while "$FFFFFFFFFFFFFFFF" (a 64-bit pattern
        // that reads back as -1 too) is out of range.
        QString d = text.trimmed();
        d = d.mid(d.indexOf(d.contains(QLatin1Char('$')) ? QStringLiteral("$") : QStringLiteral("x"), 0,
                            Qt::CaseInsensitive) +
                  1);
        while (d.startsWith(QLatin1Char('0')))
            d.remove(0, 1);
        if (d.size() > 8)
            return false;
        if (v >= 0 && v <= 0xFFFFFFFFLL) {
            value = int(quint32(v));
            return true;
        }
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

int strToInt(const QString& text)
{
    int v = 0;
    if (!tryStrToInt(text, v))
        throw EConvertError(QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(text));
    return v;
}

int strToIntDef(const QString& text, int defaultValue)
{
    int v = 0;
    return tryStrToInt(text, v) ? v : defaultValue;
}

// ---- dates ----

QString formatDateTime(const QString& format, const QDate& value)
{
    return formatDateTime(format, QDateTime(value, QTime(0, 0)), formats());
}

QString formatDateTime(const QString& format, const QDateTime& value)
{
    return formatDateTime(format, value, formats());
}

QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    const QDate date = value.date();
    const QTime time = value.time();
    const QString f = format.isEmpty() ? QStringLiteral("c") : format;

    // With an am/pm marker the hours are 12-hour ones.
    const QString lower = f.toLower();
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p")) ||
                        lower.contains(QLatin1String("ampm"));

    QString out;
    bool lastWasHour = false;
    auto pad = [](int v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); };
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar u = c.toUpper();
        int n = 1;
        while (i + n < f.size() && f[i + n].toUpper() == u)
            ++n;
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = int(f.indexOf(c, i + 1));
            out += f.mid(i + 1, (end < 0 ? f.size() : end) - i - 1);
            i = end < 0 ? int(f.size()) : end + 1;
            continue;
        }
        bool isHour = false;
        switch (u.unicode()) {
        case 'D':
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += pad(date.day(), 2);
            else if (n == 3)
                out += fs.shortDayNames.value(date.dayOfWeek() % 7);
            else if (n == 4)
                out += fs.longDayNames.value(date.dayOfWeek() % 7);
            else if (n == 5)
                out += formatDateTime(fs.shortDateFormat, value, fs);
            else
                out += formatDateTime(fs.longDateFormat, value, fs);
            i += n;
            break;
        case 'M':
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += pad(date.month(), 2);
            else if (n == 3)
                out += fs.shortMonthNames.value(date.month() - 1);
            else
                out += fs.longMonthNames.value(date.month() - 1);
            i += n;
            break;
        case 'Y':
            out += n <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            i += n;
            break;
        case 'H': {
            int h = time.hour();
            if (twelve) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n == 1 ? QString::number(h) : pad(h, 2);
            i += std::min(n, 2);
            isHour = true;
            break;
        }
        case 'N':
            out += n == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            i += std::min(n, 2);
            break;
        case 'S':
            out += n == 1 ? QString::number(time.second()) : pad(time.second(), 2);
            i += std::min(n, 2);
            break;
        case 'Z':
            out += n >= 3 ? pad(time.msec(), 3) : QString::number(time.msec());
            i += n >= 3 ? 3 : 1;
            break;
        case 'T':
            out += formatDateTime(n == 1 ? fs.shortTimeFormat : fs.longTimeFormat, value, fs);
            i += std::min(n, 2);
            break;
        case 'C':
            out += formatDateTime(fs.shortDateFormat, value, fs);
            if (time != QTime(0, 0))
                out += QLatin1Char(' ') + formatDateTime(fs.longTimeFormat, value, fs);
            i += 1;
            break;
        case 'A':
            if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
                const QString t = time.hour() < 12 ? f.mid(i, 2) : f.mid(i + 3, 2);
                out += t;
                i += 5;
            } else if (f.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
                out += time.hour() < 12 ? f.mid(i, 1) : f.mid(i + 2, 1);
                i += 3;
            } else if (f.mid(i, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0) {
                out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 4;
            } else {
                out += c;
                i += 1;
            }
            break;
        case '/':
            out += fs.dateSeparator;
            i += 1;
            break;
        case ':':
            out += fs.timeSeparator;
            i += 1;
            continue; // minutes may still follow "h:"
        default:
            out += c;
            i += 1;
            if (c == QLatin1Char(' ') || c == QLatin1Char('.'))
                continue; // "h.mm" still means minutes
            break;
        }
        lastWasHour = isHour;
    }
    return out;
}

QString dateToStr(const QDate& date)
{
    return formatDateTime(formats().shortDateFormat, date);
}

QString dateTimeToStr(const QDateTime& v)
{
    return formatDateTime(QStringLiteral("c"), v);
}

bool tryStrToDate(const QString& text, QDate& value)
{
    return tryStrToDate(text, value, formats());
}

bool tryStrToDate(const QString& text, QDate& value, const FormatSettings& fs)
{
    // Order of day, month and year from the short date format.
    const QString f = fs.shortDateFormat.toLower();
    const int yPos = int(f.indexOf(QLatin1Char('y')));
    const int mPos = int(f.indexOf(QLatin1Char('m')));
    const int dPos = int(f.indexOf(QLatin1Char('d')));
    enum Order { YMD, MDY, DMY } order = DMY;
    if (yPos >= 0 && yPos < mPos && yPos < dPos)
        order = YMD;
    else if (mPos >= 0 && mPos < dPos)
        order = MDY;

    QList<int> numbers;
    QList<int> widths;
    int pos = 0;
    const QString s = text;
    auto skipBlanks = [&] {
        while (pos < s.size() && s[pos] == QLatin1Char(' '))
            ++pos;
    };
    for (int part = 0; part < 3; ++part) {
        skipBlanks();
        if (part > 0) {
            if (pos >= s.size())
                break;
            if (s[pos] != fs.dateSeparator)
                return false;
            ++pos;
            skipBlanks();
        }
        QString digits;
        if (!parseDigits(s, pos, digits) || digits.size() > 4)
            return false;
        numbers << digits.toInt();
        widths << int(digits.size());
    }
    skipBlanks();
    if (pos != s.size() || numbers.size() < 2)
        return false;

    int y = 0, m = 0, d = 0, yWidth = 4;
    const QDate today = QDate::currentDate();
    if (numbers.size() == 2) {
        y = today.year();
        if (order == DMY) {
            d = numbers[0];
            m = numbers[1];
        } else {
            m = numbers[0];
            d = numbers[1];
        }
    } else if (order == YMD) {
        y = numbers[0];
        yWidth = widths[0];
        m = numbers[1];
        d = numbers[2];
    } else if (order == MDY) {
        m = numbers[0];
        d = numbers[1];
        y = numbers[2];
        yWidth = widths[2];
    } else {
        d = numbers[0];
        m = numbers[1];
        y = numbers[2];
        yWidth = widths[2];
    }
    if (yWidth <= 2 && y < 100) {
        // A two-digit year lies within 50 years either side of now.
        const int pivot = today.year() - 50;
        y += (pivot / 100) * 100;
        if (y < pivot)
            y += 100;
    }
    const QDate result(y, m, d);
    if (!result.isValid() || y < 1)
        return false;
    value = result;
    return true;
}

QDate strToDate(const QString& text)
{
    return strToDate(text, formats());
}

QDate strToDate(const QString& text, const FormatSettings& fs)
{
    QDate d;
    if (!tryStrToDate(text, d, fs))
        throw EConvertError(QStringLiteral("„%1” nie jest poprawną datą.").arg(text));
    return d;
}

QDate strToDateDef(const QString& text, const QDate& defaultValue)
{
    QDate d;
    return tryStrToDate(text, d) ? d : defaultValue;
}

namespace {

int windowedYear(int y)
{
    // A two-digit year lies within 50 years either side of now.
    const int pivot = QDate::currentDate().year() - 50;
    y += (pivot / 100) * 100;
    if (y < pivot)
        y += 100;
    return y;
}

TypedDate typedDate(int y, int m, int d, QDate& value)
{
    const QDate result(y, m, d);
    if (!result.isValid() || y < 1900 || y > 9999)
        return TypedDate::Impossible;
    value = result;
    return TypedDate::Date;
}

} // namespace

TypedDate readTypedDate(const QString& text, bool yearFirst, QDate& value)
{
    const QString s = text.trimmed();
    QStringList groups;
    QChar mark; // the first separator other than a blank
    int i = 0;
    while (i < s.size()) {
        if (s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            int j = i;
            while (j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'))
                ++j;
            groups << s.mid(i, j - i);
            i = j;
            continue;
        }
        // One separator between groups, with blanks around it or blanks alone.
        if (groups.isEmpty())
            return TypedDate::NotADate;
        int marks = 0;
        while (i < s.size() && !(s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))) {
            const QChar z = s[i];
            if (z == QLatin1Char('.') || z == QLatin1Char('-') || z == QLatin1Char('/')) {
                if (++marks > 1)
                    return TypedDate::NotADate;
                if (mark.isNull())
                    mark = z;
            } else if (!z.isSpace()) {
                return TypedDate::NotADate;
            }
            ++i;
        }
        if (i == s.size())
            return TypedDate::NotADate; // a separator at the end: still being typed
    }
    if (groups.size() == 1 && groups[0].size() == 8) {
        const QString g = groups[0];
        QDate dmy, ymd;
        const bool czyDmy =
            typedDate(g.mid(4, 4).toInt(), g.mid(2, 2).toInt(), g.left(2).toInt(), dmy) == TypedDate::Date;
        const bool czyYmd =
            typedDate(g.left(4).toInt(), g.mid(4, 2).toInt(), g.mid(6, 2).toInt(), ymd) == TypedDate::Date;
        if (czyDmy == czyYmd)
            return czyDmy ? TypedDate::NotADate : TypedDate::Impossible;
        value = czyDmy ? dmy : ymd;
        return TypedDate::Date;
    }
    if (groups.size() != 3)
        return TypedDate::NotADate;
    for (const QString& g : groups)
        if (g.size() > 4)
            return TypedDate::NotADate;
    int y = 0, m = groups[1].toInt(), d = 0;
    int yWidth = 0;
    const bool ymd = groups[0].size() > 2 || (groups[2].size() <= 2 && mark != QLatin1Char('.') && yearFirst);
    if (ymd) {
        y = groups[0].toInt();
        yWidth = int(groups[0].size());
        d = groups[2].toInt();
    } else {
        d = groups[0].toInt();
        y = groups[2].toInt();
        yWidth = int(groups[2].size());
    }
    if (ymd ? groups[2].size() > 2 : groups[0].size() > 2)
        return TypedDate::NotADate;
    if (groups[1].size() > 2 || yWidth == 3 || yWidth == 1)
        return TypedDate::NotADate;
    if (yWidth == 2)
        y = windowedYear(y);
    return typedDate(y, m, d, value);
}

} // namespace k7
