#pragma once

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace k7 {

// The process-wide number and date formats. Every number text and date text of the program is
// written and read through these values; the main window sets its separators once at creation,
// the editor changes the currency string and the administration tab the currency decimals.
struct FormatSettings
{
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char(' ');
    QChar dateSeparator = QLatin1Char('-');
    QString shortDateFormat = QStringLiteral("yyyy-mm-dd");
    QString longDateFormat = QStringLiteral("d mmmm yyyy");
    QChar timeSeparator = QLatin1Char(':');
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString currencyString = QStringLiteral("zł");
    int currencyDecimals = 2;
    // Placement of the currency string: 0 "zł1", 1 "1zł", 2 "zł 1", 3 "1 zł".
    int currencyFormat = 3;
    // Negative amounts: 5 "-1zł", 8 "-1 zł" (only the forms with a leading minus are supported;
    // any other value is read as 8).
    int negCurrFormat = 8;
    QStringList shortMonthNames; // 12 names, January first
    QStringList longMonthNames;
    QStringList shortDayNames; // 7 names, Sunday first
    QStringList longDayNames;

    FormatSettings();
};

// The one settings object of the process.
FormatSettings& formats();

// Puts every value back to the program's start values (Polish names, "," and " ", "yyyy-mm-dd", "zł").
void resetFormats();

// ---- numbers ----

enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

// Picture formatting as in "#,##0.00", "#0.0000", "0", "#,##0.####", "0.00;-0.00;zero":
// '0' a digit always shown, '#' a digit shown when significant, '.' the place of the decimal
// separator, ',' anywhere before it turns on thousand grouping, "E+"/"E-" exponent, quoted text
// copied; up to three sections for positive, negative and zero values. The value is rounded half
// away from zero on its decimal text, so 2.675 with "0.00" gives "2,68".
QString formatFloat(const QString& format, double value);
QString formatFloat(const QString& format, double value, const FormatSettings& fs);

// Rounds to the given number of decimals (0..18), half away from zero, on the value's decimal text of
// 15 significant digits: 1.005 gives 1.01, 2.675 gives 2.68, -2.5 gives -3 at 0 decimals.
double roundHalfAway(double value, int decimals);

// General format with 15 significant digits: "12,5", "0,1", "1E20".
QString floatToStr(double value);
QString floatToStr(double value, const FormatSettings& fs);

// precision: significant digits (General, Exponent); digits: decimals (Fixed, Number, Currency).
QString floatToStrF(double value, FloatFormat format, int precision, int digits);
QString floatToStrF(double value, FloatFormat format, int precision, int digits, const FormatSettings& fs);

// Currency format with the currency string and currencyDecimals: "1 234,56 zł".
QString currToStr(double value);
QString currToStrF(double value, FloatFormat format, int digits);

// Optional sign, digits, at most one decimal mark, optional exponent; blanks around the text are allowed.
// The decimal mark is the settings' separator or the other of ',' and '.' (unless thousands are grouped
// with it); the whole part may group thousands by blanks (ordinary, non-breaking, narrow) or the
// settings' thousand separator, every group after the first of three digits: "1847,35", "1847.35",
// "1 847,35" are one number. Throws EConvertError "'x' is not a valid floating point value".
double strToFloat(const QString& text);
double strToFloat(const QString& text, const FormatSettings& fs);
bool tryStrToFloat(const QString& text, double& value);
bool tryStrToFloat(const QString& text, double& value, const FormatSettings& fs);
double strToFloatDef(const QString& text, double defaultValue);

// A number a person typed into a box (an amount, a rate, a quantity): the one reader of every typed number.
// Accepted: blanks around; one leading "+" or "-"; digits whose whole part may group thousands by a
// blank, a non-breaking blank (U+00A0), a narrow non-breaking blank (U+202F) or the settings' thousand
// separator, every group after the first of three digits; one decimal mark, "," or "." (the one that
// does not group thousands). "1847,35", "1847.35", "1 847,35", "+5", "-0,5" and ",5" read. Refused:
// exponents ("1e3"), a second decimal mark ("1,2,5"), "1.847,35", letters anywhere ("12a", "12 zł"),
// and the empty text. Texts written by the program itself (settings, files) are read by strToFloat.
bool tryReadTypedNumber(const QString& text, double& value);

// A money amount: like strToFloat, rounded to four decimals.
double strToCurr(const QString& text);
bool tryStrToCurr(const QString& text, double& value);

// Decimal with optional sign, or hexadecimal after "$" or "0x"; blanks around are allowed; 32-bit range.
// Throws EConvertError "'x' is not a valid integer value".
int strToInt(const QString& text);
bool tryStrToInt(const QString& text, int& value);
int strToIntDef(const QString& text, int defaultValue);
qint64 strToInt64(const QString& text);
bool tryStrToInt64(const QString& text, qint64& value);

// ---- dates ----

// Tokens: d dd ddd dddd, m mm mmm mmmm (month; minutes right after h/hh), yy yyyy (y and yyy too),
// h hh, n nn, s ss, z zzz, ddddd (short date), dddddd (long date), t tt, am/pm, ampm, "/" (date
// separator), ":" (time separator), quoted text copied. Names come from the settings.
QString formatDateTime(const QString& format, const QDateTime& value);
QString formatDateTime(const QString& format, const QDate& value);
QString formatDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs);

QString dateToStr(const QDate& date);      // short date format
QString dateTimeToStr(const QDateTime& v); // short date, and the long time when the time is not midnight

// Reads a date in the order of the short date format (here year, month, day) with the date separator;
// two numbers are month and day (day and month for day-first formats) of this year; a two-digit year is taken
// in the window of 50 years around now. Throws EConvertError
// "'x' is not a valid date".
QDate strToDate(const QString& text);
QDate strToDate(const QString& text, const FormatSettings& fs);
bool tryStrToDate(const QString& text, QDate& value);
bool tryStrToDate(const QString& text, QDate& value, const FormatSettings& fs);
QDate strToDateDef(const QString& text, const QDate& defaultValue);

// A date a person typed: day, month and year with or without separators, as Polish users write them.
// Three groups of digits between ".", "-", "/" or blanks: a four-digit first group is the year (year,
// month, day: "2026-11-18"); otherwise the day comes first ("18.11.2026", "18-11-2026", "18/11/26"),
// except that two-digit years after "-" or "/" follow yearFirst (the order of the box the text is typed
// into: "26-11-18" in a year-first box). Eight digits without separators are day, month, year or year,
// month, day, whichever is a date ("18112026", "20261118"; never both for years from 1900). A two-digit
// year lies within 50 years of now. Years run from 1900 to 9999.
enum class TypedDate {
    Date,       // value holds the date
    NotADate,   // not the shape of a whole date (a part of one, letters, a fourth group)
    Impossible, // the shape of a date that does not exist: "31.02.2020", "2020-02-31", "18.13.2026"
};
TypedDate readTypedDate(const QString& text, bool yearFirst, QDate& value);

} // namespace k7
