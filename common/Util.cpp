// Failure reporting, the error log, rounding and number texts.

#include "common/Util.h"

#include "platform/dataset/EngineFailure.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QSaveFile>
#include <QStringEncoder>

#include <new>
#include <stdexcept>

namespace {

const QString kDashes = QString(44, QLatin1Char('-'));

QString exceptionMessage(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const k7::Exception*>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

// The class name without namespaces, as the program's forms are known by.
QString className(const QObject* o)
{
    QString name = QString::fromLatin1(o->metaObject()->className());
    const int colons = int(name.lastIndexOf(QLatin1String("::")));
    return colons < 0 ? name : name.mid(colons + 2);
}

// A file without any write permission bit counts as read-only, also for a user whom the file system
// would let through: the log must not overwrite a file someone has protected.
bool readOnlyFile(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists())
        return false;
    // Mode bits only: the "user" flags say what this process may do, which for root is everything.
    const auto write = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(fi.permissions() & write);
}

void showBox(const QString& text)
{
    try {
        k7::messageBox(QStringLiteral("Obsługa wyjątków programu"), text, k7::MessageIcon::Warning,
                       k7::MessageButton::Ok);
    } catch (...) {
        // The reporter never fails its caller.
    }
}

void writeRecord(const QString& origin, const QString& message)
{
    try {
        const QDateTime now = QDateTime::currentDateTime();
        const QString path = KatalogProgramu() + QLatin1String(PlikLogu);
        if (readOnlyFile(path))
            return;
        // Written beside and renamed over the old record: a kill or a full disk never leaves half of one.
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return;
        const QString crlf = QStringLiteral("\r\n");
        const QString record = kDashes + crlf + QStringLiteral("DATE/TIME: ") + ZnacznikCzasu(now) + crlf +
                               QStringLiteral(" From: ") + origin + crlf + QStringLiteral("MESSAGE: ") +
                               message + crlf + QStringLiteral("VersionStamp: ") + WersjaProgramu() + crlf +
                               kDashes + crlf + crlf;
        QStringEncoder encoder("windows-1250");
        f.write(encoder(record));
        f.commit();
    } catch (...) {
        // Nothing of the log's own failures reaches the caller.
    }
}

} // namespace

QString ZnacznikCzasu(const QDateTime& czas)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = czas.date();
    const QTime t = czas.time();
    return QString::asprintf("%s %s %02d %02d:%02d:%02d %04d", days[d.dayOfWeek() - 1], months[d.month() - 1],
                             d.day(), t.hour(), t.minute(), t.second(), d.year());
}

QString KomunikatDlaUzytkownika(const QString& tekstWyjatku)
{
    try {
        if (const std::exception_ptr blad = k7::exceptionFromLog(tekstWyjatku))
            std::rethrow_exception(blad);
    } catch (const std::exception& e) {
        return k7::failureText(e);
    }
    return tekstWyjatku;
}

QString OpisBledu(const std::exception& e)
{
    return k7::failureText(e);
}

QString TekstWyjatku(const std::exception& e)
{
    return k7::exceptionClassName(e) + QLatin1Char(':') + exceptionMessage(e);
}

void ObslugaWyjatku(const QObject* sender, const QString& origin, const std::exception& e, bool pokaz)
{
    QString klasa;
    try {
        if (sender)
            klasa = className(sender);
    } catch (...) {
    }
    ObslugaWyjatku(klasa, origin, e, pokaz);
}

namespace {

void Zglos(const QString& klasaNadawcy, const QString& origin, const std::exception& e, bool pokaz,
           const QString& naglowekOkna)
{
    QString naglowek, opis;
    try {
        if (!klasaNadawcy.isEmpty())
            naglowek = klasaNadawcy + QStringLiteral("::") + origin;
        opis = TekstWyjatku(e);
    } catch (...) {
    }
    // The box speaks to the user in Polish; which handler failed, and the failure's own text, are for
    // whoever reads the log.
    if (pokaz && !k7::isSilent(e))
        k7::db::tellEngineFailureOnce(k7::db::engineFailureOf(e), [&] {
            showBox(naglowekOkna.isEmpty() ? k7::failureText(e)
                                           : naglowekOkna + QLatin1Char('\n') + k7::failureText(e));
        });
    writeRecord(naglowek, opis);
}

} // namespace

