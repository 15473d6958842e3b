// Payment demands on a real database: the interest of one invoice as the dialog works it out, the list
// of one contractor's invoices with the interest of each row and the total in words, what is still due
// after cash receipts and corrections (the same amounts under the register's list), the refusals, and
// the output on the chosen printer, in the preview and as a PDF.

#include "documents/dokumenty_fixture.h"
#include "register/TabFaktury.h"
#include "support/Zakladki.h"

#include "data/Dokument.h"
#include "data/PoleceniaDokumentow.h"
#include "documents/Kasa.h"
#include "documents/PokojNotIKopert.h"
#include "documents/Wezwanie.h"
#include "documents/WezwanieDruk.h"
#include "platform/report/PreviewWindow.h"
#include "platform/system/Formats.h"
#include "shell/TabAdministracja.h"
#include "support/Zakladki.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>

namespace {

class Wezwanie : public dokumenty::Dokumenty
{
protected:
    void SetUp() override
    {
        Dokumenty::SetUp();
        if (HasFatalFailure())
            return;
        k7::report::Report::setJobHook([this](const k7::report::PrintedJob& job) {
            drukarki << job.printerName;
            return true;
        });
        k7::report::Report::setPreviewHook([this](k7::report::PreviewWindow& w) {
            ++podglady;
            if (qEnvironmentVariableIsSet("K7_DOCS") && !zrzut.isEmpty()) {
                w.resize(900, 1000);
                w.grab().save(qEnvironmentVariable("K7_DOCS") + QLatin1Char('/') + zrzut);
            }
        });
    }

    // The register's "Wezwanie do zapłaty" on the selected invoice, without the modal run.
    std::unique_ptr<TDlg_Wezwanie> otworz()
    {
        PrzygotujWezwanie(*e());
        auto d = std::make_unique<TDlg_Wezwanie>(*okno, okno);
        d->show();
        otwarty = d.get();
        return d;
    }
    static void stawka(TDlg_Wezwanie& d, const char* tekst)
    {
        d.ED_Odsetki->selectAll();
        QTest::keyClick(d.ED_Odsetki, Qt::Key_Backspace);
        QTest::keyClicks(d.ED_Odsetki, QString::fromUtf8(tekst));
    }
    QString strona(const char* element) const
    {
        return otwarty->Raport().QRLWezw2.document().text(QLatin1String(element));
    }
    QStringList wiersze(const char* element) const
    {
        QStringList w;
        for (const k7::report::PageItem* i :
             otwarty->Raport().QRLWezw2.document().page(1).itemsOf(QLatin1String(element)))
            w << i->text;
        return w;
    }
    // A stored corrective invoice of the invoice, its gross difference as the corrections editor saves it.
    void korekta(const char* nr, const char* faktura, double brutto)
    {
        exec("INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, DATA_PL, FORMA_PL, NETTO, "
             "WARTOSCVAT, BRUTTO, PRZYCZ_KOR) VALUES (:NR, :F, '2024-06-20', '2024-06-27', 'przelewem', :N, "
             ":V, :B, 'Rabat za opóźnienie dostawy')",
             {{"NR", QString::fromUtf8(nr)},
              {"F", QString::fromUtf8(faktura)},
              {"N", brutto / 1.23},
              {"V", brutto - brutto / 1.23},
              {"B", brutto}});
    }

