// The goods issue on a real database: the lines ticked, printed as the packing list and marked issued,
// a second issue for the rest ("Niektóre towary zostały już wydane"), the view switch, a print that
// fails and therefore marks nothing, a line issued elsewhere meanwhile refused and one issued before printed
// again, and the packing list as a PDF, also written on the PDF printer.

#include "documents/dokumenty_fixture.h"

#include "documents/Wydanie.h"
#include "documents/WydanieDruk.h"
#include "platform/report/PreviewWindow.h"
#include "shell/TabAdministracja.h"
#include "support/InneStanowisko.h"
#include "support/Zakladki.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class Wydanie : public dokumenty::Dokumenty
{
protected:
    void SetUp() override
    {
        Dokumenty::SetUp();
        if (HasFatalFailure())
            return;
        wybierz("1/06/2024");
        k7::report::Report::setJobHook([this](const k7::report::PrintedJob& job) {
            if (awaria)
                throw k7::report::EPrintError(QStringLiteral("Drukarka Biuro nie odpowiada"));
            zadania << job.documentName;
            teksty << job.document->allText();
            // The original of each print goes to the next file asked for.
            if (!pdfy.isEmpty())
                k7::report::Renderer::toPdf(*job.document, pdfy.takeFirst());
            return true;
        });
    }

    std::unique_ptr<TForm_Wydanie> otworz()
    {
        auto d = std::make_unique<TForm_Wydanie>(*okno, okno);
        d->show();
        return d;
    }
    // The grid as the user sees it: "lp:ticked" per row.
    static QStringList wiersze(const TForm_Wydanie& d)
    {
        QStringList w;
        for (int r = 0; r < d.DBCtrlGrid1->rowCount(); ++r)
            w << d.DBCtrlGrid1->item(r, 0)->text() + QLatin1Char(':') +
                     (d.DBCtrlGrid1->item(r, 3)->checkState() == Qt::Checked ? QLatin1Char('x')
                                                                             : QLatin1Char('-'));
        return w;
    }
    static void odznacz(TForm_Wydanie& d, int wiersz)
    {
        d.DBCtrlGrid1->item(wiersz, 3)->setCheckState(Qt::Unchecked);
    }
    QString wydane()
    {
        return val("SELECT LIST(LP, ',') FROM (SELECT LP FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024' "
                   "AND WYDANO = 1 ORDER BY LP)")
            .toString();
    }

    QStringList zadania, teksty;
    QStringList pdfy;
    bool awaria = false;
};

