#pragma once

// The main window on fresh databases holding a seller, two buyers and stored invoices with their lines,
// the "Faktury" tab showing the basic list; the supplementary documents open on its selected invoice.

#include "register/TabFaktury.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "data/PoleceniaDokumentow.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"
#include "platform/system/Formats.h"
#include "platform/system/Printers.h"
#include "support/RunProgram.h"

#include <QDir>
#include <QProcess>

namespace dokumenty {

// Text of a PDF file, as its reader would extract it.
inline QString tekstPdf(const QString& plik)
{
    return k7test::pdfText(plik);
}

// The first page of a PDF as a PNG under docs/ when K7_DOCS is set (the README's pictures).
inline void obrazDoDokumentacji(const QString& pdf, const char* nazwa)
{
    if (!qEnvironmentVariableIsSet("K7_DOCS"))
        return;
    const QString cel = qEnvironmentVariable("K7_DOCS") + QLatin1Char('/') + QLatin1String(nazwa);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, cel});
    p.waitForFinished(60000);
}

// A picture of a dialog as it stands, into the folder of K7_ZRZUTY when set (looked at by hand).
inline void zrzutOkna(QWidget* okno, const char* nazwa)
{
    if (!qEnvironmentVariableIsSet("K7_ZRZUTY"))
        return;
    okno->grab().save(qEnvironmentVariable("K7_ZRZUTY") + QLatin1Char('/') + QLatin1String(nazwa));
}

class Dokumenty : public oknotest::PokazaneOkno
{
protected:
    void SetUp() override
    {
        PokazaneOkno::SetUp();
        if (HasFatalFailure())
            return;
        k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")}, QStringLiteral("Biuro"));
        db = okno->Engine->DB;
        exec("UPDATE NUMERACJE SET FORMAT = '#N/#MM/#YYYY', NR_KP = 1");
        exec("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, BANK, NR_RKU1, NR_RKU2, "
             "NR_RKU3, ID_NUMERACJI) VALUES ('FIRMA', 'Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.', "
             "'ul. Łąkowa 7', '30-001', 'Kraków', '677-000-11-22', 'Bank Śląski', '12', '10500000', "
             "'1000009031214452', (SELECT FIRST 1 ID_NUMERACJI FROM NUMERACJE))");
        exec("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, USUNIETY) VALUES "
             "('KLIENT', 'Zakład Ślusarski Gęś i Syn', 'ul. Długa 1', '31-147', 'Kraków', '525-111-22-33', "
             "0)");
        exec(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, NAZWISKO, ULICA, KOD, MIEJSCOWOSC, NIP, USUNIETY) VALUES "
            "('O''Brien', '', 'Seán O''Brien', '', '00-950', 'Warszawa', '', 0)");
        faktura("1/06/2024", "KLIENT", "2024-06-01", "2024-06-10", 1000, "zł");
        faktura("2/06/2024", "KLIENT", "2024-06-11", "2024-06-25", 500, "zł");
        faktura("O'3/06/2024", "O'Brien", "2024-06-12", "2024-06-26", 150, "EUR");
        linia("1/06/2024", 1, "Śruba M8 ocynkowana", 100);
        linia("1/06/2024", 2, "Książka „Łódź i okolice”", 2);
        linia("1/06/2024", 3, "Wkręt 4x40", 250);
        for (k7::db::Table* t : {e()->Numeracje, e()->Sprzedawcy, e()->Kontrahenci, e()->Faktury})
            if (t->isActive())
                t->refresh();
        okno->PageControl1->setCurrentIndex(1);
        Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(0);
        if (okno->AktPodzakladka != 0)
            Zakladka<TTabFaktury>(*okno).pgcFakturyChange(Zakladka<TTabFaktury>(*okno).pgcFaktury);
        boxes->clear();
    }
    void TearDown() override
    {
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
        k7::Printers::setFakeSystemPrinters(std::nullopt);
    }

    TForm_Engine_FireBird* e() const { return okno->Engine; }
    void exec(const char* sql, const QVariantMap& p = {}) { db->execSql(QString::fromUtf8(sql), p); }
    // The document `nr` deleted by another workstation: a connection of its own, so that this desk does not
    // know it deleted it. (A template: a form's own family enum may stand beside the documents' one.)
    template <class R>
    void usunNaInnymStanowisku(R rodzina, const QString& nr)
    {
        k7::db::Connection inny(db->database(), db->userName(), db->password());
        inny.open();
        UsunZapisaneDokumenty(inny, rodzina, {{nr, std::nullopt}});
    }
    QVariant val(const char* sql, const QVariantMap& p = {})
    {
        return db->selectValue(QString::fromUtf8(sql), p);
    }

    void faktura(const char* nr, const char* kontrahent, const char* data, const char* termin, double brutto,
                 const char* waluta)
    {
        exec(
            "INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, NETTO, WARTOSCVAT, "
            "BRUTTO, "
            "DATA_WYST, DATA_PL, DATA_SP, TERMIN_PL, FORMA_PL, ZAPLACONA, WPLACONO, POZOSTALO, WALUTA, KURS, "
            "LICZOD, RABAT, MIES_SP, MIEJSCE_WYST) VALUES (:NR, 'FIRMA', :K, 0, :N, :V, :B, :D, :T, :D, "
            "'14 dni', 'przelewem', 1, 0, :B, :WAL, 1, 'netto', 0, 0, 'Kraków')",
            {{"NR", QString::fromUtf8(nr)},
             {"K", QString::fromUtf8(kontrahent)},
             {"N", brutto / 1.23},
             {"V", brutto - brutto / 1.23},
             {"B", brutto},
             {"D", QDate::fromString(data, Qt::ISODate)},
             {"T", QDate::fromString(termin, Qt::ISODate)},
             {"WAL", QString::fromUtf8(waluta)}});
    }
    void linia(const char* nr, int lp, const char* nazwa, double ilosc)
    {
        exec("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, VAT, JM, NETTO, NETTO_JEDN, KWOTAVAT, "
             "BRUTTO, WYDANO) VALUES (:NR, :LP, :NAZWA, :I, '23', 'szt.', 1, 1, 0.23, 1.23, 0)",
             {{"NR", QString::fromUtf8(nr)}, {"LP", lp}, {"NAZWA", QString::fromUtf8(nazwa)}, {"I", ilosc}});
    }

    // The list and the invoice table after rows were written behind their back.
    void odswiez()
    {
        e()->Faktury->refresh();
        e()->L_Faktury->refresh();
    }
    // Moves the basic list to the invoice, as a click on its row does.
    void wybierz(const char* nr)
    {
        ASSERT_TRUE(e()->L_Faktury->isActive());
        ASSERT_TRUE(e()->L_Faktury->locate(QStringLiteral("NR_FAKTURY"), QString::fromUtf8(nr))) << nr;
        ASSERT_EQ(e()->Faktury->fieldByName(QStringLiteral("NR_FAKTURY"))->asString(), QString::fromUtf8(nr));
    }
    // Selects the rows of the basic list, as ctrl-clicks do.
    void zaznacz(std::initializer_list<const char*> numery)
    {
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
        for (const char* nr : numery) {
            wybierz(nr);
            Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->setCurrentRowSelected(true);
        }
    }

    k7::db::Connection* db = nullptr;
};

} // namespace dokumenty