    TDlg_Wezwanie* otwarty = nullptr; // the dialog otworz() made last
    QStringList drukarki;
    int podglady = 0;
    QString zrzut;
};

TEST_F(Wezwanie, OneInvoiceInterestFollowsTheRateAndTheDates)
{
    wybierz("1/06/2024");
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    auto d = otworz();
    EXPECT_EQ(d->DBText1->text(), QStringLiteral("Zakład Ślusarski Gęś i Syn"));
    EXPECT_EQ(d->DBText3->text(), QStringLiteral("1/06/2024"));
    EXPECT_EQ(d->DataOd->date(), QDate(2024, 6, 11));
    EXPECT_EQ(d->DataPlatnosci->date(), QDate::currentDate().addDays(14));
    EXPECT_FALSE(d->PanelKwot->isHidden());

    d->checkLiczyc->click();
    d->DataDo->setDate(QDate(2024, 7, 10));
    stawka(*d, "10");
    // Due 10 June, to 10 July: 30 days of delay, as the list form counts them.
    EXPECT_EQ(d->ED_IleDni->text(), QStringLiteral("30"));
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("8,22"));
    dokumenty::zrzutOkna(d.get(), "wezwanie-dialog.png");
    d->DataOd->setDate(QDate(2024, 6, 10));
    EXPECT_EQ(d->ED_IleDni->text(), QStringLiteral("31"));
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("8,49"));
    // A typed point reads; letters are not cut away; a trailing comma; a cleared box.
    stawka(*d, "7.5");
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("6,37"));
    stawka(*d, "12a");
    EXPECT_EQ(d->ED_Odsetki->text(), QStringLiteral("12a"));
    EXPECT_EQ(d->ED_Kwota->text(), QString()) << "no interest of 12 % shown for \"12a\"";
    stawka(*d, "12,");
    EXPECT_EQ(d->ED_Odsetki->text(), QStringLiteral("12,"));
    stawka(*d, "");
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("0"));
    // Not due yet at the to-date: no days, no interest.
    stawka(*d, "10");
    d->DataDo->setDate(QDate(2024, 6, 1));
    EXPECT_EQ(d->ED_IleDni->text(), QStringLiteral("0"));
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("0"));

    // A rate that does not read is refused by name at the printout, instead of printing the interest of
    // the last one that did.
    stawka(*d, "12a");
    d->btnPodglad->click();
    EXPECT_EQ(podglady, 0);
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Pole \"Odsetki\": \"12a\" nie jest liczbą.\nProszę "
                                                         "wpisać liczbę, na przykład 1847,35.")});
    boxes->clear();
    stawka(*d, "10");

    // The printout of the one-invoice form, a final demand with interest; its dates in the one printed form
    // whatever the system's short date.
    d->DataDo->setDate(QDate(2024, 7, 10));
    d->DataPlatnosci->setDate(QDate(2024, 7, 24));
    d->chbOstateczneWezwanie->setChecked(true);
    zrzut = QStringLiteral("wezwanie-podglad.png");
    k7::formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    d->btnPodglad->click();
    k7::formats().shortDateFormat = QStringLiteral("yyyy-mm-dd");
    EXPECT_EQ(podglady, 1);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    for (const auto& [element, data] :
         {std::pair{"DBDataW", "01.06.2024"}, std::pair{"OdsetkiOd", "10.06.2024"},
          std::pair{"OdsetkiDo", "10.07.2024"}, std::pair{"Termin", "24.07.2024"}})
        EXPECT_EQ(strona(element), QLatin1String(data)) << element;
    EXPECT_EQ(strona("qrlblOstateczne"), QStringLiteral("OSTATECZNE"));
    EXPECT_EQ(strona("QRLabel2"), QStringLiteral("WEZWANIE DO ZAPŁATY"));
    EXPECT_EQ(strona("KwotaOdsetek"), QStringLiteral("8,49 zł"));
    EXPECT_EQ(strona("LiczbaDni"), QStringLiteral("(31 dni)"));
    EXPECT_EQ(strona("OdsetkiWys"), QStringLiteral("10 %"));
    EXPECT_EQ(strona("qrdbtxtPOZOSTALO"), QStringLiteral("1000,00 zł"));
    EXPECT_EQ(strona("qrlblNrRachunkuBankowego"), QStringLiteral("12105000001000009031214452"));
    EXPECT_FALSE(d->Raport().QRLWezw2.document().printed(QStringLiteral("QRLabelSuma")));
    EXPECT_FALSE(d->Raport().QRLWezw2.document().printed(QStringLiteral("qrlblOdsetki")));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
}