TEST_F(Wydanie, TwoIssuesOfOneInvoice)
{
    auto d = otworz();
    EXPECT_EQ(d->DB_Numer->text(), QStringLiteral("1/06/2024"));
    EXPECT_EQ(d->DB_Firma->text(), QStringLiteral("KLIENT"));
    EXPECT_EQ(wiersze(*d), (QStringList{"1:x", "2:x", "3:x"}));
    EXPECT_TRUE(d->Label6->isHidden());
    EXPECT_TRUE(d->Panel1->isHidden());

    odznacz(*d, 1);
    odznacz(*d, 2);
    const QString pdf = folder.filePath(QStringLiteral("wydanie.pdf"));
    pdfy << pdf;
    d->btnDrukuj->click();
    EXPECT_EQ(zadania, (QStringList{"Wydanie towaru do faktury nr 1/06/2024 Oryginał",
                                    "Wydanie towaru do faktury nr 1/06/2024 Kopia"}));
    ASSERT_EQ(teksty.size(), 2);
    EXPECT_TRUE(teksty[0].contains(QStringLiteral("Śruba M8 ocynkowana")));
    EXPECT_FALSE(teksty[0].contains(QStringLiteral("Wkręt 4x40")));
    EXPECT_TRUE(teksty[1].contains(QStringLiteral("Kopia")));
    EXPECT_EQ(wydane(), QStringLiteral("1"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Raport(), nullptr);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    d.reset();

    // The second opening offers what is left, ticked.
    d = otworz();
    EXPECT_EQ(wiersze(*d), (QStringList{"2:x", "3:x"}));
    EXPECT_FALSE(d->Label6->isHidden());
    EXPECT_EQ(d->Label6->text(), QStringLiteral("Niektóre towary zostały już wydane"));
    ASSERT_FALSE(d->Panel1->isHidden());
    dokumenty::zrzutOkna(d.get(), "wydanie-dialog.png");
    d->Panel1->click();
    EXPECT_EQ(d->Panel1->text(), QStringLiteral("Ukryj wydane towary"));
    EXPECT_EQ(wiersze(*d), (QStringList{"1:x", "2:-", "3:-"}));
    d->Panel1->click();
    EXPECT_EQ(d->Panel1->text(), QStringLiteral("Pokaż wszystkie towary"));
    EXPECT_EQ(wiersze(*d), (QStringList{"2:-", "3:-"}));
    d->pnZaznacz->click();
    zadania.clear();
    const QString reszta = folder.filePath(QStringLiteral("wydanie-reszta.pdf"));
    pdfy << reszta;
    d->cbDrukowanie->setCurrentText(QStringLiteral("Oryginał"));
    d->btnDrukuj->click();
    EXPECT_EQ(zadania, QStringList{"Wydanie towaru do faktury nr 1/06/2024 Oryginał"});
    EXPECT_EQ(wydane(), QStringLiteral("1,2,3"));
    d.reset();

    // Everything issued: no grid, only the note and the switch.
    d = otworz();
    EXPECT_TRUE(d->DBCtrlGrid1->isHidden());
    EXPECT_FALSE(d->Label6->isHidden());

    const QString t = dokumenty::tekstPdf(pdf);
    for (const char* x : {"SPECYFIKACJA TOWAROWA (PACKLIST)", "DO FAKTURY NR", "1/06/2024", "Z DNIA",
                          "01.06.2024", "Oryginał", "Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.",
                          "ul. Łąkowa 7, 30-001 Kraków", "Zakład Ślusarski Gęś i Syn", "NIP: 525-111-22-33",
                          "Śruba M8 ocynkowana", "Towar odebrałem(-am)", "Wystawiono:"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x;
    EXPECT_FALSE(t.contains(QStringLiteral("Wkręt")));
    const QString r = dokumenty::tekstPdf(reszta);
    EXPECT_TRUE(r.contains(QStringLiteral("Wkręt 4x40")));
    EXPECT_FALSE(r.contains(QStringLiteral("Śruba")));
    dokumenty::obrazDoDokumentacji(reszta, "wydanie");
}

// The lines being ticked are on this desk, in its work database: rows an older desk leaves in the shared
// database's table of that name (another invoice's, all ticked) are neither emptied nor read, and only the
// lines ticked here are marked issued.
TEST_F(Wydanie, TheTickedLinesStayInTheDesksWorkDatabase)
{
    for (int lp : {1, 2, 3})
        db->execSql(
            "INSERT INTO POZYCJEWD (NR_FAKTURY, LP, NAZWA, WYDANO) VALUES ('2/06/2024', :LP, 'Obcy', 1)",
            {{"LP", lp}});
    auto d = otworz();
    odznacz(*d, 1);
    odznacz(*d, 2);
    EXPECT_EQ(okno->Engine->DB2
                  ->selectValue("SELECT LIST(LP || ':' || WYDANO, ',') FROM (SELECT LP, WYDANO FROM "
                                "POZYCJEWD WHERE NR_FAKTURY = '1/06/2024' ORDER BY LP)")
                  .toString(),
              QStringLiteral("1:1,2:0,3:0"));
    d->btnDrukuj->click();
    EXPECT_EQ(wydane(), QStringLiteral("1"));
    EXPECT_EQ(val("SELECT COUNT(*) FROM POZYCJEWD WHERE NR_FAKTURY = '2/06/2024' AND WYDANO = 1").toInt(), 3);
    EXPECT_EQ(val("SELECT COUNT(*) FROM WYST_POZYCJE WHERE NR_FAKTURY <> '1/06/2024' AND WYDANO = 1").toInt(),
              0);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
}

TEST_F(Wydanie, AFailedPrintMarksNothingAndSaysSo)
{
    auto d = otworz();
    awaria = true;
    d->btnDrukuj->click();
    EXPECT_EQ(wydane(), QString());
    EXPECT_EQ(val("SELECT LIST(WYDANO, ',') FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024'").toString(),
              QStringLiteral("0,0,0"))
        << "the lines marked for the print hold again what they held";
    ASSERT_EQ(boxes->messages().size(), 1);
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("nie została wydrukowana")));
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("Drukarka Biuro nie odpowiada")));
    EXPECT_NE(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->Raport(), nullptr);
}

