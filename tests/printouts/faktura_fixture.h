#pragma once

// A main window on fresh databases holding one seller, one buyer and a three-line invoice (23 %, 8 % and
// "zw.") typed into the "Wystaw" tab, ready to print; PDF output goes into the test's folder.

#include "editor/TabWystaw.h"
#include "shell/test_mainform_support.h"
#include "support/Zakladki.h"

#include "data/DB_Engine_FireBird.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Table.h"
#include "platform/report/Report.h"
#include "platform/system/Printers.h"
#include "printouts/DrukDokumentu.h"
#include "printouts/QR_Faktura_VAT.h"
#include "printouts/RejestrWydrukow.h"
#include "shell/TabAdministracja.h"
#include "support/RunProgram.h"
#include "support/Zakladki.h"

#include <QProcess>
#include <QRadioButton>

namespace wydruktest {

// Text of a PDF file, as a customer's reader would extract it.
inline QString tekstPdf(const QString& plik)
{
    return k7test::pdfText(plik);
}

inline QString uruchom(const QString& program, const QStringList& argumenty)
{
    return k7test::runProgram(program, argumenty);
}

class Faktura : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        oknotest::kopiujBazy(folder);
        if (HasFatalFailure())
            return;
        if (sztuczneDrukarki)
            k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")},
                                                QStringLiteral("Biuro"));
        okno = std::make_unique<oknotest::Okno>();
        okno->pokaz();
        o = okno->okno;
        ASSERT_NE(o->Engine, nullptr);
        db = o->Engine->DB;
        db->execSql(QStringLiteral(
            "INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, TELEFON, BANK, NR_RKU1, "
            "NR_RKU2, "
            "NR_RKU3, ID_NUMERACJI) VALUES ('FIRMA', 'Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.', 'ul. "
            "Łąkowa 7', "
            "'30-001', 'Kraków', '677-000-11-22', '12 345 67 89', 'Bank Śląski', '12', '10500000', "
            "'1000009031214452', 1)"));
        db->execSql(QStringLiteral(
            "INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP) VALUES ('KLIENT', 'Zakład "
            "Ślusarski Gęś i Syn', 'ul. Długa 1', '31-147', 'Kraków', '525-111-22-33')"));
        for (k7::db::Table* t : {e()->Sprzedawcy, e()->Kontrahenci})
            t->refresh();

        Zakladka<TTabWystaw>(*o).CB_Sprzedawcy->setEditText(QStringLiteral("FIRMA"));
        Zakladka<TTabWystaw>(*o).CB_Kontrahenci->setEditText(QStringLiteral("KLIENT"));
        rodzaj("faktura VAT");
        Zakladka<TTabWystaw>(*o).checkProforma->setChecked(false);
        Zakladka<TTabWystaw>(*o).checkDuplikat->setChecked(false);
        Zakladka<TTabWystaw>(*o).checkCzysc->setChecked(false);
        Zakladka<TTabWystaw>(*o).checkOrgKopia->setChecked(true);
        Zakladka<TTabWystaw>(*o).ED_NrFaktury->setText(QStringLiteral("12/03/2024"));
        Zakladka<TTabWystaw>(*o).DateTimePicker1->setDate(QDate(2024, 3, 5));
        Zakladka<TTabWystaw>(*o).DateTimePicker2->setDate(QDate(2024, 3, 19));
        Zakladka<TTabWystaw>(*o).DateTimePicker3->setDate(QDate(2024, 3, 4));
        Zakladka<TTabWystaw>(*o).CB_TerminPl->setEditText(QStringLiteral("14 dni"));
        Zakladka<TTabWystaw>(*o).CB_FormaPl->setEditText(QStringLiteral("przelewem"));
        Zakladka<TTabWystaw>(*o).ED_MiejscWyst->setText(QStringLiteral("Kraków"));
        Zakladka<TTabWystaw>(*o).ED_Uwagi->setText(
            QStringLiteral("Dostawa do magazynu Pana O'Briena, wjazd od ul. Źródlanej"));
        Zakladka<TTabWystaw>(*o).ED_Tekst->setText(QStringLiteral("Dziękujemy"));
        Zakladka<TTabWystaw>(*o).ED_ImieNazwS->setText(QStringLiteral("Anna Żak"));
        Zakladka<TTabWystaw>(*o).ED_ImieNazwK->setText(QStringLiteral("Jan Gęsiorek"));
        Zakladka<TTabAdministracja>(*o).checkLogo->setChecked(true);
        linie({{"Śruba M8 ocynkowana", 100, 0.5, "23"},
               {"Książka „Łódź i okolice”", 2, 45, "8"},
               {"Usługa szkoleniowa", 1, 300, "zw."}});
        boxes->clear();
    }
    void TearDown() override
    {
        okno.reset();
        k7::Printers::setFakeSystemPrinters(std::nullopt);
        k7::report::Report::setJobHook(nullptr);
        k7::report::Report::setPreviewHook(nullptr);
    }

    TForm_Engine_FireBird* e() const { return o->Engine; }
    // The window's printout forms.
    TRejestrWydrukow& wydruki() const { return TRejestrWydrukow::Okna(*o); }
    void rodzaj(const char* tekst)
    {
        Zakladka<TTabWystaw>(*o).CB_Rodzaj->setCurrentIndex(
            Zakladka<TTabWystaw>(*o).CB_Rodzaj->findText(QString::fromUtf8(tekst)));
        ASSERT_EQ(Zakladka<TTabWystaw>(*o).CB_Rodzaj->currentText(), QString::fromUtf8(tekst));
    }

    struct Linia
    {
        const char* nazwa;
        double ilosc, cena;
        const char* vat;
        const char* pkwiu = "";
        int rabat = 0;
    };
    // Lines typed into the working table and added up as the editor does it.
    void linie(const std::vector<Linia>& l)
    {
        k7::db::Table& p = *e()->pozycje;
        if (!p.isActive())
            p.open();
        p.emptyTable();
        int lp = 0;
        for (const Linia& x : l) {
            p.append();
            p.fieldByName(QStringLiteral("LP"))->setAsInteger(++lp);
            p.fieldByName(QStringLiteral("NAZWA"))->setAsString(QString::fromUtf8(x.nazwa));
            p.fieldByName(QStringLiteral("ILOSC"))->setAsFloat(x.ilosc);
            p.fieldByName(QStringLiteral("JM"))->setAsString(QStringLiteral("szt."));
            p.fieldByName(QStringLiteral("VAT"))->setAsString(QString::fromUtf8(x.vat));
            p.fieldByName(QStringLiteral("NETTO_JEDN"))->setAsFloat(x.cena);
            p.fieldByName(QStringLiteral("PKWIU"))->setAsString(QString::fromUtf8(x.pkwiu));
            p.fieldByName(QStringLiteral("RABATPR"))->setAsInteger(x.rabat);
            p.post();
        }
        Zakladka<TTabWystaw>(*o).Wylicz();
    }

    // Prints in PDF mode into the folder; the path of the file written.
    QString pdf(const QString& nazwa = QStringLiteral("faktura.pdf"))
    {
        Zakladka<TTabAdministracja>(*o).ComboBox1->setCurrentIndex(
            Zakladka<TTabAdministracja>(*o).ComboBox1->findText(k7::Printers::pdfName()));
        const QString plik = folder.filePath(nazwa);
        boxes->answerPath(plik);
        DrukujDokumentEdytora(*o, 2);
        return plik;
    }

    const k7::report::Document& strony() const { return wydruki().FakturaVat().QuickRep1.document(); }

    // Off: the system's own printers (a test's private CUPS daemon).
    bool sztuczneDrukarki = true;
    k7test::ScriptedMessages boxes;
    std::unique_ptr<oknotest::Okno> okno;
    TForm_MainFaktury* o = nullptr;
    k7::db::Connection* db = nullptr;
};

} // namespace wydruktest