TEST_F(Wezwanie, ReceiptsAndCorrectionsAreTakenOffWhatIsDemanded)
{
    // 1 579,14 less a correction of 5,94, then a cash receipt of 1 000,00 through the register's dialog.
    faktura("5/06/2024", "KLIENT", "2024-06-14", "2024-06-28", 1579.14, "zł");
    korekta("1/06/2024/KOR", "5/06/2024", -5.94);
    odswiez();
    TTabFaktury& lista = Zakladka<TTabFaktury>(*okno);
    lista.chkKP->setChecked(true);
    wybierz("1/06/2024");
    wybierz("5/06/2024");
    EXPECT_EQ(lista.edtWplacono->text(), QStringLiteral("0"));
    EXPECT_EQ(lista.edtPozostalo->text(), QStringLiteral("1573,2"));
    {
        auto& pokoj = dynamic_cast<PokojNotIKopert&>(*okno->Uslugi().dokumenty);
        TDlg_Kasa kasa(*okno, pokoj.WydrukKP(), okno);
        kasa.PrzygotujKP();
        EXPECT_EQ(kasa.ED_Wartosc->text(), QStringLiteral("1573,2"));
        QTest::keyClicks(kasa.ED_Wplata, QStringLiteral("1000"));
        kasa.ED_WplataExit();
        kasa.btnZapisz->click();
    }
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(val("SELECT ZAPLACONA FROM FAKTURY WHERE NR_FAKTURY = '5/06/2024'").toInt(), 1);

    // The pane under the list: the receipt counted once, the correction taken off.
    wybierz("1/06/2024");
    wybierz("5/06/2024");
    EXPECT_EQ(lista.edtWplacono->text(), QStringLiteral("1000"));
    EXPECT_EQ(lista.edtPozostalo->text(), QStringLiteral("573,2"));
    lista.chkKP->setChecked(false);
    wybierz("1/06/2024");
    wybierz("5/06/2024");
    EXPECT_EQ(lista.edtWplacono->text(), QStringLiteral("0"));
    EXPECT_EQ(lista.edtPozostalo->text(), QStringLiteral("1573,2"));

    // One invoice: the dialog's amounts, the interest on what is due, the printout's remaining line.
    lista.dbgrdFaktury0->clearSelectedRows();
    auto d = otworz();
    EXPECT_EQ(d->DBText4->text(), QStringLiteral("1000,00"));
    EXPECT_EQ(d->DBText5->text(), QStringLiteral("573,20"));
    EXPECT_FALSE(d->PanelKwot->isHidden());
    d->checkLiczyc->click();
    EXPECT_EQ(d->DataOd->date(), QDate(2024, 6, 29));
    d->DataDo->setDate(QDate(2024, 7, 28));
    stawka(*d, "10");
    // 30 days on 573,20: the row of this invoice in the list form below states the same.
    EXPECT_EQ(d->ED_IleDni->text(), QStringLiteral("30"));
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("4,71"));
    dokumenty::zrzutOkna(d.get(), "wezwanie-dialog-wplata.png");
    zrzut = QStringLiteral("wezwanie-wplata-podglad.png");
    d->btnPodglad->click();
    ASSERT_EQ(podglady, 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(strona("qrdbtxtBRUTTO1"), QStringLiteral("1579,14 zł"));
    EXPECT_TRUE(d->Raport().QRLWezw2.document().printed(QStringLiteral("PozostaloLabel")));
    EXPECT_EQ(strona("qrdbtxtPOZOSTALO"), QStringLiteral("573,20 zł"));
    EXPECT_EQ(strona("KwotaOdsetek"), QStringLiteral("4,71 zł"));
    d.reset();

    // The list, with an invoice a receipt has settled: that one is left out, the others carry what is
    // due on them, their interest runs on it, and so does the total.
    exec("INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) VALUES ('9/06/2024/KP', '1/06/2024', 1000, "
         "'Kraków', '2024-06-05')");
    zaznacz({"1/06/2024", "5/06/2024", "2/06/2024"});
    d = otworz();
    d->checkLiczyc->click();
    d->DataDo->setDate(QDate(2024, 7, 28));
    stawka(*d, "10");
    Zakladka<TTabAdministracja>(*okno).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*okno).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("wezwanie-czesciowe.pdf"));
    boxes->answerPath(plik);
    d->SpeedButton1->click();
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(wiersze("qrdbtxtNR_FAKTURY"), (QStringList{"2/06/2024", "5/06/2024"}));
    EXPECT_EQ(wiersze("qrdbtxtPOZOSTALO1"), (QStringList{"500,00 zł", "573,20 zł"}));
    // 33 days on 500,00 and 30 days on 573,20.
    EXPECT_EQ(wiersze("qrlblOdsetkiNaKwote"), (QStringList{"4,52 zł", "4,71 zł"}));
    EXPECT_EQ(strona("QRLabelSuma"), QStringLiteral("1 082,43 zł"));
    EXPECT_EQ(strona("QRLabel3"), QStringLiteral("jeden tysiąc osiemdziesiąt dwa zł 43/100"));
    const QString t = dokumenty::tekstPdf(plik);
    for (const char* x : {"5/06/2024", "573,20 zł", "4,71 zł", "1 082,43 zł"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.toStdString();
    for (const char* x : {"1/06/2024", "1579,14", "1000,00"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(x))) << x;
    dokumenty::obrazDoDokumentacji(plik, "wezwanie");
}

// The demand's page states the invoice the dialog read, and what is due on it now. Deleted and issued again
// under its number since: refused naming the number, nothing printed. The same invoice with a receipt taken
// meanwhile: refused once, the dialog then shows what is due now with its interest, and the next print
// states that.
TEST_F(Wezwanie, AnInvoiceReissuedOrChangedSinceTheDialogReadItIsNotDemanded)
{
    wybierz("1/06/2024");
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    auto d = otworz();
    d->checkLiczyc->click();
    d->DataDo->setDate(QDate(2024, 7, 10));
    stawka(*d, "10");
    ASSERT_EQ(d->ED_Kwota->text(), QStringLiteral("8,22"));

    exec("INSERT INTO KP (ID, FAKTURA, KWOTA, MIEJSCE, DATA) VALUES ('1/06/2024/KP', '1/06/2024', 400, "
         "'Kraków', '2024-06-05')");
    d->btnDrukuj->click();
    EXPECT_TRUE(drukarki.isEmpty());
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts()[0].toStdString(),
              "Faktura 1/06/2024 została zmieniona po otwarciu okna.\nWezwanie nie zostało wydrukowane. Okno "
              "pokazuje teraz kwoty zapisanej faktury; sprawdź je i wydrukuj wezwanie ponownie.");
    EXPECT_EQ(d->DBText4->text(), QStringLiteral("400,00"));
    EXPECT_EQ(d->DBText5->text(), QStringLiteral("600,00"));
    // 30 days on 600,00.
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("4,93"));
    boxes->clear();
    d->btnPodglad->click();
    ASSERT_EQ(podglady, 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(strona("qrdbtxtBRUTTO1"), QStringLiteral("1000,00 zł"));
    EXPECT_EQ(strona("qrdbtxtPOZOSTALO"), QStringLiteral("600,00 zł"));
    EXPECT_EQ(strona("KwotaOdsetek"), QStringLiteral("4,93 zł"));
    // The same through "Druk PDF".
    Zakladka<TTabAdministracja>(*okno).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*okno).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("wezwanie-zmieniona.pdf"));
    boxes->answerPath(plik);
    d->SpeedButton1->click();
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    const QString t = dokumenty::tekstPdf(plik);
    for (const char* x : {"1/06/2024", "1000,00 zł", "600,00 zł", "4,93 zł"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("8,22"))) << t.toStdString();
    dokumenty::obrazDoDokumentacji(plik, "wezwanie-jedna");

    // Deleted and another invoice issued under the number: 615,00 of another buyer.
    exec("DELETE FROM KP");
    usunNaInnymStanowisku(Rodzina::Faktura, QStringLiteral("1/06/2024"));
    faktura("1/06/2024", "O'Brien", "2024-06-20", "2024-06-30", 615, "zł");
    boxes->clear();
    d->btnDrukuj->click();
    d->btnPodglad->click();
    EXPECT_TRUE(drukarki.isEmpty());
    EXPECT_EQ(podglady, 1);
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(" | ").toStdString();
    for (const QString& t : boxes->texts())
        EXPECT_EQ(t.toStdString(),
                  "Dokument nr 1/06/2024 został usunięty na innym stanowisku, a jego numer ma teraz "
                  "inny dokument.\nNie wydrukowano: wezwanie do zapłaty. Zamknij okno i otwórz je "
                  "ponownie dla właściwego dokumentu.");
}