// Another desk deletes the invoice while its packing list is open and issues another invoice under the
// number, with lines of the same numbers. Nothing prints and no line of the other invoice is marked
// issued: the box names the number.
TEST_F(Wydanie, ThePackingListOfAnInvoiceDeletedMeanwhileMarksNothing)
{
    auto d = otworz();
    {
        k7::db::Connection inne(db->database());
        inne.open();
        inne.startTransaction(k7::db::Connection::Isolation::ReadCommitted);
        inne.execSql("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024'");
        inne.execSql("DELETE FROM FAKTURY WHERE NR_FAKTURY = '1/06/2024'");
        inne.execSql("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, BRUTTO, DATA_WYST) "
                     "VALUES ('1/06/2024', 'FIRMA', 'O''Brien', 0, 50, '2024-06-20')");
        for (int lp : {1, 2, 3})
            inne.execSql("INSERT INTO WYST_POZYCJE (NR_FAKTURY, LP, NAZWA, ILOSC, WYDANO) VALUES ('1/06/2024', "
                         ":LP, 'Inny towar', 1, 0)",
                         {{"LP", lp}});
        inne.commit();
    }
    d->btnDrukuj->click();
    EXPECT_EQ(wydane(), QString());
    EXPECT_TRUE(zadania.isEmpty());
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->messages()[0].text.contains(QStringLiteral("Numer 1/06/2024 należy teraz do innej faktury")))
        << boxes->messages()[0].text.toStdString();
    EXPECT_NE(d->result(), QDialog::Accepted);
}

