// Envelopes: the four formats with their blocks where a window envelope needs them, the logo, one envelope
// for the edited document and one per selected invoice of the list, each a job named after its invoice.

#include "documents/strony_fixture.h"
#include "editor/TabWystaw.h"
#include "register/TabFaktury.h"
#include "support/Zakladki.h"

#include "common/Util.h"
#include "documents/Koperta.h"
#include "documents/kop_format.h"
#include "platform/dataset/Query.h"
#include "platform/settings/IniFile.h"
#include "support/PageLayout.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using k7::MessageButton;

// Drives the envelope dialog from outside: a test changes the database, sets the radio buttons and
// the logo box, clicks a button and reads the laid-out pages left in zadania. Messages shown on
// the way collect in boxes. Both lists keep growing between clicks, so a test that prints
// repeatedly has to empty them before it counts. Rows written by SQL go past the open tables,
// which need a refresh before the dialog can use them. The logo's scaling rule is checked on its
// own first, as a plain function of two sizes.
TEST(LogoKoperty, TallLogosTakeTheHeightAndOthersTheWidth)
{
    const struct
    {
        // The picture's own size, then the size expected within 200 by 100. 400x100 takes the full
        // width, so its height is 50; 300x600 takes the full height, so its width is 50. 3x7 gives
        // 100 * 3 / 7 = 42.86 and 42 is expected: the fraction is cut, not rounded. One side of
        // zero is enough to give an empty size.
        int w, h, szer, wys;
    } przypadki[] = {
        {400, 100, 200, 50}, {300, 600, 50, 100}, {200, 100, 200, 100}, // exactly 0.5: the width rule
        {3, 7, 42, 100},     {0, 0, 0, 0},        {120, 0, 0, 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(RozmiarLogaKoperty(p.w, p.h), QSize(p.szer, p.wys)) << p.w << "x" << p.h;
}

// Adds a document number and helpers that write test rows straight into the database. Only logo()
// refreshes the table it changes; after faktura() and kontrahent() the test must refresh the
// tables itself.
class Koperty : public stronytest::Strony
{
protected:
    void SetUp() override
    {
        Strony::SetUp();
        // A fatal failure in the base SetUp leaves only that function, so without this check the
        // next line could use a window that was never made.
        if (HasFatalFailure())
            return;
        // This number ends up in the job's name, "Koperta_12/03/2024".
        Zakladka<TTabWystaw>(*okno).ED_NrFaktury->setText(QStringLiteral("12/03/2024"));
    }
    std::unique_ptr<Tkoperty_form> dialog()
    {
        auto d = std::make_unique<Tkoperty_form>(okno);
        // show() returns at once, unlike a modal exec(), so the test can go on to set options and
        // click.
        d->show();
        return d;
    }
    void logo(const QByteArray& dane)
    {
        // The bytes are stored as they come, which lets a test put in something that is no
        // picture.
        db->execSql(QStringLiteral("UPDATE SPRZEDAWCY SET LOGO = :L WHERE IDENT = 'FIRMA'"),
                    {{QStringLiteral("L"), dane}});
        e->Sprzedawcy->refresh();
    }
    static QByteArray png(int w, int h)
    {
        // Only the size in pixels matters to the scaling, so one plain colour will do.
        QImage obraz(w, h, QImage::Format_RGB32);
        obraz.fill(Qt::darkBlue);
        QByteArray b;
        QBuffer bufor(&b);
        bufor.open(QIODevice::WriteOnly);
        obraz.save(&bufor, "PNG");
        return b;
    }
    // kontrahent is the contractor's IDENT, not the company name; the envelope's addressee is
    // found through it.
    void faktura(const char* nr, const char* kontrahent)
    {
        db->execSql(QStringLiteral("INSERT INTO FAKTURY (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, RODZAJ, "
                                   "NETTO, WARTOSCVAT, BRUTTO, DATA_WYST, DATA_PL, DATA_SP, WALUTA, KURS) "
                                   "VALUES (:NR, 'FIRMA', :K, 0, 100, 23, 123, CURRENT_DATE, CURRENT_DATE, "
                                   "CURRENT_DATE, 'zł', 1)"),
                    {{QStringLiteral("NR"), QString::fromUtf8(nr)},
                     {QStringLiteral("K"), QString::fromUtf8(kontrahent)}});
    }
    void kontrahent(const char* ident, const char* firma)
    {
        db->execSql(
            QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC) VALUES (:I, "
                           ":F, 'Rynek 1', '00-001', 'Warszawa')"),
            {{QStringLiteral("I"), QString::fromUtf8(ident)},
             {QStringLiteral("F"), QString::fromUtf8(firma)}});
    }
};

TEST_F(Koperty, EachFormatPlacesTheBlocksOnItsOwnPaper)
{
    const struct
    {
        // Counts from 1, like the button names; the array of buttons below counts from 0, hence
        // the subtraction.
        int przycisk;
        double szer, dl;
        double adresLewa, adresGora;
        // Not compared as a size: the check only asks whether the addressee's type is larger than
        // the sender's, which is expected for values above 11.
        int adresPt;
        double nadawcaGora;
    } formaty[] = {
        {1, 164, 114, 88.4, 79.9, 11, 13.2},
        {2, 220, 110, 120.1, 67.2, 14, 13.2},
        {3, 230, 160, 145.5, 115.9, 14, 13.2},
        {4, 297, 210, 189.8, 129.0, 14, 29.8},
    };
    for (const auto& f : formaty) {
        SCOPED_TRACE(f.przycisk);
        // Jobs of the previous format would otherwise still be there, and exactly one is expected
        // below.
        zadania.clear();
        auto d = dialog();
        EXPECT_TRUE(d->RadioButton1->isChecked()); // every dialog starts on C6
        QRadioButton* r[] = {d->RadioButton1, d->RadioButton2, d->RadioButton3, d->RadioButton4};
        r[f.przycisk - 1]->setChecked(true);
        d->SpeedButton1->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        // On failure the texts of the message boxes are printed, as they may tell why no job was
        // made.
        ASSERT_EQ(zadania.size(), 1u) << boxes->texts().join('\n').toStdString();
        EXPECT_EQ(zadania[0].nazwa, QStringLiteral("Koperta_12/03/2024"));
        const k7::report::Document& doc = zadania[0].strony;
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_NEAR(doc.page(1).sizeMm.width(), f.szer, 0.5);
        EXPECT_NEAR(doc.page(1).sizeMm.height(), f.dl, 0.5);
        const k7::report::PageItem* adres = doc.item(QStringLiteral("QRMemo2"));
        ASSERT_NE(adres, nullptr);
        EXPECT_NEAR(adres->leftMm(), f.adresLewa, 0.5);
        EXPECT_NEAR(adres->topMm(), f.adresGora, 0.5);
        const k7::report::PageItem* nadawca = doc.item(QStringLiteral("QRMemo1"));
        ASSERT_NE(nadawca, nullptr);
        // The sender prints in 11 pt; the addressee in 11 pt on C6 and 14 pt on the larger envelopes.
        EXPECT_EQ(adres->font.pixelSize() > nadawca->font.pixelSize(), f.adresPt > 11);
        EXPECT_EQ(adres->text, QStringLiteral("Zakład Ślusarski Gęś i Syn\nul. Długa 1\n31-147 Kraków"));
        EXPECT_NEAR(nadawca->topMm(), f.nadawcaGora, 0.5);
        EXPECT_EQ(nadawca->text,
                  QStringLiteral("Przedsiębiorstwo Handlowe Żuraw Sp. z o.o.\nul. Łąkowa 7\n30-001 Kraków"));
        // The logo box was left unticked, so no picture may print.
        EXPECT_FALSE(doc.printed(QStringLiteral("QRImage1")));
    }
}

TEST_F(Koperty, EveryFormatAsAPdf)
{
    Tkoperty_form d(okno);
    QRadioButton* r[] = {d.RadioButton1, d.RadioButton2, d.RadioButton3, d.RadioButton4};
    for (int i = 0; i < 4; ++i) {
        r[i]->setChecked(true);
        // The printout takes its format from the button ticked at this moment, so the choice has
        // to come first.
        std::unique_ptr<TQR_Koperta> k = d.UtworzWydruk();
        // No print button is clicked here to look the parties up, so both tables are put on the
        // expected rows before the fill.
        ASSERT_TRUE(e->Sprzedawcy->locate(QStringLiteral("IDENT"), QStringLiteral("FIRMA")));
        ASSERT_TRUE(e->Kontrahenci->locate(QStringLiteral("IDENT"), QStringLiteral("KLIENT")));
        k->WypelnijKoperte(false, QStringLiteral("1/2024"));
        const QString pdf = folder.filePath(QStringLiteral("koperta%1.pdf").arg(i));
        ASSERT_TRUE(k->QuickRep1.exportPdf(pdf));
        const QString t = stronytest::tekstPdf(pdf);
        // Pieces that each lie within one printed line, so the check does not depend on how the
        // extracted text is broken up.
        for (const char* s : {"Przedsiębiorstwo Handlowe Żuraw", "ul. Łąkowa 7", "30-001 Kraków",
                              "Zakład Ślusarski Gęś i Syn", "ul. Długa 1", "31-147 Kraków"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << i << " " << s << "\n" << t.toStdString();
    }
}

TEST_F(Koperty, TheLogoIsScaledIntoItsAreaAndABadOneIsLeftOut)
{
    logo(png(400, 100));
    // The format comes as a pointer to member because each call makes a new dialog, whose buttons
    // do not exist before the call.
    const auto drukuj = [&](QRadioButton* Tkoperty_form::*format) {
        zadania.clear();
        auto d = dialog();
        d->chkLogo->setChecked(true);
        ((*d).*format)->setChecked(true);
        d->SpeedButton1->click();
        // Returned by value, since the next call empties zadania. Without a job an empty document
        // comes back, so the checks fail on it rather than reading past the end of the list.
        return zadania.empty() ? k7::report::Document{} : zadania[0].strony;
    };
    k7::report::Document doc = drukuj(&Tkoperty_form::RadioButton1);
    const k7::report::PageItem* l = doc.item(QStringLiteral("QRImage1"));
    ASSERT_NE(l, nullptr);
    // 200 x 50 layout units, 25 below the area's top.
    EXPECT_NEAR(l->rectMm().width(), 52.9, 0.3);
    // Layout units are 96 to the inch: 200 / 96 * 25.4 = 52.9 mm wide and 50 / 96 * 25.4 = 13.2 mm
    // high.
    EXPECT_NEAR(l->rectMm().height(), 13.2, 0.3);
    EXPECT_NEAR(l->leftMm(), 12.7, 0.3);
    // The logo stands in the middle of an area 100 units high: (100 - 50) / 2 = 25 units, or 6.6
    // mm, below its top at 12.2 mm.
    EXPECT_NEAR(l->topMm(), 12.2 + 6.6, 0.3);
    // Without a logo the sender starts at 13.2 mm. It moves down by the whole area, 100 units or
    // 26.5 mm, however low the logo itself is.
    EXPECT_NEAR(doc.item(QStringLiteral("QRMemo1"))->topMm(), 39.7, 0.3);
    // The landscape C5 is laid out at 80 %: the same logo is larger on paper and further right.
    doc = drukuj(&Tkoperty_form::RadioButton4);
    // The assignment to doc replaced the items l pointed into, so it must be fetched again.
    l = doc.item(QStringLiteral("QRImage1"));
    ASSERT_NE(l, nullptr);
    // 52.9 / 0.8 = 66.1 mm.
    EXPECT_NEAR(l->rectMm().width(), 66.1, 0.3);
    EXPECT_NEAR(l->leftMm(), 91.9, 0.3);
    EXPECT_NEAR(doc.item(QStringLiteral("QRMemo1"))->topMm(), 59.5, 0.3);

    // A stored logo that is no picture: logged, left out, the sender still below the logo area, and the
    // schema version untouched.
    const QString wersja =
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString());
    logo(QByteArrayLiteral("to nie jest obraz"));
    doc = drukuj(&Tkoperty_form::RadioButton2);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_FALSE(doc.printed(QStringLiteral("QRImage1")));
    // The same height as with a good logo on C6: the ticked box makes the room, not the picture.
    EXPECT_NEAR(doc.item(QStringLiteral("QRMemo1"))->topMm(), 39.7, 0.3);
    EXPECT_EQ(
        oknotest::ustawienia(folder).readString(QStringLiteral("ADMIN"), QStringLiteral("DB_VER"), QString()),
        wersja);
    QFile log(KatalogProgramu() + QLatin1String(PlikLogu));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("nie jest obrazem")));
    // Nothing in the whole test may open a box; the unreadable logo shows up in the log alone.
    EXPECT_TRUE(boxes->records().isEmpty());
}