// The invoice the register stands on is deleted and another issued under its number before the dialog shows:
// the dialog does not adopt the new one; it says so at once and sends nothing out.
TEST_F(Wezwanie, AnInvoiceReissuedBeforeTheDialogShowsIsNotTakenForIt)
{
    wybierz("1/06/2024");
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    PrzygotujWezwanie(*e());
    usunNaInnymStanowisku(Rodzina::Faktura, QStringLiteral("1/06/2024"));
    faktura("1/06/2024", "O'Brien", "2024-06-20", "2024-06-30", 615, "EUR");
    auto d = std::make_unique<TDlg_Wezwanie>(*okno, okno);
    otwarty = d.get();
    d->show();
    const std::string odmowa =
        "Dokument nr 1/06/2024 został usunięty na innym stanowisku, a jego numer ma teraz "
        "inny dokument.\nNie wydrukowano: wezwanie do zapłaty. Zamknij okno i otwórz je "
        "ponownie dla właściwego dokumentu.";
    ASSERT_EQ(boxes->texts().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->texts()[0].toStdString(), odmowa);
    EXPECT_NE(d->DBText5->text(), QStringLiteral("615,00"));
    boxes->clear();
    d->btnDrukuj->click();
    d->btnPodglad->click();
    EXPECT_TRUE(drukarki.isEmpty());
    EXPECT_EQ(podglady, 0);
    ASSERT_EQ(boxes->texts().size(), 2) << boxes->texts().join(" | ").toStdString();
    for (const QString& t : boxes->texts())
        EXPECT_EQ(t.toStdString(), odmowa);
}