// A line another desk issued after this dialog read it is refused before anything prints: the box names
// the invoice and the line, the line is unticked and the rest print with the next click. A line shown as
// issued already ("Pokaż wszystkie towary") is printed again without a refusal.
TEST_F(Wydanie, ALineIssuedElsewhereMeanwhileIsRefusedAndOneShownAsIssuedPrintsAgain)
{
    auto d = otworz();
    db->execSql("UPDATE WYST_POZYCJE SET WYDANO = 1 WHERE NR_FAKTURY = '1/06/2024' AND LP = 2");
    d->btnDrukuj->click();
    EXPECT_TRUE(zadania.isEmpty());
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(boxes->messages()[0].text.toStdString(),
              "Pozycja 2 faktury 1/06/2024 została już wydana na innym stanowisku.\n"
              "Nic nie wydrukowano ani nie oznaczono. Wydane pozycje zostały odznaczone; pozostałe można "
              "wydrukować ponownie.");
    EXPECT_EQ(wiersze(*d), (QStringList{"1:x", "2:-", "3:x"}));
    EXPECT_EQ(wydane(), QStringLiteral("2"));
    EXPECT_NE(d->result(), QDialog::Accepted);
    boxes->clear();
    d->btnDrukuj->click();
    EXPECT_EQ(zadania.size(), 2);
    EXPECT_EQ(wydane(), QStringLiteral("1,2,3"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    d.reset();

    d = otworz();
    d->Panel1->click();
    EXPECT_EQ(wiersze(*d), (QStringList{"1:x", "2:x", "3:x"}));
    odznacz(*d, 0);
    zadania.clear();
    teksty.clear();
    d->cbDrukowanie->setCurrentText(QStringLiteral("Duplikat"));
    d->btnDrukuj->click();
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    ASSERT_EQ(teksty.size(), 1);
    EXPECT_TRUE(teksty[0].contains(QStringLiteral("Wkręt 4x40")));
    EXPECT_FALSE(teksty[0].contains(QStringLiteral("Śruba")));
    EXPECT_EQ(wydane(), QStringLiteral("1,2,3"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

// A save changed or removed a ticked line after the dialog read the lines: the print is refused naming
// them, nothing is printed or marked, the dialog shows the lines as stored with those unticked, and the next
// print lists and marks the lines that stand as read.
TEST_F(Wydanie, ALineASaveChangedOrRemovedMeanwhileIsNeitherPrintedNorMarked)
{
    const struct
    {
        const char* opis;
        const char* zapis;
        const char* odmowa;
        QStringList potem;
        const char* wydane;
    } przypadki[] = {
        {"renamed",
         "UPDATE WYST_POZYCJE SET NAZWA = 'Nakrętka M10' WHERE NR_FAKTURY = '1/06/2024' AND LP = 1",
         "Pozycja 1 faktury 1/06/2024 została zmieniona lub usunięta po otwarciu okna.",
         {"1:-", "2:x", "3:x"},
         "2,3"},
        {"fewer",
         "UPDATE WYST_POZYCJE SET ILOSC = 1 WHERE NR_FAKTURY = '1/06/2024' AND LP = 3",
         "Pozycja 3 faktury 1/06/2024 została zmieniona lub usunięta po otwarciu okna.",
         {"1:x", "2:x", "3:-"},
         "1,2"},
        {"removed",
         "DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024' AND LP = 2",
         "Pozycja 2 faktury 1/06/2024 została zmieniona lub usunięta po otwarciu okna.",
         {"1:x", "3:x"},
         "1,3"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        auto d = otworz();
        exec(p.zapis);
        d->btnDrukuj->click();
        EXPECT_TRUE(zadania.isEmpty());
        EXPECT_EQ(wydane(), QString());
        ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
        EXPECT_EQ(boxes->messages()[0].text,
                  QString::fromUtf8(p.odmowa) +
                      QStringLiteral("\nNic nie wydrukowano ani nie oznaczono. Okno "
                                     "pokazuje teraz pozycje zapisanej faktury; zaznacz "
                                     "towary do wydania ponownie."));
        EXPECT_EQ(wiersze(*d), p.potem);
        EXPECT_NE(d->result(), QDialog::Accepted);
        boxes->clear();
        d->btnDrukuj->click();
        EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
        ASSERT_EQ(teksty.size(), 2);
        EXPECT_EQ(teksty[0].contains(QStringLiteral("Nakrętka M10")), false);
        EXPECT_EQ(wydane(), QString::fromLatin1(p.wydane));
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // The next case from the fixture's invoice.
        d.reset();
        exec("DELETE FROM WYST_POZYCJE WHERE NR_FAKTURY = '1/06/2024'");
        linia("1/06/2024", 1, "Śruba M8 ocynkowana", 100);
        linia("1/06/2024", 2, "Książka „Łódź i okolice”", 2);
        linia("1/06/2024", 3, "Wkręt 4x40", 250);
        zadania.clear();
        teksty.clear();
        boxes->clear();
    }
}

// What leaves through the preview marks its lines as a print does: a PDF written from it, or its print. A
// file dialog called off marks nothing; a line another desk issued meanwhile refuses the output, naming it.
TEST_F(Wydanie, APackingListThatLeavesThroughThePreviewMarksItsLines)
{
    const QString pdf = folder.filePath(QStringLiteral("wydanie-podglad.pdf"));
    auto d = otworz();
    odznacz(*d, 0);
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        boxes->answerPath(QString());
        w.pdfButton()->click();
        EXPECT_EQ(wydane(), QString());
        boxes->answerPath(pdf);
        w.pdfButton()->click();
        EXPECT_EQ(wydane(), QStringLiteral("2,3"));
        // Out once: the lines are this dialog's issue, printed again without a refusal.
        w.printButton()->click();
    });
    d->btnPodglad->click();
    ASSERT_TRUE(QFile::exists(pdf)) << boxes->texts().join(" | ").toStdString();
    const QString t = dokumenty::tekstPdf(pdf);
    EXPECT_TRUE(t.contains(QStringLiteral("Wkręt 4x40")));
    EXPECT_FALSE(t.contains(QStringLiteral("Śruba")));
    EXPECT_EQ(zadania.size(), 1);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(d->result(), QDialog::Accepted);

    exec("UPDATE WYST_POZYCJE SET WYDANO = 0");
    d = otworz();
    exec("UPDATE WYST_POZYCJE SET WYDANO = 1 WHERE NR_FAKTURY = '1/06/2024' AND LP = 3");
    QFile::remove(pdf);
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        boxes->answerPath(pdf);
        w.pdfButton()->click();
    });
    d->btnPodglad->click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(wydane(), QStringLiteral("3"));
    ASSERT_EQ(boxes->messages().size(), 1) << boxes->texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes->messages()[0].text.startsWith(
        QStringLiteral("Pozycja 3 faktury 1/06/2024 została już wydana na innym stanowisku.")));
    EXPECT_NE(d->result(), QDialog::Accepted);
}

// The mark fails on a lock another desk holds longer than the lock timeout: told as a failure, and nothing
// was read again, so the preview's next print, once the desk is done, goes out and marks its lines.
TEST_F(Wydanie, AMarkThatFailsOnALockLeavesThePreviewsPagesStanding)
{
    auto d = otworz();
    odznacz(*d, 0);
    okno->Engine->DB->setLockTimeout(1);
    std::optional<k7test::InneStanowisko> inny;
    inny.emplace(
        db->database(),
        k7test::InneStanowisko::Polecenia{
            {QStringLiteral("UPDATE FAKTURY SET MIEJSCE_WYST = MIEJSCE_WYST WHERE NR_FAKTURY = '1/06/2024'"),
             {}}},
        2500);
    QStringList przyBlokadzie;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow& w) {
        w.printButton()->click();
        przyBlokadzie = boxes->texts();
        EXPECT_EQ(wydane(), QString());
        boxes->clear();
        EXPECT_EQ(inny->zaczekaj(), "");
        w.printButton()->click();
    });
    d->btnPodglad->click();
    ASSERT_EQ(przyBlokadzie.size(), 1);
    EXPECT_FALSE(przyBlokadzie[0].contains(QStringLiteral("odczytane ponownie")))
        << przyBlokadzie[0].toStdString();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(zadania.size(), 1);
    EXPECT_EQ(wydane(), QStringLiteral("2,3"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(Wydanie, OnThePdfPrinterTheWrittenFileIsTheIssue)
{
    // The PDF entry as the default printer, and the real writer behind it.
    k7::report::Report::setJobHook(nullptr);
    Zakladka<TTabAdministracja>(*okno).ComboBox2->setCurrentIndex(
        Zakladka<TTabAdministracja>(*okno).ComboBox2->findText(k7::Printers::pdfName()));
    ASSERT_TRUE(k7::Printers::isPdf(okno->UstawieniaWydrukow().drukarka));

    // The file dialog called off: nothing written, nothing marked, the dialog stays.
    auto d = otworz();
    odznacz(*d, 2);
    boxes->answerPath(QString());
    d->btnDrukuj->click();
    EXPECT_EQ(wydane(), QString());
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_NE(d->result(), QDialog::Accepted);

    // A file named: both copies in it, and the lines it lists are issued.
    const QString pdf = folder.filePath(QStringLiteral("wydanie-pdf.pdf"));
    boxes->answerPath(pdf);
    d->btnDrukuj->click();
    ASSERT_TRUE(QFile::exists(pdf)) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(wydane(), QStringLiteral("1,2"));
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(boxes->messages().isEmpty()) << boxes->texts().join(" | ").toStdString();
    EXPECT_EQ(d->Raport(), nullptr);
    const QString t = dokumenty::tekstPdf(pdf);
    for (const char* x : {"SPECYFIKACJA TOWAROWA (PACKLIST)", "1/06/2024", "Oryginał", "Kopia",
                          "Śruba M8 ocynkowana", "Książka „Łódź i okolice”"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(x))) << x;
    EXPECT_FALSE(t.contains(QStringLiteral("Wkręt")));
}

TEST_F(Wydanie, PreviewShowsTheTickedLinesAndWritesNothing)
{
    auto d = otworz();
    odznacz(*d, 0);
    d->cbDrukowanie->setCurrentText(QStringLiteral("Duplikat"));
    QString tekst;
    k7::report::Report::setPreviewHook([&](k7::report::PreviewWindow&) {
        tekst = d->Raport()->QuickRep1.document().allText();
        EXPECT_EQ(d->Raport()->QuickRep1.document().text(QStringLiteral("TypDokumentu")),
                  QStringLiteral("Duplikat"));
    });
    d->btnPodglad->click();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Śruba")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Wkręt 4x40")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("250")));
    EXPECT_TRUE(zadania.isEmpty());
    EXPECT_EQ(wydane(), QString());
    EXPECT_TRUE(d->isVisible());
}

} // namespace