TEST_F(Koperty, TheLogoOptionIsRememberedAndCancelPrintsNothing)
{
    auto d = dialog();
    EXPECT_FALSE(d->chkLogo->isChecked());
    d->chkLogo->setChecked(true);
    d->RadioButton3->setChecked(true);
    // Cancelling drops the printout but still stores the logo option.
    d->sbAnuluj->click();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    // The default is the opposite of the expected value, so a missing entry cannot pass for a
    // stored one; the later check with true works the same way.
    EXPECT_TRUE(
        oknotest::ustawienia(folder).readBool(QStringLiteral("Koperty"), QStringLiteral("logo"), false));

    // The new dialog is built before the old one is destroyed, so the option has to be stored on
    // closing, not in a destructor.
    d = dialog();
    EXPECT_TRUE(d->chkLogo->isChecked());
    // The format is not remembered: the third was ticked before, and the first is back.
    EXPECT_TRUE(d->RadioButton1->isChecked());
    d->chkLogo->setChecked(false);
    // Escape is sent to a focused radio button, to show that it closes the dialog from a child
    // control too.
    d->RadioButton2->setFocus();
    QTest::keyClick(d->RadioButton2, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(
        oknotest::ustawienia(folder).readBool(QStringLiteral("Koperty"), QStringLiteral("logo"), true));
    EXPECT_TRUE(zadania.empty());
}

TEST_F(Koperty, ALongAddresseeFitsTheWindowOrIsWarnedOfBeforePrinting)
{
    const struct
    {
        int przycisk;
        double lewa, gora, szer, wys; // the window, mm on the sheet
        bool najdluzszyMiesciSie;     // the longest name the database holds fits too
    } formaty[] = {{1, 88.4, 79.9, 63.8, 27.8, false},
                   {2, 120.1, 67.2, 89.2, 38.4, true},
                   {3, 145.5, 115.9, 75.9, 35.7, true},
                   {4, 189.8, 129.0, 95.6, 42.7, true}};
    // Lengthens the name, street and town of KLIENT but leaves the postal code, so the last
    // address line becomes "31-147 Grodzisk Mazowiecki".
    const auto adresat = [this](const QString& firma) {
        db->execSql(QStringLiteral("UPDATE KONTRAHENCI SET FIRMA = :F, ULICA = :U, MIEJSCOWOSC = :M WHERE "
                                   "IDENT = 'KLIENT'"),
                    {{QStringLiteral("F"), firma},
                     {QStringLiteral("U"), QStringLiteral("ul. Generała Władysława Andersa 123/45 lok. 6")},
                     {QStringLiteral("M"), QStringLiteral("Grodzisk Mazowiecki")}});
        e->Kontrahenci->refresh();
    };
    // Left, top, right and bottom, in Qt's order.
    const QMarginsF marginesy(10, 10, 5, 5);
    for (const auto& f : formaty) {
        SCOPED_TRACE(f.przycisk);
        // A long name of a real company: a smaller type, the window holds it all.
        adresat(QStringLiteral("Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe „Gęślarz i Wspólnicy” Spółka "
                               "Komandytowo-Akcyjna Oddział w Grodzisku Mazowieckim"));
        zadania.clear();
        // The previous format's second half may have left a warning, which would be taken for one
        // of this round.
        boxes->clear();
        auto d = dialog();
        QRadioButton* r[] = {d->RadioButton1, d->RadioButton2, d->RadioButton3, d->RadioButton4};
        r[f.przycisk - 1]->setChecked(true);
        d->SpeedButton1->click();
        ASSERT_EQ(zadania.size(), 1u);
        EXPECT_EQ(boxes->texts(), QStringList());
        const k7::report::Document& doc = zadania[0].strony;
        EXPECT_EQ(k7test::layoutFaults(doc, marginesy).join('\n').toStdString(), "");
        const k7::report::PageItem* adres = doc.item(QStringLiteral("QRMemo2"));
        ASSERT_NE(adres, nullptr);
        const QStringList linie = k7test::drawnLines(doc, {QStringLiteral("QRMemo2")});
        ASSERT_FALSE(linie.isEmpty());
        // The last line being drawn shows that the address was not cut off at the end.
        EXPECT_EQ(linie.last(), QStringLiteral("31-147 Grodzisk Mazowiecki"));
        const double px = doc.dpi / 25.4;
        for (const k7::report::TextLine& l : adres->lines) {
            // The lower limit is measured on the ink of the letters, with one dot of tolerance.
            // For the first format it lies at 79.9 + 27.8 = 107.7 mm.
            const QRectF tusz = k7test::inkOf(*adres, l);
            EXPECT_GE(l.origin.x(), f.lewa * px - 1) << l.text.toStdString();
            EXPECT_LE(tusz.bottom(), (f.gora + f.wys) * px + 1) << l.text.toStdString();
        }
        // No smaller than 8 point (at 96 per inch).
        EXPECT_GE(adres->font.pixelSize(), 10);

        // The PDF holds every line of both blocks.
        std::unique_ptr<TQR_Koperta> k = d->UtworzWydruk();
        k->WypelnijKoperte(false, QStringLiteral("1/2024"));
        const QString pdf = folder.filePath(QStringLiteral("dluga%1.pdf").arg(f.przycisk));
        ASSERT_TRUE(k->QuickRep1.exportPdf(pdf));
        // The variable names a folder. QFile::copy does not overwrite, so files kept from an
        // earlier run stay as they are.
        if (qEnvironmentVariableIsSet("K7_PDF_DLUGIE")) // kept for a look
            QFile::copy(pdf, qEnvironmentVariable("K7_PDF_DLUGIE") +
                                 QStringLiteral("/koperta%1.pdf").arg(f.przycisk));
        EXPECT_EQ(
            k7test::missingFromPdf(stronytest::tekstPdf(pdf),
                                   k7test::drawnLines(k->QuickRep1.document(),
                                                      {QStringLiteral("QRMemo1"), QStringLiteral("QRMemo2")}))
                .join('\n')
                .toStdString(),
            "");

        // The longest name the database holds, of wide letters: where no readable type holds it in the
        // window, that is said before the envelope prints, which still carries the whole address.
        adresat(QString(250, QLatin1Char('W')));
        zadania.clear();
        auto d2 = dialog();
        QRadioButton* r2[] = {d2->RadioButton1, d2->RadioButton2, d2->RadioButton3, d2->RadioButton4};
        r2[f.przycisk - 1]->setChecked(true);
        d2->SpeedButton1->click();
        // One job in either case: the warning does not stop the printing.
        ASSERT_EQ(zadania.size(), 1u);
        if (f.najdluzszyMiesciSie) {
            EXPECT_EQ(boxes->texts(), QStringList());
        } else {
            ASSERT_EQ(boxes->texts().size(), 1);
            EXPECT_TRUE(boxes->texts()[0].startsWith(
                QStringLiteral("Adres odbiorcy nie mieści się w okienku koperty")));
        }
        EXPECT_EQ(k7test::drawnLines(zadania[0].strony, {QStringLiteral("QRMemo2")}).last(),
                  QStringLiteral("31-147 Grodzisk Mazowiecki"));
    }
}

TEST_F(Koperty, TheAddresseeIsFoundByItsExactIdent)
{
    // Nowak2 comes first in the table's order; a prefix search would take it for Nowak.
    kontrahent("Nowak2", "Nowak Dwa");
    kontrahent("Nowak", "Jan Nowak");
    e->Kontrahenci->refresh();
    e->Kontrahenci->first();
    // Sets the text as if typed, without picking an entry, so the dialog has to look the ident up.
    Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->setEditText(QStringLiteral("Nowak"));
    // The temporary dialog lives until the end of this statement; the job it made stays in
    // zadania.
    dialog()->SpeedButton1->click();
    ASSERT_EQ(zadania.size(), 1u);
    // The line break after the name rules out a longer name that merely begins the same way.
    EXPECT_TRUE(zadania[0].strony.text(QStringLiteral("QRMemo2")).startsWith(QStringLiteral("Jan Nowak\n")));

    // An ident that names nobody prints no envelope for whoever the table stood on.
    Zakladka<TTabWystaw>(*okno).CB_Kontrahenci->setEditText(QStringLiteral("Nowa"));
    auto d = dialog();
    d->SpeedButton1->click();
    EXPECT_EQ(boxes->texts(), QStringList{QStringLiteral("Nie znaleziono kontrahenta Nowa.")});
    // Still the one job from the first click. The dialog also stays open, so the ident can be
    // corrected.
    EXPECT_EQ(zadania.size(), 1u);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(Koperty, OneEnvelopePerSelectedInvoiceEachNamedAfterIt)
{
    kontrahent("Nowak2", "Nowak Dwa");
    kontrahent("Nowak", "Jan Nowak");
    faktura("1/2024", "Nowak");
    faktura("2/2024", "KLIENT");
    faktura("3/2024", "Nowak2");
    for (k7::db::Table* t : {e->Kontrahenci, e->Faktury})
        t->refresh();
    okno->PageControl1->setCurrentIndex(1);
    Zakladka<TTabFaktury>(*okno).pgcFaktury->setCurrentIndex(0);
    // Called by hand because setCurrentIndex() emits no change signal when the page is already the
    // current one.
    Zakladka<TTabFaktury>(*okno).pgcFakturyChange(Zakladka<TTabFaktury>(*okno).pgcFaktury);
    k7::db::Query* lista = e->L_Faktury;
    // The selection below moves the query and marks the grid's current row, which only works if
    // the grid shows this very query.
    ASSERT_EQ(Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->dataSet(), lista);
    ASSERT_EQ(lista->rowCount(), 3);

    // Picked in another order than the list's: the envelopes follow the list.
    Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->clearSelectedRows();
    QStringList wLiscie;
    for (int r : {3, 1, 2}) {
        lista->setRecNo(r);
        Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->setCurrentRowSelected(true);
    }
    // The list's own order is read back rather than assumed, so the test does not depend on how
    // the query sorts.
    for (int r = 1; r <= 3; ++r) {
        lista->setRecNo(r);
        wLiscie << lista->fieldByName(QStringLiteral("NR_FAKTURY"))->asString();
    }

    // The rows are selected once for both rounds, so the first printing must leave the selection
    // in place.
    for (QRadioButton* Tkoperty_form::*format :
         {&Tkoperty_form::RadioButton1, &Tkoperty_form::RadioButton2}) {
        zadania.clear();
        Tkoperty_form d(okno);
        // Switches from the edited document to the rows selected in the list; their count has to
        // be handed over as well.
        d.jedna_koperta = false;
        d.ilosc_kopert = Zakladka<TTabFaktury>(*okno).dbgrdFaktury0->selectedCount();
        (d.*format)->setChecked(true);
        d.SpeedButton1->click();
        ASSERT_EQ(zadania.size(), 3u) << boxes->texts().join('\n').toStdString();
        QStringList nazwy, adresaci;
        for (const stronytest::Zadanie& z : zadania) {
            nazwy << z.nazwa;
            // The first line of the address block is the company name, which tells the contractors
            // apart, as the added ones share one address.
            adresaci << z.strony.text(QStringLiteral("QRMemo2")).section('\n', 0, 0);
        }
        QStringList oczekiwane;
        for (const QString& n : wLiscie)
            oczekiwane << QStringLiteral("Koperta_") + n;
        EXPECT_EQ(nazwy, oczekiwane);
        QStringList firmy;
        for (const QString& n : wLiscie)
            firmy << (n == QLatin1String("1/2024")   ? QStringLiteral("Jan Nowak")
                      : n == QLatin1String("2/2024") ? QStringLiteral("Zakład Ślusarski Gęś i Syn")
                                                     : QStringLiteral("Nowak Dwa"));
        // Names and addressees are compared in the same order, so an envelope named after one
        // invoice but addressed for another would fail here.
        EXPECT_EQ(adresaci, firmy);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}