TEST_F(Wezwanie, ASettledOrCorrectedAwayInvoiceIsNotDemanded)
{
    exec("UPDATE FAKTURY SET POZOSTALO = 0, WPLACONO = 1000 WHERE NR_FAKTURY = '1/06/2024'");
    korekta("1/06/2024/KOR", "2/06/2024", -500);
    odswiez();
    wybierz("1/06/2024");
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    auto d = otworz();
    EXPECT_TRUE(d->PanelKwot->isHidden());
    d->checkLiczyc->click();
    d->DataOd->setDate(QDate(2024, 6, 10));
    d->DataDo->setDate(QDate(2024, 7, 10));
    stawka(*d, "10");
    EXPECT_EQ(d->ED_Kwota->text(), QStringLiteral("0"));
    d->btnPodglad->click();
    // Both of them, in the list form.
    zaznacz({"1/06/2024", "2/06/2024"});
    d->btnPodglad->click();
    EXPECT_EQ(podglady, 0);
    ASSERT_EQ(boxes->messages().size(), 2) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral("Na fakturze 1/06/2024 nie pozostało nic do zapłaty."));
    EXPECT_EQ(boxes->messages()[1].text,
              QStringLiteral("Na wybranych fakturach nie pozostało nic do zapłaty."));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
}

