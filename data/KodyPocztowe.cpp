/*
 * Loads a postal-code list from raw bytes into the KODY table, all within one transaction. The
 * text is decoded once and split into lines, and each line is then skipped, reported, counted as a
 * repeat or inserted. A set of code-and-town pairs, filled from the table and extended with each
 * insert, decides what is new. A malformed line only adds a message and the load goes on, while an
 * exception discards the rows and the counts together.
 */
#include "data/KodyPocztowe.h"

#include "data/DB_Engine_FireBird.h"
#include "data/ZapytanieSql.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/EngineFailure.h"
#include "platform/dataset/TransactionGuard.h"
#include "platform/system/Exception.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace {

// The column's width (SchematBazyKodow).
constexpr int DlugoscMiejscowosci = 100;

// The encoding is chosen for the whole text: one invalid UTF-8 sequence anywhere has all of it
// decoded again as Windows-1250.
QString Odczytaj(const QByteArray& tekst)
{
    // Stateless makes a sequence cut off at the end of the text count as an error instead of being
    // held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(tekst);
    if (utf8.hasError())
        s = QStringDecoder("windows-1250").decode(tekst);
    // trimmed() does not remove a byte order mark, so one left here would defeat both the header
    // test and the code pattern on the first line.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

} // namespace

WynikWczytaniaKodow WczytajKody(k7::db::Connection& kody, const QByteArray& tekst)
{
    static const QRegularExpression wzorKodu(QStringLiteral("^\\d{2}-\\d{3}$"));
    WynikWczytaniaKodow wynik;
    const QStringList linie = Odczytaj(tekst).split(QLatin1Char('\n'));

    // Read committed: a statement waits for another workstation's transaction no longer than the
    // connection's lock timeout, the program's default when the connection has none.
    if (kody.lockTimeout() <= 0)
        kody.setLockTimeout(TForm_Engine_FireBird::CzasBlokadyDomyslny);
    k7::db::TransactionGuard transakcja(kody);
    try {
        // The pairs stored: a list loaded twice, or a newer one over an older, adds only what is new.
        QSet<QString> obecne;
        for (const QVariantList& w :
             WierszeZapytania(kody, QStringLiteral("SELECT KOD, MIEJSCOWOSC FROM KODY"), {}, 2))
            obecne.insert(w[0].toString().trimmed() + QLatin1Char(';') + w[1].toString().trimmed());
        for (int i = 0; i < linie.size(); ++i) {
            // Also drops the carriage return that splitting on line feeds leaves in Windows files.
            const QString linia = linie[i].trimmed();
            if (linia.isEmpty() || (i == 0 && linia.startsWith(QLatin1String("KOD;"), Qt::CaseInsensitive)))
                continue;
            const QStringList pola = linia.split(QLatin1Char(';'));
            // value() gives an empty string for a missing field, so both fields can be read before
            // their number is checked.
            const QString kod = pola.value(0).trimmed();
            const QString miejscowosc = pola.value(1).trimmed();
            QString blad;
            if (pola.size() != 2)
                blad = QStringLiteral("oczekiwano kodu i miejscowości rozdzielonych średnikiem");
            else if (!wzorKodu.match(kod).hasMatch())
                blad = QStringLiteral("„%1” nie jest kodem pocztowym (np. 00-001)").arg(kod);
            else if (miejscowosc.isEmpty())
                blad = QStringLiteral("brak miejscowości");
            else if (miejscowosc.size() > DlugoscMiejscowosci)
                blad = QStringLiteral("nazwa miejscowości dłuższa niż %1 znaków").arg(DlugoscMiejscowosci);
            if (!blad.isEmpty()) {
                // Blank lines and the header count too, so i = 2 is reported as "wiersz 3".
                wynik.bledy << QStringLiteral("wiersz %1: %2").arg(i + 1).arg(blad);
                continue;
            }
            if (obecne.contains(kod + QLatin1Char(';') + miejscowosc)) {
                ++wynik.pominiete;
                continue;
            }
            kody.execSql(QStringLiteral("INSERT INTO KODY (KOD, MIEJSCOWOSC) VALUES (:KOD, :MIEJSCOWOSC)"),
                         {{QStringLiteral("KOD"), kod}, {QStringLiteral("MIEJSCOWOSC"), miejscowosc}});
            // Makes a later repeat in the same list count as pominiete.
            obecne.insert(kod + QLatin1Char(';') + miejscowosc);
            ++wynik.dodane;
        }
        transakcja.commit();
    } catch (const std::exception& e) {
        // The guard rolls the list back: nothing of it is stored.
        if (k7::db::isLockTimeout(e))
            throw k7::Exception(
                QStringLiteral(
                    "Inne stanowisko zapisuje w tej chwili kody pocztowe i nie zakończyło zapisu w "
                    "ciągu %1 s. Lista nie została wczytana; spróbuj ponownie za chwilę.")
                    .arg(kody.lockTimeout()));
        throw;
    }
    return wynik;
}