void ObslugaWyjatku(const QString& klasaNadawcy, const QString& origin, const std::exception& e, bool pokaz)
{
    Zglos(klasaNadawcy, origin, e, pokaz, QString());
}

void ObslugaWyjatkuZNaglowkiem(const QObject* sender, const QString& origin, const std::exception& e,
                               const QString& naglowek)
{
    QString klasa;
    try {
        if (sender)
            klasa = className(sender);
    } catch (...) {
    }
    Zglos(klasa, origin, e, true, naglowek);
}

namespace {

// The box of a caught failure shown by a log writer: failureText, never for an abort, once for the same
// engine failure while one event is handled.
void PokazBlad(const std::exception& e)
{
    if (!k7::isSilent(e))
        k7::db::tellEngineFailureOnce(k7::db::engineFailureOf(e), [&] { showBox(k7::failureText(e)); });
}

} // namespace

void ZapiszLog(const QString& origin, const QString& message, bool pokaz)
{
    if (pokaz) {
        // A logged failure is told as the failure itself would be.
        try {
            if (const std::exception_ptr blad = k7::exceptionFromLog(message))
                std::rethrow_exception(blad);
            k7::db::tellEngineFailureOnce(k7::db::EngineFailure::None, [&] { showBox(message); });
        } catch (const std::exception& e) {
            PokazBlad(e);
        } catch (...) {
        }
    }
    writeRecord(origin, message);
}

void ZapiszLog(const QString& origin, const std::exception& e, bool pokaz)
{
    QString opis;
    try {
        opis = TekstWyjatku(e);
    } catch (...) {
    }
    if (pokaz)
        PokazBlad(e);
    writeRecord(origin, opis);
}

// ---- numbers ----

double Zaokraglij(double wartosc, unsigned int n)
{
    // The decimal the user sees decides, not its binary neighbour: 1.005 rounds to 1.01.
    return k7::roundHalfAway(wartosc, n <= 9 ? int(n) : 2);
}

QString FormatKwoty(int miejsca)
{
    static const char* const formaty[] = {"#0", "#0.0", "#0.00", "#0.000"};
    return QString::fromLatin1(miejsca >= 0 && miejsca <= 3 ? formaty[miejsca] : "#0.0000");
}

QString LiczbaNaTekst(double wartosc, int n)
{
    const QString s = k7::floatToStrF(wartosc, k7::FloatFormat::Number, 18, 8);
    int sep = int(s.indexOf(QLatin1Char(',')));
    if (sep < 0)
        sep = int(s.indexOf(QLatin1Char('.')));
    if (sep < 0)
        return s;
    const int keep = sep + 1 + n; // the text up to and including the n-th decimal
    const QChar dropped = keep < s.size() ? s[keep] : QLatin1Char('0');
    if (dropped <= QLatin1Char('4')) {
        QString cut = s.left(keep);
        // What is cut off must not leave a minus before a zero: -0.001 shows as 0,00.
        if (cut.startsWith(QLatin1Char('-')) && TekstNaLiczbe(cut) == 0)
            cut.remove(0, 1);
        return cut;
    }
    double v = TekstNaLiczbe(s.left(keep));
    double unit = 1;
    for (int i = 0; i < n; ++i)
        unit *= 0.1;
    v = v < 0 ? v - unit : v + unit;
    return k7::floatToStrF(v, k7::FloatFormat::Number, 18, n);
}

bool CzyLiczba(const QString& tekst)
{
    if (tekst.isEmpty() || tekst == QLatin1String("0"))
        return false;
    const QChar sep = k7::formats().decimalSeparator;
    for (int i = int(tekst.size()) - 1; i >= 0; --i) {
        const QChar c = tekst[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != sep)
            return false;
    }
    return true;
}

bool CzyPusty(const QString& tekst)
{
    for (QChar c : tekst)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

double TekstNaLiczbe(const QString& tekst)
{
    QString s;
    for (QChar c : tekst) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') ||
            c == QLatin1Char('-'))
            s += c;
        else if (c == QLatin1Char('.'))
            s += QLatin1Char(',');
    }
    double v = 0;
    if (k7::tryStrToFloat(s, v))
        return v;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    if (k7::tryStrToFloat(s, v))
        return v;
    return 0;
}

int TekstNaCalkowita(const QString& tekst)
{
    QString s;
    for (QChar c : tekst)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            s += c;
    // Only decimal digits are left, so no hexadecimal reading can start.
    return k7::strToIntDef(s, 0);
}