TEST_F(Wezwanie, ListOfOneContractorsInvoicesWithInterestAndTheTotalInWords)
{
    zaznacz({"2/06/2024", "1/06/2024"});
    auto d = otworz();
    EXPECT_TRUE(d->DataOd->isHidden());
    EXPECT_TRUE(d->ED_Kwota->isHidden());
    EXPECT_TRUE(d->PanelKwot->isHidden());
    EXPECT_FALSE(d->DataDo->isHidden());
    dokumenty::zrzutOkna(d.get(), "wezwanie-dialog-lista.png");
    d->checkLiczyc->click();
    d->DataDo->setDate(QDate(2024, 7, 10));
    stawka(*d, "10");
    zrzut = QStringLiteral("wezwanie-lista-podglad.png");
    k7::formats().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    d->btnPodglad->click();
    k7::formats().shortDateFormat = QStringLiteral("yyyy-mm-dd");
    ASSERT_EQ(podglady, 1) << boxes->texts().join(" | ").toStdString();
    const k7::report::Document& s = d->Raport().QRLWezw2.document();
    // Each row's issue and payment dates and the interest's end in the one printed form.
    EXPECT_EQ(wiersze("qrdbtxtDATA_WYST"), (QStringList{"01.06.2024", "11.06.2024"}));
    EXPECT_EQ(wiersze("qrdbtxtDATA_WYST1"), (QStringList{"10.06.2024", "25.06.2024"}));
    EXPECT_EQ(wiersze("qrlblDoDniaOdsetki").value(0), QStringLiteral("10.07.2024"));
    EXPECT_EQ(s.text(QStringLiteral("QRLabelSuma")), QStringLiteral("1 510,27 zł"));
    EXPECT_EQ(s.text(QStringLiteral("QRLabel3")), QStringLiteral("jeden tysiąc pięćset dziesięć zł 27/100"));
    EXPECT_EQ(s.text(QStringLiteral("qrlblOdsetki")), QStringLiteral("10%"));
    QStringList wiersze;
    for (const k7::report::PageItem* i : s.page(1).itemsOf(QStringLiteral("qrlblOdsetkiNaKwote")))
        wiersze << i->text;
    EXPECT_EQ(wiersze, (QStringList{"8,22 zł", "2,05 zł"}));
    EXPECT_FALSE(s.printed(QStringLiteral("QRBand4")));

    // Print on the "Druk" printer, then again from scratch: each row keeps its own interest.
    Zakladka<TTabAdministracja>(*okno).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*okno).ComboBox2->findText(QStringLiteral("Biuro")));
    d->btnDrukuj->click();
    EXPECT_EQ(drukarki, QStringList{"Biuro"});
    wiersze.clear();
    for (const k7::report::PageItem* i :
         d->Raport().QRLWezw2.document().page(1).itemsOf(QStringLiteral("qrlblOdsetkiNaKwote")))
        wiersze << i->text;
    EXPECT_EQ(wiersze, (QStringList{"8,22 zł", "2,05 zł"}));

    // "Druk PDF" on the PDF entry writes the file chosen.
    Zakladka<TTabAdministracja>(*okno).ComboBox1->setCurrentIndex(
        Zakladka<TTabAdministracja>(*okno).ComboBox1->findText(k7::Printers::pdfName()));
    const QString plik = folder.filePath(QStringLiteral("wezwanie.pdf"));
    boxes->clear();
    boxes->answerPath(plik);
    d->SpeedButton1->click();
    ASSERT_TRUE(QFile::exists(plik)) << boxes->texts().join(" | ").toStdString();
    // Proposed under the demand's contractor and day; the status bar names the file written.
    ASSERT_EQ(boxes->records().size(), 1);
    EXPECT_TRUE(boxes->records()[0].text.endsWith(
        "/Wezwanie do zapłaty KLIENT " + k7::dateToStr(QDate::currentDate()).replace('/', '-') + ".pdf"))
        << boxes->records()[0].text.toStdString();
    EXPECT_EQ(okno->StatusPanel(2), "Zapisano plik: " + plik);
    const QString t = dokumenty::tekstPdf(plik);
    for (const char* x :
         {"WEZWANIE DO ZAPŁATY", "Dłużnik", "Wierzyciel", "Zakład Ślusarski Gęś i Syn",
          "Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.", "Wzywamy Państwa do zapłaty zobowiązań:", "1/06/2024",
          "2/06/2024", "1 510,27 zł", "jeden tysiąc pięćset dziesięć zł 27/100", "Bank Śląski",
          "12105000001000009031214452", "Odsetki naliczono w wysokości",
          "egzekucyjnego, co narazi Państwa na dodatkowe koszty."})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x;
}

TEST_F(Wezwanie, ListRefusalsSayWhatIsWrongAndPrintNothing)
{
    // Two contractors.
    zaznacz({"1/06/2024", "O'3/06/2024"});
    auto d = otworz();
    d->btnPodglad->click();
    // No rate, even with the interest off.
    zaznacz({"1/06/2024", "2/06/2024"});
    stawka(*d, "");
    d->btnPodglad->click();
    // No PDF printer chosen: no paper either.
    stawka(*d, "8");
    Zakladka<TTabAdministracja>(*okno).ComboBox1->setCurrentIndex(-1);
    d->SpeedButton1->click();
    EXPECT_EQ(podglady, 0);
    EXPECT_TRUE(drukarki.isEmpty());
    ASSERT_EQ(boxes->messages().size(), 3) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Wybrano faktury różnych kontrahentów!"));
    EXPECT_TRUE(boxes->messages()[1].text.contains(QStringLiteral("wysokości odsetek")));
    EXPECT_TRUE(boxes->messages()[2].text.contains(QStringLiteral("drukarki PDF")));

    // Currencies differ.
    faktura("O'4/06/2024", "O'Brien", "2024-06-13", "2024-06-27", 80, "zł");
    odswiez();
    zaznacz({"O'3/06/2024", "O'4/06/2024"});
    d->btnPodglad->click();
    EXPECT_EQ(boxes->messages().last().text, QStringLiteral("Wybrano faktury w różnych walutach!"));
    EXPECT_EQ(podglady, 0);
}

