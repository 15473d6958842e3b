// The two imports of the reference data: contractors from another program's database file, and an invoice
// from a text file.

#include "reference/TabKartoteki.h"
#include "shell/MainFaktury.h"

#include "common/Util.h"
#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Exception.h"
#include "platform/system/Formats.h"
#include "platform/widgets/MessageService.h"
#include "reference/Kartoteki.h"
#include "shell/IEdytorDokumentu.h"

#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <QStringDecoder>

#include <algorithm>
#include <vector>

using k7::db::LocateOption;

// Reads all contractors of the chosen database first, then inserts those whose IDENT the own
// database lacks. A contractor already known is skipped, not updated. An error while reading ends
// the method before anything is written or any control is changed.
void TTabKartoteki::btnImportClick(QObject*)
{
    const QString plik = k7::MessageService::instance().openFileName(
        QStringLiteral("Wybierz plik z bazą danych \"Trevanto.fdb\""), QString(),
        QStringLiteral("Firebird DB (*.fdb)"));
    if (plik.isEmpty())
        return;
    // A local file needs no password in the embedded engine; a server file takes the credentials the user
    // gave the connection dialog. None is built in.
    k7::db::Connection zrodlo(plik, m_okno.Engine->DB->userName(), m_okno.Engine->DB->password());
    // Declared after the connection it reads from, so it is also destroyed before it.
    k7::db::Query Q(&zrodlo);
    // This one list feeds the source query, the column list of the INSERT and its parameters, so a
    // column added here reaches all three. NR is left out because the contractors get new numbers
    // in this database.
    static const char* const kopiowane[] = {"IDENT", "NAZWISKO", "FIRMA",   "ULICA",   "MIEJSCOWOSC",
                                            "KOD",   "TELEFON",  "FAKS",    "EMAIL",   "NIP",
                                            "REGON", "BANK",     "NR_RKU1", "NR_RKU2", "NR_RKU3"};
    try {
        zrodlo.open();
        QStringList nazwy;
        for (const char* k : kopiowane)
            nazwy << QLatin1String(k);
        Q.setSql(kartoteki::ZapytanieZrodlaKontrahentow(zrodlo, nazwy));
        Q.open();
        // All the rows are brought in now, since recordCount() below sets the gauge's maximum.
        Q.fetchAll();
    } catch (const std::exception& e) {
        k7::messageBox(QStringLiteral("Obsługa wyjątków programu"),
                       QStringLiteral("Błąd podczas połączenia z bazą danych: ") + plik + QLatin1Char('\n') +
                           OpisBledu(e),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(&m_okno, QStringLiteral("btnImportClick()"), e, false);
        // The gauge has not been created and the grid is still visible at this point, so closing
        // the source is the only clean-up needed.
        zrodlo.close();
        return;
    }
    k7::db::Connection& db = *m_okno.Engine->DB;
    k7::db::Table& K = *m_okno.Engine->Kontrahenci;
    // The gauge of the administration tab is not seen here: the status bar shows the progress.
    auto* postep = new QProgressBar(m_okno.StatusBar);
    m_okno.StatusBar->addWidget(postep, 1);
    postep->setMaximum(Q.recordCount());
    // Hidden for the length of the loop; koniec() shows it again on success and on failure alike.
    DBGrid_Kontrahenci->hide();
    // An unposted edit or insert in the contractors table is dropped, so that the refresh() at the
    // end meets a table in browse state.
    if (K.isActive() && K.state() != k7::db::DataSetState::Browse)
        K.cancel();
    // Shared by the normal end and the catch block. The query is closed before its connection, and
    // postep is deleted here, so neither may be used after the call.
    auto koniec = [&] {
        Q.close();
        delete postep;
        DBGrid_Kontrahenci->show();
        zrodlo.close();
    };
    try {
        // On an empty table MAX gives NULL, which toInt() turns into 0, so the first contractor
        // gets 1. With a highest number of 57 the next one gets 58.
        int nr = db.selectValue(QStringLiteral("SELECT MAX(NR) FROM KONTRAHENCI")).toInt();
        for (Q.first(); !Q.eof(); Q.next()) {
            const QString ident = Q.fieldByName(QStringLiteral("IDENT"))->asString();
            // No matching row comes back as a null value. The question is asked for each source
            // row in turn, so a second row with the same IDENT finds the one just inserted and is
            // skipped.
            const bool znany =
                !db.selectValue(QStringLiteral("SELECT Ident FROM kontrahenci WHERE Ident = :id"),
                                {{QStringLiteral("id"), ident}})
                     .isNull();
            if (!znany) {
                QVariantMap p;
                QStringList kolumny, wartosci;
                for (const char* k : kopiowane) {
                    // The two lists grow in step, so names and placeholders match by position:
                    // "IDENT, NAZWISKO" goes with ":IDENT, :NAZWISKO".
                    kolumny << QLatin1String(k);
                    wartosci << QLatin1Char(':') + QLatin1String(k);
                    // A column that the source result lacks gives a null field pointer, and an
                    // empty QVariant is bound in its place.
                    k7::db::Field* f = Q.findField(QLatin1String(k));
                    p.insert(QLatin1String(k), f ? f->value() : QVariant());
                }
                // Raised only for a contractor that is inserted, so skipped rows leave no gaps in
                // the numbering.
                p.insert(QStringLiteral("NR"), ++nr);
                // Columns outside the copied list get fixed values: empty texts, a RABAT of 0 and
                // a USUNIETY of 0.
                db.execSql(QStringLiteral(
                               "INSERT INTO KONTRAHENCI (%1, NR, GG, RABAT, UWAGI, KRAJ, NR_REJ, USUNIETY) "
                               "VALUES (%2, :NR, '', 0, '', '', '', 0)")
                               .arg(kolumny.join(QLatin1String(", ")), wartosci.join(QLatin1String(", "))),
                           p);
            }
            // Skipped contractors count too, so the gauge reaches its maximum even when nothing
            // new is found.
            postep->setValue(postep->value() + 1);
        }
        koniec();
    } catch (const std::exception& e) {
        koniec();
        k7::messageBox(QStringLiteral("Obsługa wyjątków programu"),
                       QStringLiteral("Błąd podczas importu bazy danych!\n") + OpisBledu(e),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(&m_okno, QStringLiteral("btnImportClick()"), e, false);
    }
    // Reached after a failed loop as well, because that catch block does not return. The list is
    // closed and opened again so that its query runs anew.
    if (K.isActive())
        K.refresh();
    m_okno.Engine->L_Kontrahenci->close();
    m_okno.Engine->L_Kontrahenci->open();
}

void TTabKartoteki::varnelClick(QObject*)
{
    if (!m_okno.Uslugi().edytor)
        return;
    if (!m_okno.Uslugi().edytor->NowyDokument())
        return;
    // The file's price goes into NETTO_JEDN below, so the document has to count from net amounts.
    m_okno.Uslugi().edytor->UstawLiczOdNetto(true);
    k7::IniFile ini(TForm_MainFaktury::PlikUstawien());
    const QString plik = k7::MessageService::instance().openFileName(
        QStringLiteral("Wybierz plik z fakturą"),
        ini.readString(QStringLiteral("e-varnel"), QStringLiteral("sciezka"), QString()),
        QStringLiteral("Plik tekstowy (*.txt)"));
    if (plik.isEmpty())
        return;
    // Declared outside the try block so that the catch can name the failing line. A numer above 0
    // there means that the reading of items was stopped.
    int numer = 0;
    QString linia;
    try {
        QFile f(plik);
        if (!f.open(QIODevice::ReadOnly))
            throw k7::EInOutError(QStringLiteral("Nie można otworzyć pliku „%1”.").arg(plik));
        QStringDecoder cp1250("windows-1250");
        QString tekst = cp1250.decode(f.readAll());
        // Without this each line of a Windows file would keep a trailing carriage return, which
        // would spoil the NIP search and the last field of an item.
        tekst.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        const QStringList linie = tekst.split(QLatin1Char('\n'));
        k7::db::Table& P = *m_okno.Engine->pozycje;
        if (!P.isActive())
            P.open();
        // The width of the VAT column is the limit for the rate check below; the table is opened
        // first so that its fields can be asked.
        const int dlugoscStawki = P.fieldByName(QStringLiteral("VAT"))->size();

        // Every line is read and checked before any is taken: a file that stops at a line leaves no half
        // of its invoice behind.
        struct Pozycja
        {
            QString nazwa, jm, vat;
            double ilosc, cena;
        };
        std::vector<Pozycja> pozycje;
        for (const QString& l : linie) {
            ++numer;
            linia = l;
            // The three heading lines and blank lines are passed over, but they are counted, so
            // numer stays the line number seen in a text editor.
            if (numer <= 3 || l.isEmpty())
                continue;
            const QStringList pola = kartoteki::PolaLinii(l);
            // An item needs name, quantity, unit, price and VAT rate, in that order. Fields after
            // the fifth are ignored.
            if (pola.size() < 5)
                throw k7::EConvertError(QStringLiteral("Za mało pól w pozycji"));
            // A code cut to the column or that is no rate would be read as a rate of 0.
            const QString blad = kartoteki::BladStawkiVat(pola[0], pola[4], dlugoscStawki);
            if (!blad.isEmpty())
                throw k7::EConvertError(blad);
            // The order differs from the file's: fields 0, 2 and 4 fill the texts nazwa, jm and
            // vat, then fields 1 and 3 are converted to ilosc and cena.
            pozycje.push_back({pola[0], pola[2], pola[4].trimmed(), kartoteki::LiczbaPliku(pola[1]),
                               kartoteki::LiczbaPliku(pola[3])});
        }
        // The whole file has been read, so a later error must not be blamed on a line of it; 0
        // tells the catch block so.
        numer = 0;
        linia.clear();

        // The bound covers a file shorter than three lines: with two lines only the seller and the
        // contractor are handled.
        for (int i = 0; i < std::min<int>(int(linie.size()), 3); ++i) {
            const QString& l = linie[i];
            if (l.isEmpty())
                continue;
            if (i == 2) {
                m_okno.Uslugi().edytor->UstawZamowienie(l);
                continue;
            }
            k7::db::Table& T = i == 0 ? *m_okno.Engine->Sprzedawcy : *m_okno.Engine->Kontrahenci;
            if (T.locate(QStringLiteral("NIP"), l, LocateOption::PartialKey)) {
                const QString ident = T.fieldByName(QStringLiteral("IDENT"))->asString();
                if (i == 0)
                    m_okno.Uslugi().edytor->ZastosujSprzedawce(ident);
                else
                    m_okno.Uslugi().edytor->ZastosujKontrahenta(ident);
            } else {
                // A party that is not found gives a warning only; the import goes on and the items
                // are still added.
                k7::messageBox(QStringLiteral("Uwaga"),
                               i == 0 ? QStringLiteral("Brak sprzedawcy w bazie")
                                      : QStringLiteral("Brak kontrahenta w bazie"),
                               k7::MessageIcon::Warning, k7::MessageButton::Ok);
            }
        }
        for (const Pozycja& p : pozycje) {
            // Taken before append(), while the new row is not yet there: with no rows the item
            // gets 1, the next one 2.
            const int lp = P.recordCount() + 1;
            P.append();
            P.fieldByName(QStringLiteral("LP"))->setAsInteger(lp);
            P.fieldByName(QStringLiteral("NAZWA"))->setAsString(p.nazwa);
            P.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(p.ilosc);
            P.fieldByName(QStringLiteral("JM"))->setAsString(p.jm);
            P.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(p.cena);
            P.fieldByName(QStringLiteral("VAT"))->setAsString(p.vat);
            P.post();
        }
        // Only the folder is remembered, as the start of the next file choice, and only after the
        // items are posted: "C:/faktury/maj.txt" is kept as "C:/faktury/".
        ini.writeString(QStringLiteral("e-varnel"), QStringLiteral("sciezka"),
                        QFileInfo(plik).absolutePath() + QLatin1Char('/'));
        m_okno.Uslugi().edytor->PotwierdzPozycje();
    } catch (const std::exception& e) {
        k7::db::Table& P = *m_okno.Engine->pozycje;
        // A row appended but not posted when the error came is withdrawn; rows posted before it
        // stay in the table.
        if (P.isActive() && P.state() != k7::db::DataSetState::Browse)
            P.cancel();
        m_okno.Uslugi().edytor->PotwierdzPozycje();
        // A line that does not read stops the import before anything is taken; a later failure (the
        // table's) is told without a line of the file.
        const QString gdzie =
            numer > 0 ? QStringLiteral("Import faktury został przerwany w wierszu %1 pliku:\n%2\n\n")
                            .arg(numer)
                            .arg(linia)
                      : QStringLiteral("Import faktury został przerwany.\n\n");
        k7::messageBox(QStringLiteral("Uwaga"),
                       gdzie + OpisBledu(e) +
                           (numer > 0 ? QStringLiteral("\n\nNie zaimportowano żadnej pozycji pliku.") : QString()),
                       k7::MessageIcon::Warning, k7::MessageButton::Ok);
        ObslugaWyjatku(&m_okno, QStringLiteral("varnelClick()"), e, false);
    }
}