// A listed invoice deleted on another desk and another issued under its number after the list was read: the
// demand refuses, naming it, rather than demand the newcomer's amount under the row's date.
TEST_F(Wezwanie, AListWhoseInvoiceNumberWentToAnotherInvoiceIsRefused)
{
    zaznacz({"2/06/2024", "1/06/2024"});
    auto d = otworz();
    {
        k7::db::Connection inny(db->database(), db->userName(), db->password());
        inny.open();
        inny.execSql(
            QStringLiteral("UPDATE FAKTURY SET ID_DOKUMENTU = NEXT VALUE FOR GEN_ID_DOKUMENTU, BRUTTO = "
                           "615 WHERE NR_FAKTURY = '2/06/2024'"));
    }
    d->btnPodglad->click();
    EXPECT_EQ(podglady, 0);
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->messages()[0].text,
              QStringLiteral(
                  "Dokument nr 2/06/2024 został usunięty na innym stanowisku, a jego numer ma teraz inny "
                  "dokument.\nNie wydrukowano: wezwanie do zapłaty. Zamknij okno i otwórz je ponownie dla "
                  "właściwego dokumentu."));
}

TEST_F(Wezwanie, NumbersWithApostrophesAreListedAsTheyStand)
{
    faktura("O'4/06/2024", "O'Brien", "2024-06-13", "2024-06-27", 80, "EUR");
    odswiez();
    zaznacz({"O'3/06/2024", "O'4/06/2024"});
    auto d = otworz();
    d->btnPodglad->click();
    ASSERT_EQ(podglady, 1) << boxes->texts().join(" | ").toStdString();
    QStringList numery;
    for (const k7::report::PageItem* i :
         d->Raport().QRLWezw2.document().page(1).itemsOf(QStringLiteral("qrdbtxtNR_FAKTURY")))
        numery << i->text;
    EXPECT_EQ(numery, (QStringList{"O'3/06/2024", "O'4/06/2024"}));
    EXPECT_EQ(strona("QRLabelSuma"), QStringLiteral("230,00 EUR"));
    EXPECT_EQ(strona("QRLabel3"), QStringLiteral("dwieście trzydzieści EUR 00/100"));
    EXPECT_EQ(k7::formats().currencyString, QStringLiteral("zł"));
}

TEST_F(Wezwanie, LogoIsFittedAndOneThatDoesNotDecodeIsLeftOutAndLogged)
{
    const QString wersja =
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString());
    Zakladka<TTabAdministracja>(*okno).checkLogo->setChecked(true);
    wybierz("1/06/2024");
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();

    // A wide picture: 200 units wide, height by its proportions, a taller header.
    QImage obraz(400, 100, QImage::Format_RGB32);
    obraz.fill(Qt::darkBlue);
    QByteArray png;
    QBuffer bufor(&png);
    bufor.open(QIODevice::WriteOnly);
    obraz.save(&bufor, "PNG");
    exec("UPDATE SPRZEDAWCY SET LOGO = :L", {{"L", png}});
    e()->Sprzedawcy->refresh();
    {
        auto d = otworz();
        d->btnPodglad->click();
        const k7::report::PageItem* logo =
            d->Raport().QRLWezw2.document().page(1).item(QStringLiteral("QRImage1"));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(d->Raport().QRImage1.width(), 200);
        EXPECT_EQ(d->Raport().QRImage1.height(), 50);
        EXPECT_EQ(d->Raport().QRBand5.height(), int(105 * okno->skala_dpi));
    }

    exec("UPDATE SPRZEDAWCY SET LOGO = :L", {{"L", QByteArray("to nie jest obraz")}});
    e()->Sprzedawcy->refresh();
    auto d = otworz();
    d->btnPodglad->click();
    EXPECT_EQ(podglady, 2);
    EXPECT_FALSE(d->Raport().QRLWezw2.document().printed(QStringLiteral("QRImage1")));
    EXPECT_EQ(d->Raport().QRBand5.height(), 35);
    const QString log = QStringDecoder("windows-1250").decode(folder.readFile(QLatin1String(PlikLogu)));
    EXPECT_TRUE(log.contains(QStringLiteral("Logo sprzedawcy FIRMA nie jest obrazem"))) << log.toStdString();
    // The schema is not upgraded again because of a picture.
    EXPECT_EQ(
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString()),
        wersja);
}

} // namespace
